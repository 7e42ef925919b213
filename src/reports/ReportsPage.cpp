/*
 * Drives the reports window. A static table of report entries fills the list the operator picks
 * from. Each print writes the month and day into the AUX row, rebuilds the summary ledger when the
 * entry asks for it, loads the report and passes it to the preview, all inside one transaction.
 * The date field is filled from the program's clock on activation and parsed back in the settings'
 * short date format when printing. The patrimony chart is read into m_chart and the Patrimonio
 * list, then announced through chartChanged. activate, printEntry and CargarGrafico check the
 * reports privilege first; printCashHistory does not.
 */
#include "reports/ReportsPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Refusal.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/CreditDocuments.h"
#include "reports/MonthDocuments.h"
#include "reports/PortfolioDocuments.h"

#include <QLocale>

namespace {

// The snapshots from two months before the program's today up to it, summed per month.
const QString kChartSql = QStringLiteral(
    "SELECT EXTRACT(YEAR FROM FECHA) AS Anio, EXTRACT(MONTH FROM FECHA) AS Mes, SUM(PATRIMONIO) AS TotalPatrimonio, "
    "SUM(CAJA) AS TotalCaja, SUM(TOTAL) AS TotalGeneral FROM SAID "
    "WHERE FECHA BETWEEN DATEADD(MONTH, -2, CAST(:hoy AS DATE)) AND CAST(:hoy2 AS DATE) "
    "GROUP BY EXTRACT(YEAR FROM FECHA), EXTRACT(MONTH FROM FECHA) ORDER BY 1, 2");

using Period = ReportsPage::Period;

// "Movimiento de la Caja.", also printed from the operation window.
constexpr int kCashHistoryEntry = 5;

} // namespace

// Built on the first call and shared by every page. A list row's number is its position here, so
// printEntry's index and kCashHistoryEntry (5, "Movimiento de la Caja.") rely on this order. Only
// the balanceMenor entry sets rebuildsSummary.
const QList<ReportsPage::Entry>& ReportsPage::entries()
{
    static const QList<Entry> all = {
        { QStringLiteral("Ingreso Mensual Por Prorroga"), Period::Chosen, ingresoProrroga },
        { QStringLiteral("Ingreso por Abono o Pago Total al Precio/Compra"), Period::Chosen, ingresoAbono },
        { QStringLiteral("Reporte de Retroventa en el mes."), Period::Current, retroventaMensual },
        { QStringLiteral("Reporte de Venta Directa."), Period::Current, ventasDirectasMensual },
        { QStringLiteral("Reporte de Compras Directa."), Period::Chosen, comprasDirectasMensual },
        { QStringLiteral("Movimiento de la Caja."), Period::Current, historialCaja },
        { QStringLiteral("Consolidado del mes."), Period::Chosen, consolidados },
        { QStringLiteral("Reporte de Balance detallado."), Period::Chosen, balancePorMes },
        { QStringLiteral("Reporte de Balance Menor."), Period::Chosen, balanceMenor, true },
        { QStringLiteral("Reporte Patrimonio"), Period::Chosen, patrimonio },
        { QStringLiteral("Reporte Plan separe por Mes."), Period::Chosen, planSepareMes },
        { QStringLiteral("Reporte de Adicion por Mes."), Period::Current, adicionesMes },
        { QStringLiteral("Reporte de Cartera"), Period::All, carteraPorCobrar },
        { QStringLiteral("Reporte Ingreso por Recibo de Caja/Ventas CR."), Period::Current, recibosCreditoMes },
        { QStringLiteral("Reporte de Cartera Castigada"), Period::Current, carteraCastigada },
    };
    return all;
}

ReportsPage::ReportsPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_policy(context.policy)
{
    declareField(kFecha);
    declareList(kReportes);
    declareList(kPatrimonio);

    // One column, REPORTE, with one row per entry in entries() order, so the selected row number
    // is the entry index.
    RowSet captions;
    captions.columns = { QStringLiteral("REPORTE") };
    for (const Entry& entry : entries())
        captions.rows.append(QVariantList { entry.caption });
    setList(kReportes, captions);
    // Starts with no row selected; an index outside the table is refused in printEntry with
    // kSinReporte.
    selectRow(kReportes, -1);

    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kImprimir, [this](Interaction& ui) { printEntry(selectedRow(kReportes), ui); });
    addOperation(kConsultarPatrimonio, [this](Interaction&) { CargarGrafico(); });
    addOperation(kMovimientoCaja, [this](Interaction& ui) { printCashHistory(ui); });
}

void ReportsPage::require() const { m_policy.require(Privilege::Reportes); }

void ReportsPage::activate()
{
    require();
    // Each activation resets the field to the clock's today, dropping whatever day was typed
    // before.
    setField(kFecha, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
}

QDate ReportsPage::chosenDate(Interaction& ui)
{
    QDate date;
    try {
        // A ConversionError and a date that parses but is invalid end the same way: a refusal
        // pointing at the date field, and an invalid QDate that tells the caller to stop.
        date = parseDateText(field(kFecha).trimmed(), m_settings.shortDateFormat());
    } catch (const ConversionError&) {
        date = QDate();
    }
    if (!date.isValid())
        show(ui, Refusal { kFechaInvalida, kFecha });
    return date;
}

void ReportsPage::printEntry(int index, Interaction& ui)
{
    require();
    if (index < 0 || index >= entries().size()) {
        ui.message(kSinReporte);
        return;
    }
    const QDate chosen = chosenDate(ui);
    if (!chosen.isValid())
        return;
    print(entries().at(index), chosen, ui);
}

QString ReportsPage::dateFormat() const { return m_settings.shortDateFormat(); }

// Takes neither the date field nor require(): prints the cash history for the clock's today.
void ReportsPage::printCashHistory(Interaction& ui) { print(entries().at(kCashHistoryEntry), m_clock.today(), ui); }

void ReportsPage::print(const Entry& entry, const QDate& chosen, Interaction& ui)
{
    // The entries of the current month read it from the program's clock, whatever day is chosen.
    const QDateTime now = m_clock.now();
    // For a Current entry, a day chosen in an earlier month still yields this month's figures. A
    // Chosen entry uses the typed day's month and year.
    const QDate month = entry.period == Period::Current ? now.date() : chosen;

    ReportPtr report;
    {
        // The AUX row, the summary ledger's rebuild and the report's reading are one consistent state.
        Transaction transaction(m_db);
        AuxValues aux;
        aux.mes = month.month();
        aux.ano = month.year();
        aux.fecha = chosen;
        // aux.mes and aux.ano follow the month picked above, while aux.fecha and the summary
        // rebuild keep the chosen day, so a Current entry still records the typed day.
        writeAux(m_db, aux);
        if (entry.rebuildsSummary)
            GenerarBalanceMenor(m_db, chosen.month(), chosen.year());
        report = entry.load(m_db, m_settings, now);
        // If writeAux, the rebuild or the load throws, commit is never reached and no preview is
        // shown.
        transaction.commit();
    }
    ui.preview(report);
}

// Binds today twice because the SQL names two parameters. Rows come back ordered by year and then
// month, oldest first, one per month that has snapshots; a month with none is absent rather than
// zero. The window starts on the same day two months back, so the oldest month only counts from
// that day on.
QList<ReportsPage::ChartMonth> ReportsPage::chartMonths(Database& db, const QDate& today)
{
    QList<ChartMonth> months;
    Query query(db, kChartSql);
    query.bind(QStringLiteral("hoy"), today).bind(QStringLiteral("hoy2"), today).exec();
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    while (query.next()) {
        ChartMonth month;
        month.year = query.value(0).toInt();
        month.month = query.value(1).toInt();
        // Month names are always Spanish, whatever the system locale.
        month.name = spanish.standaloneMonthName(month.month, QLocale::LongFormat);
        month.patrimonio = query.value(2).toDouble();
        month.caja = query.value(3).toDouble();
        month.total = query.value(4).toDouble();
        months.append(month);
    }
    return months;
}

void ReportsPage::CargarGrafico()
{
    require();
    // Replaced whole on each call, so the list and chart() always show the same read.
    m_chart = chartMonths(m_db, m_clock.today());
    RowSet rows;
    rows.columns = { QStringLiteral("ANIO"), QStringLiteral("MES"), QStringLiteral("NOMBRE"),
        QStringLiteral("PATRIMONIO"), QStringLiteral("CAJA"), QStringLiteral("TOTAL") };
    for (const ChartMonth& month : m_chart)
        rows.rows.append(
            QVariantList { month.year, month.month, month.name, month.patrimonio, month.caja, month.total });
    setList(kPatrimonio, rows);
    Q_EMIT chartChanged();
}
