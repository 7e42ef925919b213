#pragma once

#include <QObject>
#include <memory>

class Clock;
class Core;
class LoginWindow;
class MenuWindow;
class Settings;
class QApplication;

// Start-up wiring: settings → database → session → windows, in their fixed order.
class Application : public QObject
{
    Q_OBJECT
public:
    Application(Settings& settings, Clock& clock, QObject* parent = nullptr);
    ~Application() override;

    // Creates the windows and opens the database; throws DbError when the database can't be opened.
    void start();
    // Shows the login window, the application's main window.
    void show();

    Core& core() { return *m_core; }
    LoginWindow& login() { return *m_login; }
    MenuWindow& menu() { return *m_menu; }

private:
    void onSignedIn();

    std::unique_ptr<Core> m_core;
    std::unique_ptr<LoginWindow> m_login;
    std::unique_ptr<MenuWindow> m_menu;
};

// The program's entry after the QApplication exists: one instance, the style, the windows, the loop.
int runValmora(QApplication& app);
