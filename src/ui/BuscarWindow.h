#pragma once

#include <QDialog>
#include <memory>

class ClientSearchPage;
class PageBinder;
class QLineEdit;
class QTableWidget;
class WidgetInteraction;

// Tfbuscar, "Consultar clientes": the client list and its search box, a thin view over ClientSearchPage.
// Created once at start-up and reused; whoever opens it sets the page's mode first.
class BuscarWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BuscarWindow(ClientSearchPage& page, QWidget* parent = nullptr);
    ~BuscarWindow() override;

    // Messages of a choice go over this window; the wiring also registers the client panel's identity
    // here, so that a choice in menu mode can put the cursor there.
    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showRows();
    void activateModel();

    ClientSearchPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QLineEdit* m_buscar = nullptr;
    QTableWidget* m_clientes = nullptr;
};
