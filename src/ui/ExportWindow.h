#pragma once

#include <QDialog>
#include <memory>

class ExportPage;
class PageBinder;
class QTableView;
class WidgetInteraction;

// Tfexpor, "Exportacion/Articulos/retroventa": a client's contracts and the export of one to the sales
// inventory; a thin view over ExportPage. Created once at start-up, shown centred and not modally.
class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ExportWindow(ExportPage& page, QWidget* parent = nullptr);
    ~ExportWindow() override;

    // Shows it centred on the desktop, or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }
    QTableView* contracts() const { return m_contratos; }

private:
    QWidget* buildPanel();

    ExportPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_contratos = nullptr;
};
