#pragma once

#include <QDialog>
#include <memory>

class UserRegistrationPage;
class PageBinder;
class WidgetInteraction;

// TFREGUSUARIO, "Add Usuario": an administrator registers a user with its role, photo and password; a thin view
// over UserRegistrationPage. Created once at start-up, shown centred and not modally, with its own taskbar button.
class UserRegistrationWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UserRegistrationWindow(UserRegistrationPage& page, QWidget* parent = nullptr);
    ~UserRegistrationWindow() override;

    // Shows it centred on the desktop, or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;

private:
    UserRegistrationPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
};
