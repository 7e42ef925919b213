// The start before the login window: the first start creates the database file and opens it; every
// later start opens the existing file and checks its schema version. One attachment each.
#include "app/Core.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 0));

void BM_FirstStartCreatesAndOpens(benchmark::State& state)
{
    // Each pass gets a fresh temporary directory and settings pointing at a file that does not
    // exist yet, so Core has to create it; the destructors at the end of the body also fall inside
    // the timed part.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("valmora.ini")));
        settings.setValue(QStringLiteral("database/path"), dir.filePath(QStringLiteral("VA.FDB")));
        FixedClock clock(kNow);
        state.ResumeTiming();
        Core core(settings, clock);
        core.openDatabase();
    }
}
// A fixed five iterations, since every pass writes a whole new database file.
BENCHMARK(BM_FirstStartCreatesAndOpens)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CreateFileOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const DatabaseSettings settings { dir.filePath(QStringLiteral("VA.FDB")), QStringLiteral("SYSDBA"),
            QStringLiteral("quillbeck") };
        state.ResumeTiming();
        // Times file creation alone, without Core and without opening, to set against the full
        // first start.
        Database::createFile(settings);
    }
}
BENCHMARK(BM_CreateFileOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartOnExistingFile(benchmark::State& state)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("valmora.ini")));
    settings.setValue(QStringLiteral("database/path"), dir.filePath(QStringLiteral("VA.FDB")));
    FixedClock clock(kNow);
    // The file is created once before timing, so every pass opens an existing file and checks it.
    Database::createFile(settings.database());
    for (auto _ : state) {
        Core core(settings, clock);
        core.openDatabase();
    }
}
BENCHMARK(BM_StartOnExistingFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
