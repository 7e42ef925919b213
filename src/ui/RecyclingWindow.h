#pragma once

#include <QDialog>
#include <memory>

class RecyclingPage;
class PageBinder;
class QTabWidget;
class WidgetInteraction;

// Tfdesecho, "Resiclaje//": three read-only lists (contracts, portfolio, purchases), a search over the one on
// screen and the write-off of the article double-clicked; a thin view over RecyclingPage. Created once at
// start-up, shown centred and not modally.
class RecyclingWindow : public QDialog
{
    Q_OBJECT
public:
    explicit RecyclingWindow(RecyclingPage& page, QWidget* parent = nullptr);
    ~RecyclingWindow() override;

    // Shows it centred on the desktop (running its lists again), or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void run(const QString& operation);

    RecyclingPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QTabWidget* m_tabs = nullptr;
};
