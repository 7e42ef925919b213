#pragma once

#include <QDialog>
#include <memory>

class UserBrowserPage;
class PageBinder;
class QLabel;
class QTableView;
class WidgetInteraction;

// Tfconsulta: every user ordered by identity, edited in place and deleted through the navigator, with the current
// row's photo beside the grid; a thin view over UserBrowserPage. The stored password never shows; one typed into
// its column is stored hashed. Created once at start-up, shown centred and not modally.
class UserBrowserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UserBrowserWindow(UserBrowserPage& page, QWidget* parent = nullptr);
    ~UserBrowserWindow() override;

    // Shows it centred on the desktop, or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;

private:
    void run(const QString& operation);
    void showCurrent();

    UserBrowserPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_usuarios = nullptr;
    QLabel* m_foto = nullptr;
};
