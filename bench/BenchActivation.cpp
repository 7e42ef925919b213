// The operation window's activation (the sign-in, and every time the window becomes active again) on a shop of one
// and of five busy years: 11 000 contracts a year (the paid-off ones removed at exit, as the exit cleanup does; of
// the rest, two thirds still open and one third in the delinquent portfolio), 194 000 ledger rows, 22 000 counter
// sales, 6 000 articles and 22 000 payments a year. Descriptions take the width of their column.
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

const QDate kToday(2026, 12, 13);
constexpr int kContractsPerYear = 11000;
constexpr int kLedgerRowsPerYear = 194000;
constexpr int kSalesPerYear = 22000;
constexpr int kArticlesPerYear = 6000;
constexpr int kPaymentsPerYear = 22000;

const char* const kFirstNames[] = { "JUAN", "MARIA", "CARLOS", "ANA", "LUIS", "SANDRA", "JORGE", "PAOLA", "ANDRES",
    "DIANA", "PEDRO", "LUZ", "MIGUEL", "CLAUDIA", "JOSE", "MARTHA" };
const char* const kLastNames[] = { "GOMEZ", "RODRIGUEZ", "MARTINEZ", "GARCIA", "LOPEZ", "PEREZ", "SANCHEZ", "RAMIREZ",
    "TORRES", "DIAZ", "VARGAS", "MORENO", "ROJAS", "CASTRO", "ORTIZ", "RUIZ", "SUAREZ", "HERRERA" };
const char* const kArticles[] = { "ANILLO ORO 18K", "CADENA ORO 14K", "TELEVISOR LED 50 PULGADAS", "NEVERA NO FROST",
    "TALADRO PERCUTOR", "CELULAR GAMA MEDIA", "PORTATIL 15 PULGADAS", "BICICLETA TODO TERRENO", "RELOJ DE PULSO" };

QString nameOf(int client)
{
    return QString::fromLatin1(kFirstNames[client % std::size(kFirstNames)]) + QLatin1Char(' ')
        + QString::fromLatin1(kLastNames[(client / 16) % std::size(kLastNames)]) + QLatin1Char(' ')
        + QString::fromLatin1(kLastNames[(client / 7) % std::size(kLastNames)]);
}

QString cedulaOf(int client) { return QString::number(10000000 + client * 37); }

// A description as long as the column allows: the rows the lists read are this wide.
QString descriptionOf(int i)
{
    const QString start = QString::fromLatin1(kArticles[i % std::size(kArticles)]) + QStringLiteral(" SERIE ")
        + QString::number(i * 7919) + QLatin1Char(' ');
    return start.leftJustified(1000, QLatin1Char('.'));
}

void seedShop(Database& db, int years)
{
    const int contracts = kContractsPerYear * years;
    const int clients = 4000 * years;
    const int days = 365 * years;
    auto dayOf = [&](int i, int count) { return kToday.addDays(-days + static_cast<qint64>(i) * days / count); };

    Query client(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:cedula, :nombres)"));
    for (int c = 0; c < clients; ++c)
        client.bind(QStringLiteral("cedula"), cedulaOf(c)).bind(QStringLiteral("nombres"), nameOf(c)).exec();

    Query contract(db,
        QStringLiteral(
            "INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAF, FECHAGRACIA, PLAZO, TAZA, CEDULA, "
            "NOMBRES, CATEGORIA, TIPO, DESCRIPCION, DES, CAPITAL, CAP, EVALUO, PRESTAMO, PAGO, MES, ANO, "
            "ACTIVO) VALUES (:r, :fecha, :fecha, :fechaf, :gracia, 4, 10, :cedula, :nombres, 'ORO', 'ANILLO', "
            ":des, :des, :capital, :capital, :evaluo, :prestamo, :pago, :mes, :ano, TRUE)"));
    Query portfolio(db,
        QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE, CEDULA, DESCRIPCION, CATEGORIA, TIPO, CAPITAL, "
                       "EVALUO, PRESTAMO, FECHAI, FECHAGRACIA, FECHATRPASO) VALUES (:id, :r, :nombres, :cedula, :des, "
                       "'ORO', 'ANILLO', :capital, :evaluo, :prestamo, :fecha, :gracia, :traspaso)"));
    int portfolioId = 0;
    for (int r = 1; r <= contracts; ++r) {
        const int fate = r % 20;
        if (fate < 11)
            continue; // paid off: removed at exit
        const int c = (r * 7919) % clients;
        const QDate fecha = dayOf(r, contracts);
        const int capital = 100000 + (r % 40) * 25000;
        Query& row = fate < 17 ? contract : portfolio;
        if (fate >= 17)
            row.bind(QStringLiteral("id"), ++portfolioId).bind(QStringLiteral("traspaso"), fecha.addMonths(5));
        else
            row.bind(QStringLiteral("fechaf"), fecha.addMonths(4))
                .bind(QStringLiteral("pago"), // a few without PAGO, for the export window
                    r % 40 == 11 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("n")))
                .bind(QStringLiteral("mes"), fecha.month())
                .bind(QStringLiteral("ano"), fecha.year());
        row.bind(QStringLiteral("r"), r)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("gracia"), fecha.addMonths(4).addDays(5))
            .bind(QStringLiteral("cedula"), cedulaOf(c))
            .bind(QStringLiteral("nombres"), nameOf(c))
            .bind(QStringLiteral("des"), descriptionOf(r))
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), capital / 10)
            .bind(QStringLiteral("prestamo"), capital * 14 / 10)
            .exec();
    }

    Query payment(db,
        QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG, REG, CEDULA, NOMBRE, DES, FECHA, ABONO, CAPITAL, SALDO, "
                       "MES, ANO, N) VALUES (:id, :id, :reg, :cedula, :nombre, 'PAGO DE PRORROGA', :fecha, 10000, "
                       "100000, 100000, :mes, :ano, '1')"));
    const int payments = kPaymentsPerYear * years;
    for (int i = 1; i <= payments; ++i) {
        const int c = (i * 31) % clients;
        const QDate fecha = dayOf(i, payments);
        payment.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("reg"), 1 + (i * 13) % contracts)
            .bind(QStringLiteral("cedula"), cedulaOf(c))
            .bind(QStringLiteral("nombre"), nameOf(c))
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .exec();
    }

    Query article(db,
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, CEDULAPRO, DETALLE, CANTIDAD, TIPO, TIPO2, SUBCATEGORIA, "
                       "FECHA, MES1, VALOR, VENTA, MES, ANO, BARRA) VALUES (:id, :id, '1', :detalle, :cantidad, "
                       "'ELECTRODOMESTICO', 'VARIOS', 'GENERAL', :fecha, 10000, :valor, 20000, :mes, :ano, :barra)"));
    const int articles = kArticlesPerYear * years;
    for (int i = 1; i <= articles; ++i) {
        const QDate fecha = dayOf(i, articles);
        const int cantidad = i % 3;
        article.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("detalle"), descriptionOf(i).left(120))
            .bind(QStringLiteral("cantidad"), cantidad)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("valor"), 10000 * cantidad)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .bind(QStringLiteral("barra"), QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0')))
            .exec();
    }

    Query sale(db,
        QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, "
                       "MES, ANO, CEDULA) VALUES (:idreg, :ref, 'ARTICULO', 1, 20000, 20000, 10000, 10000, :fecha, "
                       ":mes, :ano, :cedula)"));
    const int sales = kSalesPerYear * years;
    for (int i = 1; i <= sales; ++i) {
        const QDate fecha = dayOf(i, sales);
        sale.bind(QStringLiteral("idreg"), i)
            .bind(QStringLiteral("ref"), 1 + i % articles)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .bind(QStringLiteral("cedula"), cedulaOf(i % clients))
            .exec();
    }

    Query ledger(db,
        QStringLiteral("INSERT INTO BALANCE (FECHA, NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, "
                       "DESCR, REFERENCIA, REF, N) VALUES (:fecha, 1100, 'Caja y Bancos', 'Activo', 10000, 0, 10000, "
                       "'Pago de prorroga', :referencia, 'Abono', 1)"));
    const int ledgerRows = kLedgerRowsPerYear * years;
    for (int i = 1; i <= ledgerRows; ++i)
        ledger.bind(QStringLiteral("fecha"), dayOf(i, ledgerRows)).bind(QStringLiteral("referencia"), i).exec();

    Query writtenOff(
        db, QStringLiteral("INSERT INTO DESECHOS (ID, PRODUCTO, VALOR, FECHA) VALUES (:id, 'CHATARRA', 5000, :fecha)"));
    for (int i = 1; i <= 100 * years; ++i)
        writtenOff.bind(QStringLiteral("id"), i).bind(QStringLiteral("fecha"), dayOf(i, 100 * years)).exec();

    Query category(db, QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (:id, :nombre, 'ORO')"));
    Query subcategory(db, QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (:id, :nombre)"));
    for (int i = 1; i <= 12; ++i) {
        category.bind(QStringLiteral("id"), i).bind(QStringLiteral("nombre"), QStringLiteral("CATEGORIA %1").arg(i));
        category.exec();
        for (int j = 1; j <= 4; ++j)
            subcategory.bind(QStringLiteral("id"), i)
                .bind(QStringLiteral("nombre"), QStringLiteral("SUBCATEGORIA %1-%2").arg(i).arg(j))
                .exec();
    }
}

BenchDatabase& shop(int years)
{
    static std::map<int, std::unique_ptr<BenchDatabase>> files;
    std::unique_ptr<BenchDatabase>& file = files[years];
    if (!file)
        file = std::make_unique<BenchDatabase>(
            QStringLiteral("shop-%1y-v1").arg(years), [years](Database& db) { seedShop(db, years); });
    return *file;
}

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
            page.setField(CustodyPage::kBuscarCliente, QString::fromLatin1(kFirstNames[n % std::size(kFirstNames)]));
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
        query
            .bind(QStringLiteral("prefix"),
                byName ? QString::fromLatin1(kFirstNames[n % std::size(kFirstNames)]) : QString::number(1 + n % 99))
            .exec();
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
