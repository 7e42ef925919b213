#pragma once

#include <QDialog>
#include <memory>

class PageBinder;
class QChart;
class QListWidget;
class ReportsPage;
class WidgetInteraction;

// Tfrepor, "Reportes": the day to consult, the list of internal reports (a click prints one) and the patrimony
// chart; a thin view over ReportsPage. Created once at start-up, shown centred and not modally.
class ReportsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportsWindow(ReportsPage& page, QWidget* parent = nullptr);
    ~ReportsWindow() override;

    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }
    QChart* chart() const { return m_chart; }
    QListWidget* entries() const { return m_entries; }

protected:
    bool event(QEvent* event) override;

private:
    void fillChart();

    ReportsPage& m_page;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    QListWidget* m_entries = nullptr;
    QChart* m_chart = nullptr;
};
