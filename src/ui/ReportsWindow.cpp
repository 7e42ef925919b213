/*
 * Lays out the reports dialog over ReportsPage: a date picker, the list of report entries, and a
 * bar chart with three series per month, above a query button and a close button. Clicking an
 * entry selects it on the page and runs kImprimir. The chart is rebuilt from the page's chart()
 * rows each time the page emits chartChanged. kActivar runs when the dialog is shown through
 * showCentred and again on each later activation while it is visible.
 */
#include "ui/ReportsWindow.h"

#include "reports/ReportsPage.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

ReportsWindow::ReportsWindow(ReportsPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(ReportsPage::kWindow);
    setWindowTitle(ReportsPage::kCaption);
    setModal(false);

    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaDateEdit"));
    // The picker reads and writes kFecha in the page's own date format.
    m_binder->bindDateEdit(ReportsPage::kFecha, fecha, page.dateFormat());
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(ReportsPage::kFecha));
    dateRow->addWidget(fecha);
    dateRow->addStretch(1);

    // A click on an entry prints it for the chosen day.
    auto* list = new QGroupBox(ReportsPage::kReportes);
    m_entries = new QListWidget;
    m_entries->setObjectName(QStringLiteral("reportesListWidget"));
    // Entries are added in the order of ReportsPage::entries(), so a list row number is also the
    // entry's index. The click handler passes that index to selectRow.
    for (const ReportsPage::Entry& entry : ReportsPage::entries())
        m_entries->addItem(entry.caption);
    connect(m_entries, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The entry is selected before kImprimir runs, because the operation prints whichever
        // entry is selected.
        m_page.selectRow(ReportsPage::kReportes, m_entries->row(item));
        m_page.run(ReportsPage::kImprimir, *m_ui);
    });
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(m_entries);

    m_chart = new QChart;
    m_chart->setTitle(ReportsPage::kChartTitle);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    auto* chartView = new QChartView(m_chart);
    chartView->setObjectName(QStringLiteral("patrimonioChartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumWidth(420);
    connect(&page, &ReportsPage::chartChanged, this, &ReportsWindow::fillChart);
    // The chart is filled once here because chartChanged only reports later changes. Without this
    // call, the chart would stay empty until the first change.
    fillChart();

    auto* consultar = new QPushButton(ReportsPage::kConsultarPatrimonio);
    consultar->setObjectName(QStringLiteral("consultarPatrimonioButton"));
    m_binder->bindButton(ReportsPage::kConsultarPatrimonio, consultar);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"));
    cerrar->setObjectName(QStringLiteral("cerrarButton"));
    // Cerrar hides the dialog rather than destroying it, so showCentred can show the same window
    // again.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(consultar);
    buttons->addStretch(1);
    buttons->addWidget(cerrar);

    auto* body = new QHBoxLayout;
    body->addWidget(list, 2);
    body->addWidget(chartView, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(960, 600);
}

ReportsWindow::~ReportsWindow() = default;

// One bar per month in each of the three series, the months by their Spanish names.
void ReportsWindow::fillChart()
{
    // Series and axes are cleared first. Otherwise each refill would add another series and
    // another pair of axes on top of the old ones.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto* patrimonio = new QBarSet(QStringLiteral("Patrimonio"));
    auto* caja = new QBarSet(QStringLiteral("Caja"));
    auto* total = new QBarSet(QStringLiteral("Total"));
    QStringList months;
    for (const ReportsPage::ChartMonth& month : m_page.chart()) {
        *patrimonio << month.patrimonio;
        *caja << month.caja;
        *total << month.total;
        // Month names are appended in the same order as the bar values, so category i labels the
        // i-th bar of each set. When chart() is empty, the series and axes have no bars.
        months << month.name;
    }
    auto* series = new QBarSeries;
    series->append(patrimonio);
    series->append(caja);
    series->append(total);
    m_chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(months);
    m_chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    // The amounts read as money does everywhere: "$" and "." between thousands.
    m_chart->setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
    m_chart->setLocalizeNumbers(true);
    auto* values = new QValueAxis;
    // "%.0f" drops the cents, so an amount such as 1250000.4 is labelled as whole pesos.
    values->setLabelFormat(QStringLiteral("$%.0f"));
    m_chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

void ReportsWindow::showCentred()
{
    if (raiseOrCentre(*this))
        return;
    // kActivar runs before show(), so the window appears with its fields already set.
    m_page.run(ReportsPage::kActivar, *m_ui);
    show();
}

// Each activation sets the picker to today.
bool ReportsWindow::event(QEvent* event)
{
    // The isVisible check keeps activation events that arrive while the dialog is hidden from
    // running the operation.
    if (event->type() == QEvent::WindowActivate && isVisible())
        m_page.run(ReportsPage::kActivar, *m_ui);
    return QDialog::event(event);
}
