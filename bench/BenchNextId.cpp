// The next contract number on a table of 1 000 000 contracts: MAX() must read the descending index. The first
// run has no mark yet (a shop's file from before the marks); once a number is taken, the mark is read as well.
#include "BenchDatabase.h"

#include "db/NextId.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

Database& contracts()
{
    static BenchDatabase bench(QStringLiteral("nextid-1m"), [](Database& db) {
        Query insert(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (:r, 'n')"));
        for (int i = 1; i <= 1000000; ++i)
            insert.bind(QStringLiteral("r"), i).exec();
    });
    return bench.db();
}

void BM_NextContractNumber(benchmark::State& state)
{
    Database& db = contracts();
    for (auto _ : state)
        benchmark::DoNotOptimize(ObtenerUltimoConsecutivo(db));
}
BENCHMARK(BM_NextContractNumber)->Unit(benchmark::kMicrosecond);

// A save's part in numbering: take the number in its transaction (the mark read and advanced, the portfolio,
// payments, additions and ledger checked for the number) and commit.
void BM_TakeContractNumber(benchmark::State& state)
{
    Database& db = contracts();
    for (auto _ : state)
        runWithNumbers(db, [&] { benchmark::DoNotOptimize(takeId(db, KeyColumn::RetroventaRegistro)); });
}
BENCHMARK(BM_TakeContractNumber)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
