#pragma once

#include <QWidget>

class Core;
class PageBinder;
class QTableView;
class QWidget;
class InventoryTableModel;
class WidgetInteraction;

// The operation window's page over PurchasesPage: the article being bought or restocked, the side buttons, the
// day's purchases, and the purchase list with its navigator (administrators only) and the current row's photo.
class PurchasesWidget : public QWidget
{
    Q_OBJECT
public:
    PurchasesWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* compras() const { return m_compras; }
    QWidget* navigator() const { return m_navigator; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildSide();
    QWidget* buildNavigator();
    QWidget* buildGrid();
    void run(const QString& operation);
    // The navigator belongs to the administrator; the role is known once someone has signed in.
    void applyRole();

    Core& m_core;
    WidgetInteraction& m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_compras = nullptr;
    InventoryTableModel* m_model = nullptr;
    QWidget* m_navigator = nullptr;
};
