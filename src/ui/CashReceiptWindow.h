#pragma once

#include <QDialog>
#include <memory>

class CashReceiptPage;
class PageBinder;
class WidgetInteraction;

// Tfrecibocaja, "Recibo de Caja/Ventas a Credito": a client with credit sales, one of its sales and the payment;
// a thin view over CashReceiptPage. Created once at start-up, shown centred and not modally.
class CashReceiptWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CashReceiptWindow(CashReceiptPage& page, QWidget* parent = nullptr);
    ~CashReceiptWindow() override;

    // Shows it centred on the desktop (filling its picker), or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;

private:
    void run(const QString& operation);

    CashReceiptPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
};
