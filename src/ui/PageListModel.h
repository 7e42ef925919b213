#pragma once

#include "base/RowSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>
#include <functional>

class Page;
class QTableView;
class WidgetInteraction;

// A grid over one list of a page whose cells may be edited in place. The model never writes: an edited
// cell puts its text into a field of the page and runs the page's operation for it, which writes the row
// and shows the change in the list. A re-run list of the same size keeps the grid's current cell.
class PageListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        Column(
            QString name_, QString caption_, bool money_ = false, QString editField_ = {}, QString editOperation_ = {})
            : name(std::move(name_))
            , caption(std::move(caption_))
            , money(money_)
            , editField(std::move(editField_))
            , editOperation(std::move(editOperation_))
        {
        }

        QString name; // the list's column; kRowNumber draws the row's position instead
        QString caption;
        bool money = false;
        QString editField; // an editable cell: the page field its text goes into…
        QString editOperation; // …and the operation that writes it
    };
    static inline const QString kRowNumber = QStringLiteral("#");

    PageListModel(Page& page, QString list, WidgetInteraction& ui, QList<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int columnOf(const QString& name) const;

    // A list the page loads a batch at a time: whether it holds more rows, and how to load the next batch.
    std::function<bool()> hasMore;
    std::function<void()> loadMore;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void reload();

    Page& m_page;
    QString m_list;
    WidgetInteraction& m_ui;
    QList<Column> m_columns;
    RowSet m_rows;
    bool m_fetching = false;
};

// The editor of a cell with a pick list: the entries are a list of the page, shown by one column. When
// typing is not allowed the operator can only pick.
class PickListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PickListDelegate(Page& page, QString list, QString column, bool typing, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Page& m_page;
    QString m_list;
    QString m_column;
    bool m_typing;
};

// Puts the model on the view and keeps the view's current row and the page's selection together. A key
// that would add a row to the grid (Insert, or Down on the last row when no more rows are to be loaded) runs
// `refuseInsert` instead and is dropped.
void bindPageList(Page& page, const QString& list, QTableView* view, PageListModel* model, WidgetInteraction& ui,
    const QString& refuseInsert);
