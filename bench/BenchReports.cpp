// The reports window on the seeded shop of five years (bench/ShopSeed): opening "Consolidados del Mes" and
// "Reporte de Balance menor" (its rebuild included) for last November, and loading the patrimony chart, each beside
// the plain statements it needs fetched bare through the driver (*RawSql). An opening is what the preview receives:
// the selection row written, the queries run and every row read, in one transaction; painting is not included.
//
// Debug build, quiet machine, wall / CPU medians of 5 repetitions in ms, five years:
//   BM_ConsolidadoPreview 8.18 / 7.57 against BM_ConsolidadoRawSql 7.40 / 6.65 (1.11x);
//   BM_BalanceMenorPreview 32.4 / 31.1 against BM_BalanceMenorRawSql 30.0 / 28.9 (1.08x);
//   BM_Chart 0.551 / 0.421 against BM_ChartRawSql 0.498 / 0.363 (1.11x).
// The month reports find their rows by date ranges and the (ANO, MES) indexes: "Consolidados del Mes" read every
// table whole with EXTRACT before, 218 ms against 155 ms for its bare statement.
#include "BenchDatabase.h"
#include "ShopSeed.h"

#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "reports/MonthDocuments.h"
#include "reports/ReportsPage.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using ShopSeed::kToday;
using ShopSeed::shop;

const QDate kChosen(2026, 11, 15);
constexpr int kConsolidado = 6;
constexpr int kBalanceMenor = 8;

struct Program
{
    explicit Program(int years)
        : settings(dir.filePath(QStringLiteral("valmora.ini")))
        , clock(QDateTime(kToday, QTime(10, 0)))
    {
        settings.overrideValue(QStringLiteral("database/path"), shop(years).path());
        core = std::make_unique<Core>(settings, clock);
        core->openDatabase();
        Session& session = core->session();
        session.userName = QStringLiteral("admin");
        session.role = QStringLiteral("admin");
        session.signedIn = true;
        ReportsPage& page = core->reports();
        page.setField(ReportsPage::kFecha, formatDateText(kChosen, settings.shortDateFormat()));
    }

    QTemporaryDir dir;
    Settings settings;
    FixedClock clock;
    std::unique_ptr<Core> core;
};

int fetch(benchmark::State& state, const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        state.SkipWithError("a statement failed");
        return 0;
    }
    int cells = 0;
    while (query.next())
        for (int i = 0; i < query.record().count(); ++i, ++cells)
            benchmark::DoNotOptimize(query.value(i));
    return cells;
}

void openEntry(benchmark::State& state, int entry)
{
    Program program(static_cast<int>(state.range(0)));
    ScriptedInteraction ui;
    for (auto _ : state) {
        ui.clear();
        program.core->reports().printEntry(entry, ui);
        if (ui.reports().size() != 1) {
            state.SkipWithError("no preview");
            return;
        }
        benchmark::DoNotOptimize(ui.reports().constFirst());
    }
}

void BM_ConsolidadoPreview(benchmark::State& state) { openEntry(state, kConsolidado); }
BENCHMARK(BM_ConsolidadoPreview)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ConsolidadoRawSql(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    QSqlDatabase db = program.core->database().handle();
    const ReportTemplate sheet = consolidadosTemplate(program.settings);
    for (auto _ : state) {
        // What an opening asks of the database, as bare statements in one transaction: the selection row written,
        // then the sheet's statements read.
        db.transaction();
        QSqlQuery(db).exec(QStringLiteral("UPDATE AUX SET MES = 11, ANO = 2026, FECHA = DATE '2026-11-15'"));
        int cells = fetch(state, db, sheet.rowsSql);
        if (!sheet.totalsSql.isEmpty())
            cells += fetch(state, db, sheet.totalsSql);
        cells += fetch(state, db, sheet.selectionSql);
        db.commit();
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_ConsolidadoRawSql)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BalanceMenorPreview(benchmark::State& state) { openEntry(state, kBalanceMenor); }
BENCHMARK(BM_BalanceMenorPreview)->Arg(5)->Unit(benchmark::kMillisecond);

// The month summed per account, then the rebuilt table and its totals read back.
const QString kResumenMes = QStringLiteral(
    "SELECT g.NUMERO_CUENTA, f.CUENTA, f.TIPO_CUENTA, g.DEBITO, g.CREDITO, g.SALDO "
    "FROM (SELECT NUMERO_CUENTA, MIN(ID) AS PRIMERO, COALESCE(SUM(CAST(DEBITO AS BIGINT)), 0) AS DEBITO, "
    "COALESCE(SUM(CAST(CREDITO AS BIGINT)), 0) AS CREDITO, COALESCE(SUM(CAST(SALDO AS BIGINT)), 0) AS SALDO "
    "FROM BALANCE WHERE FECHA >= DATE '2026-11-01' AND FECHA < DATE '2026-12-01' GROUP BY NUMERO_CUENTA) g "
    "JOIN BALANCE f ON f.ID = g.PRIMERO ORDER BY g.PRIMERO");

void BM_BalanceMenorRawSql(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    QSqlDatabase db = program.core->database().handle();
    const ReportTemplate menor = balanceMenorTemplate(program.settings);
    for (auto _ : state) {
        // The rebuild as bare statements in one transaction: empty, sum, insert line by line; then the report.
        db.transaction();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM BALANCEMENOR"));
        QSqlQuery summary(db);
        summary.setForwardOnly(true);
        summary.exec(kResumenMes);
        QList<QVariantList> lines;
        while (summary.next())
            lines.append({ summary.value(0), summary.value(1), summary.value(2), summary.value(3), summary.value(4),
                summary.value(5) });
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO BALANCEMENOR (ID, NUMERO_CUENTA, NOMBRE_CUENTA, TIPO, DEBITO, "
                                      "CREDITO, SALDO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        int id = 1;
        for (const QVariantList& line : lines) {
            insert.addBindValue(id++);
            for (const QVariant& value : line)
                insert.addBindValue(value);
            insert.exec();
        }
        int cells = fetch(state, db, menor.rowsSql);
        cells += fetch(state, db, menor.totalsSql);
        db.commit();
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_BalanceMenorRawSql)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Chart(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.core->reports().CargarGrafico();
        benchmark::DoNotOptimize(program.core->reports().chart().size());
    }
}
BENCHMARK(BM_Chart)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ChartRawSql(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    const QSqlDatabase db = program.core->database().handle();
    const QString sql = QStringLiteral(
        "SELECT EXTRACT(YEAR FROM FECHA) AS Anio, EXTRACT(MONTH FROM FECHA) AS Mes, SUM(PATRIMONIO) AS "
        "TotalPatrimonio, SUM(CAJA) AS TotalCaja, SUM(TOTAL) AS TotalGeneral FROM SAID WHERE FECHA BETWEEN "
        "DATEADD(MONTH, -2, DATE '2026-12-13') AND DATE '2026-12-13' GROUP BY EXTRACT(YEAR FROM FECHA), "
        "EXTRACT(MONTH FROM FECHA) ORDER BY Anio, Mes");
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch(state, db, sql));
}
BENCHMARK(BM_ChartRawSql)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The seeded files close while the database driver is still loaded.
    ShopSeed::closeAll();
    return 0;
}
