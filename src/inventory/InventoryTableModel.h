#pragma once

#include "base/RowSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

class Page;

// The inventory grids over a list of their page: the row number, chosen columns, money drawn as "$#,##0.00".
// A cell the page lets this operator edit takes the typed text to `write`, which runs the page's operation (the
// operation writes the row and checks the role again); the page's list then shows what was written. Rows are
// loaded a batch at a time, as the grid scrolls down.
class InventoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString name; // the list's column; empty for the row number "No"
        QString caption;
        bool money = false;
    };

    InventoryTableModel(Page& page, QString list, QList<Column> columns, QObject* parent = nullptr);

    std::function<bool(const QString& column)> editable;
    std::function<void(int row, const QString& column, const QString& text)> write;
    std::function<bool()> hasMore;
    std::function<void()> loadMore;

    const QList<Column>& columns() const { return m_columns; }
    int columnOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // A refresh that keeps the rows already shown (the same articles, in the same places) updates them in place
    // and appends the rest, so the grid keeps its scroll position and current cell.
    void takeRows();

    Page& m_page;
    QString m_list;
    QList<Column> m_columns;
    RowSet m_rows;
};
