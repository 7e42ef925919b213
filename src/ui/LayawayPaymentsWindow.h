#pragma once

#include <QDialog>
#include <memory>

class LayawayPaymentsPage;
class PageBinder;
class WidgetInteraction;

// Tfrecibo, "Recibo/Ingreso/Plan separe": the instalments of a client's layaway plans; a thin view over
// LayawayPaymentsPage. Created once at start-up, shown centred and not modally.
class LayawayPaymentsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LayawayPaymentsWindow(LayawayPaymentsPage& page, QWidget* parent = nullptr);
    ~LayawayPaymentsWindow() override;

    // Shows it centred on the desktop (filling its picker), or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

private:
    void run(const QString& operation);

    LayawayPaymentsPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
};
