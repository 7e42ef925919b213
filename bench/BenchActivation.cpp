// The operation window's activation (the sign-in, and every time the window becomes active again) on a shop of one
// and of five busy years: 11 000 contracts a year (the paid-off ones removed at exit, as the exit cleanup does; of
// the rest, two thirds still open and one third in the delinquent portfolio), 200 000 ledger rows, 22 000 counter
// sales, 3 600 articles and 22 000 payments a year, with the cash tables of bench/ShopSeed. Descriptions take the
// width of their column. (The figures below were measured with 194 000 ledger rows and 6 000 articles a year.)
//
// BM_Activation is the sign-in's activation; BM_ActivationRawSql the statements it needs, fetched bare through the
// driver; BM_Reactivation the window becoming active again with nothing changed, and BM_ReactivationAfterChange
// with the newest contract edited by another terminal. The custody searches by name and by number, and the export
// window's start-up list, are measured beside the statements they replaced (*Before).
//
// Release build, 2 cores under a load average of about 11 (wall times are five times the CPU times there; the CPU
// column is the one to compare), CPU ms for one year / five years:
//   BM_Activation 21.9 / 22.2, BM_ActivationRawSql 32.9 / 35.8, BM_Reactivation 12.2 / 14.1,
//   BM_ReactivationAfterChange 18.9 / 19.5; BM_CustodyListBefore 110 / 509;
//   custody search by name 4.0 / 4.4 (before 14.3 / 67.8), by number 2.6 / 3.7 (before 5.9 / 28.8);
//   export window list 1.7 / 7.6 (before 6.3 / 27.6).
#include "BenchDatabase.h"
#include "ShopSeed.h"

#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Clock.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/CustodyPage.h"
#include "contracts/ExportPage.h"
#include "contracts/PortfolioPage.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iterator>
#include <map>
#include <memory>

namespace {

using ShopSeed::kToday;
using ShopSeed::shop;

// The program's own objects over the seeded file, signed in as an administrator; the bench file's connection stays
// open beside it, so the engine keeps the file's pages cached as a running program would.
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
    }

    QTemporaryDir dir;
    Settings settings;
    FixedClock clock;
    std::unique_ptr<Core> core;
};

void BM_Activation(benchmark::State& state)
{
    const int years = static_cast<int>(state.range(0));
    shop(years);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(years);
        state.ResumeTiming();
        program->core->menu().activate();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Activation)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// What the sign-in's activation reads, as bare statements: the first hundred rows of each grid (and the one after),
// the pick lists (each page reads its own), the written-off list, the next numbers and the photos of the two inventory
// grids' first articles.
const char* const kActivationStatements[] = {
    "SELECT c.REGISTRO, c.CEDULA, c.NOMBRES, c.DESCRIPCION, c.REFERENCIA, c.CAPITAL, c.EVALUO, c.FECHAI, "
    "c.FECHAGRACIA, c.TIPO, c.CATEGORIA FROM (SELECT REGISTRO FROM RETROVENTA WHERE pago<>'s' ORDER BY FECHAI DESC, "
    "REGISTRO DESC ROWS 1 TO 101) k JOIN RETROVENTA c ON c.REGISTRO = k.REGISTRO ORDER BY c.FECHAI DESC, c.REGISTRO "
    "DESC",
    "SELECT c.ID, c.IDREG, c.CEDULA, c.CLIENTE, c.DESCRIPCION, c.CAPITAL, c.FECHAI, c.EVALUO, c.PRESTAMO, "
    "c.FECHAGRACIA, c.TIPO, c.CATEGORIA, c.DIAS, c.FECHATRPASO FROM (SELECT ID FROM CARTERA WHERE "
    "cliente<>'Cancelado' ORDER BY FECHAI DESC, ID DESC ROWS 1 TO 101) k JOIN CARTERA c ON c.ID = k.ID ORDER BY "
    "c.FECHAI DESC, c.ID DESC",
    "SELECT CATEGORIA FROM CATEGORIA ORDER BY CATEGORIA",
    "SELECT SUBCATEGORIA FROM CATEGORIA1 ORDER BY SUBCATEGORIA",
    "SELECT CATEGORIA FROM CATEGORIA ORDER BY CATEGORIA",
    "SELECT SUBCATEGORIA FROM CATEGORIA1 ORDER BY SUBCATEGORIA",
    "select ID, FECHA, PRODUCTO, VALOR from desechos order by fecha",
    "SELECT MAX(REGISTRO) FROM RETROVENTA",
    "SELECT MAX(ID) FROM ADICION",
    "SELECT MAX(IDREG) FROM ABONOS",
    "SELECT MAX(ID) FROM COMDIRECTA",
    "SELECT MAX(IDREG) FROM VENTASDIRECTAS",
    "SELECT ID, DETALLE, TIPO, CANTIDAD, MES1, VALOR, VENTA, TIPO2, SUBCATEGORIA FROM COMDIRECTA ORDER BY DETALLE "
    "ROWS 1 TO 101",
    "SELECT c.ID, c.DETALLE, c.CANTIDAD, c.SUBCATEGORIA, c.VENTA, c.VALOR, c.REGISTRO, c.TIPO2, c.MES1, c.IDREG FROM "
    "(SELECT ID FROM COMDIRECTA WHERE SEPARE IS NULL AND FECHA >= DATE '2026-11-12' ORDER BY FECHA DESC, ID DESC ROWS "
    "1 TO 101) k JOIN COMDIRECTA c ON c.ID = k.ID ORDER BY c.FECHA DESC, c.ID DESC",
    "SELECT FOTO FROM COMDIRECTA WHERE ID = (SELECT MAX(ID) FROM COMDIRECTA)",
    "SELECT FOTO FROM COMDIRECTA WHERE ID = (SELECT FIRST 1 ID FROM COMDIRECTA ORDER BY DETALLE)",
};

void BM_ActivationRawSql(benchmark::State& state)
{
    const int years = static_cast<int>(state.range(0));
    Program program(years);
    const QSqlDatabase db = program.core->database().handle();
    for (auto _ : state) {
        int cells = 0;
        for (const char* sql : kActivationStatements) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(QString::fromLatin1(sql))) {
                state.SkipWithError("a statement failed");
                return;
            }
            while (query.next()) {
                for (int i = 0; i < query.record().count(); ++i)
                    benchmark::DoNotOptimize(query.value(i));
                ++cells;
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_ActivationRawSql)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Reactivation(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    program.core->menu().activate();
    for (auto _ : state)
        program.core->menu().activate();
}
BENCHMARK(BM_Reactivation)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// Another terminal edits the newest contract and the newest portfolio row between two activations.
void BM_ReactivationAfterChange(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    program.core->menu().activate();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString category = QStringLiteral("CATEGORIA %1").arg(1 + ++n % 12);
        Query(program.core->database(),
            QStringLiteral("UPDATE RETROVENTA SET CATEGORIA = :c WHERE REGISTRO = (SELECT MAX(REGISTRO) FROM "
                           "RETROVENTA)"))
            .bind(QStringLiteral("c"), category)
            .exec();
        Query(program.core->database(),
            QStringLiteral("UPDATE CARTERA SET CATEGORIA = :c WHERE ID = (SELECT MAX(ID) FROM CARTERA)"))
            .bind(QStringLiteral("c"), category)
            .exec();
        state.ResumeTiming();
        program.core->menu().activate();
    }
}
BENCHMARK(BM_ReactivationAfterChange)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The statement the custody list used to run: the open contracts, whole rows sorted by the database (the plan it had
// before the descending index, which it would now use).
void BM_CustodyListBefore(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Query query(program.core->database(),
            QStringLiteral(
                "SELECT REGISTRO, CEDULA, NOMBRES, DESCRIPCION, REFERENCIA, CAPITAL, EVALUO, FECHAI, "
                "FECHAGRACIA, TIPO, CATEGORIA FROM retroventa where pago<>'s' PLAN SORT (RETROVENTA NATURAL) "
                "order by fechai DESC"));
        query.exec();
        benchmark::DoNotOptimize(readRowSet(query).size());
    }
}
BENCHMARK(BM_CustodyListBefore)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// A key press in either custody search box: the list of a name's first letters, or of a number's first digits.
void BM_CustodySearch(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    CustodyPage& page = program.core->custody();
    const bool byName = state.range(1) == 0;
    ScriptedInteraction ui;
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (byName) {
            page.setField(CustodyPage::kBuscarCliente, ShopSeed::firstNameOf(n));
            page.BuscarCustodiaPorCliente(ui);
        } else {
            page.setField(CustodyPage::kBuscarRegistro, QString::number(1 + n % 99));
            page.BuscarCustodiaPorRegistro(ui);
        }
        benchmark::DoNotOptimize(page.list(CustodyPage::kArticulos).size());
    }
}
BENCHMARK(BM_CustodySearch)
    ->ArgNames({ "years", "byNumber" })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Args({ 5, 0 })
    ->Args({ 5, 1 })
    ->Unit(benchmark::kMillisecond);

// The statements the custody searches used to run: every match sorted whole (the name with the plan it had before
// its index), the number compared as text.
void BM_CustodySearchBefore(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    const bool byName = state.range(1) == 0;
    const QString columns = QStringLiteral("SELECT REGISTRO, CEDULA, NOMBRES, DESCRIPCION, REFERENCIA, CAPITAL, "
                                           "EVALUO, FECHAI, FECHAGRACIA, TIPO, CATEGORIA FROM retroventa ");
    int n = 0;
    for (auto _ : state) {
        ++n;
        Query query(program.core->database(),
            columns
                + (byName ? QStringLiteral("WHERE nombres STARTING WITH :prefix PLAN SORT (RETROVENTA NATURAL) "
                                           "ORDER BY fechai desc")
                          : QStringLiteral("WHERE CAST(registro AS VARCHAR(12)) STARTING WITH :prefix ORDER BY "
                                           "fechai desc")));
        query.bind(QStringLiteral("prefix"), byName ? ShopSeed::firstNameOf(n) : QString::number(1 + n % 99)).exec();
        benchmark::DoNotOptimize(readRowSet(query).size());
    }
}
BENCHMARK(BM_CustodySearchBefore)
    ->ArgNames({ "years", "byNumber" })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Args({ 5, 0 })
    ->Args({ 5, 1 })
    ->Unit(benchmark::kMillisecond);

// The export window's list when it is created: the contracts without PAGO.
void BM_ExportWindowList(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.core->exportPage().activate();
        benchmark::DoNotOptimize(program.core->exportPage().list(ExportPage::kContratos).size());
    }
}
BENCHMARK(BM_ExportWindowList)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The same list read as it was before PAGO had an index: every contract scanned.
void BM_ExportWindowListBefore(benchmark::State& state)
{
    Program program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Query query(program.core->database(),
            QStringLiteral("SELECT REGISTRO, NOMBRES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAGRACIA, TIPO, PAGO "
                           "FROM retroventa where pago is null PLAN (RETROVENTA NATURAL)"));
        query.exec();
        benchmark::DoNotOptimize(readRowSet(query).size());
    }
}
BENCHMARK(BM_ExportWindowListBefore)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
