// The monthly summary on a ledger of 1 000 000 rows over 24 months, against the bare grouped sums of the
// same month: the summary should cost little more than reading the month once through IX_BALANCE_FECHA.
// It also rewrites BALANCEMENOR and commits, which with forced writes waits on the disk: on a busy machine
// compare the CPU column too.
#include "BenchDatabase.h"

#include "db/Query.h"
#include "ledger/Ledger.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <iterator>

namespace {

// Bound afresh and executed once for each seeded row.
const QString kInsertRow = QStringLiteral(
    "INSERT INTO BALANCE (FECHA, NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, REFERENCIA, "
    "REF, N) VALUES (:fecha, :cuenta, :nombre, :tipo, :debito, :credito, :saldo, :descr, :referencia, :ref, :n)");

// A half-open range: with a = 2025-06-01 and b = 2025-07-01, every June row counts and no July row
// does.
const QString kPlainMonthSums
    = QStringLiteral("SELECT NUMERO_CUENTA, SUM(DEBITO), SUM(CREDITO), SUM(SALDO) FROM BALANCE "
                     "WHERE FECHA >= :a AND FECHA < :b GROUP BY NUMERO_CUENTA");

// kMes and kAno pick June 2025, which lies inside the seeded span from 2024-01-01 to 2025-12-31.
constexpr int kRows = 1000000;
constexpr int kMes = 6;
constexpr int kAno = 2025;

// `debito` chooses the column that carries the amount. The other column gets a typed null, and
// SALDO gets the amount as a positive value for debits or a negative one for credits.
struct SeedAccount
{
    int cuenta;
    const char* nombre;
    const char* tipo;
    bool debito;
};

// Account 1100 comes under three names, as the real postings write it.
constexpr SeedAccount kAccounts[] = {
    { 1100, "Caja y Bancos", "Activo", true },
    { 1400, "Inventario de Bienes Empeñados", "Activo", false },
    { 1200, "Cuentas por Cobrar", "Activo", false },
    { 1100, "Clientes", "Activo", true },
    { 4100, "Ventas", "Ingreso", false },
    { 5100, "Costo de Ventas", "Gasto", true },
    { 4200, "Ingresos por Intereses de Empeños", "Ingreso", false },
    { 1100, "Caja", "Activo", true },
    { 1300, "Cuentas por Cobrar", "Activo", false },
    { 2100, "Proveedores", "Pasivo", false },
    { 5101, "Gastos de Alquiler ", "Gastos", true },
    { 110505, "Caja", "Activo", false },
};

Database& ledger()
{
    // Being static, the file is seeded or opened on the first call and then kept for the rest of
    // the process.
    static BenchDatabase bench(QStringLiteral("ledger-1m"), [](Database& db) {
        const QDate first(2024, 1, 1);
        // Gives 731 days, because 2024 is a leap year. Row i lands on day i*731/1000000 (integer
        // division), so row 500000 falls on day 365, 2024-12-31, and each day gets about 1368
        // rows.
        const qint64 days = first.daysTo(QDate(2026, 1, 1));
        // A null that still carries the int type, so the unused side of each row is bound as a
        // typed null.
        const QVariant nullInt(QMetaType::fromType<int>());
        Query insert(db, kInsertRow);
        for (int i = 0; i < kRows; ++i) {
            // Cycles through the 12 entries, so account 1100 gets three rows in every twelve.
            const SeedAccount& account = kAccounts[i % std::size(kAccounts)];
            // i % 997 runs from 0 to 996, so amounts range from 1000 to 100600 in steps of 100.
            const int monto = 1000 + (i % 997) * 100;
            insert.bind(QStringLiteral("fecha"), first.addDays(i * days / kRows))
                .bind(QStringLiteral("cuenta"), account.cuenta)
                .bind(QStringLiteral("nombre"), QString::fromUtf8(account.nombre))
                .bind(QStringLiteral("tipo"), QString::fromUtf8(account.tipo))
                .bind(QStringLiteral("debito"), account.debito ? QVariant(monto) : nullInt)
                .bind(QStringLiteral("credito"), account.debito ? nullInt : QVariant(monto))
                .bind(QStringLiteral("saldo"), account.debito ? monto : -monto)
                .bind(QStringLiteral("descr"), QStringLiteral("Movimiento de prueba"))
                .bind(QStringLiteral("referencia"), i / 4)
                .bind(QStringLiteral("ref"), QStringLiteral("Artículo %1").arg(i / 4))
                .bind(QStringLiteral("n"), i % 13)
                .exec();
        }
    });
    return bench.db();
}

void BM_GenerarBalanceMenor(benchmark::State& state)
{
    // The first call may seed the million rows; the loop starts only after that.
    Database& db = ledger();
    for (auto _ : state)
        GenerarBalanceMenor(db, kMes, kAno);
}
BENCHMARK(BM_GenerarBalanceMenor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainMonthSums(benchmark::State& state)
{
    Database& db = ledger();
    const QDate desde(kAno, kMes, 1);
    for (auto _ : state) {
        Query sums(db, kPlainMonthSums);
        sums.bind(QStringLiteral("a"), desde).bind(QStringLiteral("b"), desde.addMonths(1)).exec();
        while (sums.next()) {
            for (int i = 0; i < 4; ++i)
                benchmark::DoNotOptimize(sums.value(i));
        }
    }
}
BENCHMARK(BM_PlainMonthSums)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Created before any benchmark runs so that Qt can load the database driver plugin.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
