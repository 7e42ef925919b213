#include "BenchDatabase.h"

#include "db/Transaction.h"

#include <QDir>
#include <QFile>

BenchDatabase::BenchDatabase(const QString& name, const std::function<void(Database&)>& seed)
{
    QString dir = qEnvironmentVariable("VALMORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/valmora-bench");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".fdb");
    const DatabaseSettings settings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
    const bool fresh = !QFile::exists(path);
    if (fresh)
        Database::createFile(settings);
    m_db = std::make_unique<Database>(settings, QStringLiteral("bench-") + name);
    m_db->open();
    if (fresh) {
        Transaction tx(*m_db);
        seed(*m_db);
        tx.commit();
    }
}
