// The daily box's 15-second pass on five shop-years (bench/ShopSeed: about 1 000 000 ledger rows, 55 000
// contracts, 110 000 sales, 18 000 articles, their payments, expenses and receipts), the box opened today.
// BM_CashBoxPass is the pass as the program runs it (CashBoxPage::readFigures: the opening row, then each sum
// bound to the opening date); BM_CashBoxRawSql the same sums as one plain statement over the same indexes, fetched
// bare through the driver. The pass must stay within 1.5 times the plain statement and not grow with history.
//
// Debug build, 2 cores under a load average of about 8, medians of 5 repetitions, wall / CPU ms, one year and five:
//   BM_CashBoxPass 14.7 / 4.24 and 15.7 / 4.42; BM_CashBoxRawSql 10.6 / 3.20 and 11.1 / 3.26 (five years: 1.41x wall,
//   1.36x CPU). A pass that ran each sum as its own statement took 98.5 / 14.5: one statement per pass is the fix.
// The same build on a quiet machine: BM_CashBoxPass 1.89 / 1.59 and 1.86 / 1.58; BM_CashBoxRawSql 1.47 / 1.23 and
//   1.39 / 1.24 (five years: 1.34x wall, 1.27x CPU).
#include "ShopSeed.h"

#include "cash/CashBoxPage.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

const char* const kPlainSums
    = "SELECT x.MONTO, "
      "(SELECT SUM(a.VALORCAJA) FROM MOVCAJAMAYOR a WHERE a.CD = 1 AND a.FECHA >= x.FECHA), "
      "(SELECT SUM(a.ABONO) FROM ABONOS a WHERE a.FECHAD >= x.FECHA), "
      "(SELECT SUM(a.CAPITAL) FROM ABONOS a WHERE a.FECHAD >= x.FECHA), "
      "(SELECT SUM(a.CAPITAL) FROM VENTASDIRECTAS a WHERE a.FECHA >= x.FECHA), "
      "(SELECT SUM(CAST(a.CAP AS BIGINT) * COALESCE(a.CANTIDAD, 1)) FROM VENTASDIRECTAS a WHERE a.FECHA >= x.FECHA), "
      "(SELECT SUM(a.GANACIA) FROM PLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA), "
      "(SELECT SUM(a.MONTO) FROM PAGOSPLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA), "
      "(SELECT SUM(a.GANANCIA) FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO >= x.FECHA), "
      "(SELECT SUM(a.MONTO_PAGADO - a.GANANCIA) FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO >= x.FECHA), "
      "(SELECT SUM(a.TOTAL) FROM ILIBRE a WHERE a.FECHA >= x.FECHA), "
      "(SELECT SUM(a.RET) FROM CAJA a WHERE a.FECHA >= x.FECHA), "
      "(SELECT SUM(a.VALOR) FROM ADICION a WHERE a.FECHA >= x.FECHA), "
      "(SELECT SUM(a.VALOR) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN = 'RETROVENTA'), "
      "(SELECT SUM(a.VALOR) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN IN ('COMPRA', 'REPOSICION')), "
      "(SELECT SUM(a.ADICION) FROM COMDIRECTA a WHERE a.FECHAA >= x.FECHA), "
      "(SELECT SUM(a.VALOR) FROM GASTO a WHERE a.FECHAI >= x.FECHA) "
      "FROM MCAJA x WHERE x.TIPOMOVIMIENTO = 'apertura'";

void BM_CashBoxPass(benchmark::State& state)
{
    Database& db = ShopSeed::shop(static_cast<int>(state.range(0))).db();
    for (auto _ : state) {
        const CashBoxPage::Figures figures = CashBoxPage::readFigures(db);
        benchmark::DoNotOptimize(figures.expected);
    }
}
BENCHMARK(BM_CashBoxPass)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CashBoxRawSql(benchmark::State& state)
{
    Database& db = ShopSeed::shop(static_cast<int>(state.range(0))).db();
    for (auto _ : state) {
        QSqlQuery query(db.handle());
        query.setForwardOnly(true);
        query.exec(QString::fromLatin1(kPlainSums));
        qint64 total = 0;
        while (query.next())
            for (int i = 0; i < 16; ++i)
                total += query.value(i).toLongLong();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CashBoxRawSql)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShopSeed::closeAll();
    return 0;
}
