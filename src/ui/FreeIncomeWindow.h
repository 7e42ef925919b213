#pragma once

#include <QDialog>
#include <memory>

class FreeIncomePage;
class PageBinder;
class QTableView;
class WidgetInteraction;

// Tflibre, "Ingreso libre.": the amount and concept of a free income entry and the list of every entry, edited
// in place through its navigator; a thin view over FreeIncomePage. Created once at start-up, shown centred and
// not modally.
class FreeIncomeWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FreeIncomeWindow(FreeIncomePage& page, QWidget* parent = nullptr);
    ~FreeIncomeWindow() override;

    // Shows it centred on the screen, or raises it when it is already open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;

private:
    void run(const QString& operation);

    FreeIncomePage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_ingresos = nullptr;
};
