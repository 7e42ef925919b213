#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <memory>

class Clock;
class Core;
class LoginWindow;
class MenuWindow;
class Settings;
class QMessageBox;

// The window edge: an exception that escapes a slot, a timer or an event handler is shown to the operator
// in a message box, and the program goes on instead of aborting.
class ValmoraApplication : public QApplication
{
public:
    ValmoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The text shown for an escaped exception (also the core of the box shown at start-up).
    static QString describe(const std::exception_ptr& error);
};

// Start-up wiring: settings → database → session → windows, in their fixed order.
class Application : public QObject
{
    Q_OBJECT
public:
    Application(Settings& settings, Clock& clock, QObject* parent = nullptr);
    ~Application() override;

    // Creates the windows and opens the database; throws DbError when the database can't be opened.
    // Attaches to the database once: the login window's first show keeps that connection.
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
    // The one box that tells of a failed cash-box pass.
    QPointer<QMessageBox> m_passFailure;
};

// The program's entry after the QApplication exists: one instance, the style, the windows, the loop.
int runValmora(QApplication& app);
