#pragma once

#include "base/Page.h"
#include "base/ReportDocument.h"

#include <QDate>
#include <QList>
#include <functional>

class Clock;
class Database;
class RolePolicy;
class Settings;
struct PageContext;

// The window "Reportes": a day to consult, the fifteen internal reports of the business and the patrimony chart.
// Every operation needs the reports privilege, whatever the window shows.
class ReportsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tfrepor");
    static inline const QString kCaption = QStringLiteral("Reportes");

    static inline const QString kFecha = QStringLiteral("Fecha a Consultar:");
    // The fifteen entries, in the order the operator sees them (column REPORTE).
    static inline const QString kReportes = QStringLiteral("Reporte Interno de Actividad Comercial");
    // The chart's months (ANIO, MES, NOMBRE, PATRIMONIO, CAJA, TOTAL), oldest first.
    static inline const QString kPatrimonio = QStringLiteral("Patrimonio");

    static inline const QString kActivar = QStringLiteral("Activar");
    // Prints the selected entry: a click on the list.
    static inline const QString kImprimir = QStringLiteral("Imprimir");
    static inline const QString kConsultarPatrimonio = QStringLiteral("Consultar/Patrimonio");
    // The operation window's toolbar button: the cash-box history of the current month, for every role.
    static inline const QString kMovimientoCaja = QStringLiteral("Movimiento de Caja");

    static inline const QString kChartTitle = QStringLiteral("Cunsultar Patrimonio");

    static inline const QString kFechaInvalida
        = QStringLiteral("La fecha a consultar no es válida. Escríbala completa (día, mes y año) y vuelva a elegir "
                         "el reporte.");
    static inline const QString kSinReporte = QStringLiteral("Elija en la lista el reporte que desea imprimir.");

    // How an entry picks its month: the chosen one, the month of the program's clock, or none (every row).
    enum class Period { Chosen, Current, All };

    struct Entry
    {
        QString caption;
        Period period;
        std::function<ReportPtr(Database&, const Settings&, const QDateTime&)> load;
        bool rebuildsSummary = false; // the summary ledger is rebuilt first, in the same transaction
    };

    // One month of the chart.
    struct ChartMonth
    {
        int year = 0;
        int month = 0;
        QString name; // the month's full name in Spanish
        double patrimonio = 0;
        double caja = 0;
        double total = 0;
    };

    explicit ReportsPage(const PageContext& context, QObject* parent = nullptr);

    static const QList<Entry>& entries();

    void activate();
    // Prints entry `index` (from 0) for the day in the date field.
    void printEntry(int index, Interaction& ui);
    void printCashHistory(Interaction& ui);
    // The date field's format (the settings' short date).
    QString dateFormat() const;
    // CargarGrafico: the daily snapshots of the last two months up to today, summed per month.
    void CargarGrafico();
    const QList<ChartMonth>& chart() const { return m_chart; }

    // The chart's query on its own, for the benchmark: the months from two months before `today` to it.
    static QList<ChartMonth> chartMonths(Database& db, const QDate& today);

Q_SIGNALS:
    // The chart's months were read again.
    void chartChanged();

private:
    void require() const;
    QDate chosenDate(Interaction& ui);
    void print(const Entry& entry, const QDate& chosen, Interaction& ui);

    Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    const RolePolicy& m_policy;
    QList<ChartMonth> m_chart;
};
