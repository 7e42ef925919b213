#pragma once

#include <QWidget>
#include <memory>

class Core;
class InstallerLauncher;
class QTabWidget;
class PageBinder;
class WidgetInteraction;

// Tflogin: sign-in and the first administrator. The application's main window.
class LoginWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LoginWindow(Core& core, QWidget* parent = nullptr);
    ~LoginWindow() override;

    WidgetInteraction& interaction() { return *m_ui; }
    QTabWidget* tabs() const { return m_tabs; }

    // The check for a newer version as the window opens; true when a started update ends the program.
    bool checkForUpdate(InstallerLauncher& launcher);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildLoginPage();
    QWidget* buildRegistroPage();

    Core& m_core;
    std::unique_ptr<WidgetInteraction> m_ui;
    QTabWidget* m_tabs = nullptr;
    PageBinder* m_loginBinder = nullptr;
    PageBinder* m_registroBinder = nullptr;
};
