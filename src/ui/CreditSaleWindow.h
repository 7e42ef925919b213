#pragma once

#include <QDialog>
#include <memory>

class CreditSalePage;
class PageBinder;
class WidgetInteraction;

// Tfcredito, "Vender/Credito": a client, an article of the inventory, its quantity and price; a thin view over
// CreditSalePage. Created once at start-up, shown centred and not modally.
class CreditSaleWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CreditSaleWindow(CreditSalePage& page, QWidget* parent = nullptr);
    ~CreditSaleWindow() override;

    // Shows it centred on the desktop (with the next sale number and the list), or raises it when it is open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const QString& operation);

    CreditSalePage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QObject* m_identificacion = nullptr;
};
