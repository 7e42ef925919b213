#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class ExpensesPage;
class PageBinder;
class QRadioButton;
class QTableView;
class QWidget;
class WidgetInteraction;

// TFGASTO, "GASTOS/ADMINISTRATIVOS": the kind, the concept and the amount of an expense, and for administrators
// the month's list with its navigator, total and monthly print; a thin view over ExpensesPage. Created once at
// start-up, shown centred and not modally.
class ExpensesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ExpensesWindow(ExpensesPage& page, QWidget* parent = nullptr);
    ~ExpensesWindow() override;

    // Shows it centred on the desktop, with the parts the signed-in role may use, or raises it when open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    bool event(QEvent* event) override;

private:
    void run(const QString& operation);
    void applyRole();

    ExpensesPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QList<QRadioButton*> m_kinds;
    QTableView* m_gastos = nullptr;
    QList<QWidget*> m_administration; // shown to administrators only
};
