#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <QWidget>

class Core;
class Page;
class PageBinder;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class InventoryTableModel;
class WidgetInteraction;

// Shared by the two inventory pages: a label showing a field of the page after a fixed text, and a grid whose
// current row follows the page's selection of a list.
void bindFieldLabel(Page& page, const QString& field, QLabel* label, const QString& before = {});
void bindGridSelection(Page& page, const QString& list, QTableView* view);
// Column widths in pixels, never narrower than the caption; 0 gives the column what the others leave.
void sizeGridColumns(QTableView* view, const QList<int>& widths);

// The editors of the inventory grids: a pick list over a list of the page, or digits only.
class InventoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    InventoryCellDelegate(Page& page, InventoryTableModel& model, QObject* parent = nullptr);

    void pickFrom(const QString& column, const QString& list, const QString& listColumn);
    void digitsOnly(const QString& column);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    struct PickList
    {
        QString list;
        QString column;
    };
    Page& m_page;
    InventoryTableModel& m_model;
    QHash<QString, PickList> m_pickLists;
    QList<QString> m_digits;
};

// The operation window's page over SalesPage: the article being sold, the searches (number, description, barcode
// scanner), the cost addition and the inventory grid with the current row's photo.
class SalesWidget : public QWidget
{
    Q_OBJECT
public:
    SalesWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* articulos() const { return m_articulos; }

    // The pause that ends a barcode typed or scanned without Enter.
    static constexpr int kBarcodePauseMs = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSaleBar();
    QWidget* buildSearchBar();
    QWidget* buildAdditionBar();
    QWidget* buildGrid();
    void run(const QString& operation);

    Core& m_core;
    WidgetInteraction& m_ui;
    PageBinder* m_binder = nullptr;
    QLineEdit* m_buscarDetalle = nullptr;
    QLineEdit* m_codigoBarra = nullptr;
    QTimer* m_barcodePause = nullptr;
    QTableView* m_articulos = nullptr;
    InventoryTableModel* m_model = nullptr;
};
