#pragma once

#include <QDialog>
#include <memory>

class LayawayPage;
class PageBinder;
class QTableView;
class WidgetInteraction;

// TFPLAN, "Plan separe": a client, an article of the inventory and the first payment; a thin view over
// LayawayPage. Created once at start-up, shown centred and not modally.
class LayawayWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LayawayWindow(LayawayPage& page, QWidget* parent = nullptr);
    ~LayawayWindow() override;

    // Shows it centred on the desktop (filling its picker), or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const QString& operation);

    LayawayPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_articulos = nullptr;
    QObject* m_buscar = nullptr;
};
