#pragma once

#include <QDialog>
#include <memory>

class GeneralCashPage;
class PageBinder;
class WidgetInteraction;

// Tfcajamayor, "CAJA GENERAL DE EFECTIVO": the general cash's balance, its recharges, its transfers into the daily
// box or elsewhere, and the month's movements printed; a thin view over GeneralCashPage. Created once at start-up
// and opened modally only after an administrator's user name and password; hiding it locks the page again.
class GeneralCashWindow : public QDialog
{
    Q_OBJECT
public:
    explicit GeneralCashWindow(GeneralCashPage& page, QWidget* parent = nullptr);
    ~GeneralCashWindow() override;

    // "Login/CajaM": asks for an administrator's user name and password (the password dialog, released when it
    // closes); the page checks them and opens the general cash when they are right. Cancel does nothing.
    static void logIn(GeneralCashPage& page, WidgetInteraction& ui, QWidget* parent);

    // Centred on the desktop and run modally (the page asks for it once the check passed).
    void openModal();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GeneralCashPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
};
