#pragma once

#include <QWidget>

class Core;
class PageBinder;
class QTableView;
class WidgetInteraction;

// The operation window's page over PaymentsPage: the client's open contracts, the extension and capital payment
// groups side by side, and the selected contract's payments.
class PaymentsWidget : public QWidget
{
    Q_OBJECT
public:
    PaymentsWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* contracts() const { return m_contracts; }
    QTableView* payments() const { return m_payments; }

private:
    QWidget* buildTop();
    QWidget* buildExtensionGroup();
    QWidget* buildCapitalGroup();

    Core& m_core;
    WidgetInteraction& m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_contracts = nullptr;
    QTableView* m_payments = nullptr;
};
