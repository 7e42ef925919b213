#pragma once

#include <QDialog>
#include <memory>

class CashBoxPage;
class PageBinder;
class QLineEdit;
class WidgetInteraction;

// Tfcaja, "CAJA DE OPERACIÓN DIARIA": the day's incomes and expenses since the box was opened, the expected cash,
// the opening, the comparison with a count and the closing; a thin view over CashBoxPage. The 15-second pass runs
// in the core from start-up on, so the window only shows what the page holds. Created once at start-up, shown
// centred and not modally.
class CashBoxWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CashBoxWindow(CashBoxPage& page, QWidget* parent = nullptr);
    ~CashBoxWindow() override;

    // Shows it centred on the desktop, or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }
    // The read-only box that shows one row of the page (by its caption), or the total.
    QLineEdit* valueEdit(const QString& caption) const;

protected:
    bool event(QEvent* event) override;

private:
    CashBoxPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
};
