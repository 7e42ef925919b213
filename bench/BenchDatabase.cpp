/*
 * Sets up a seeded bench file in four steps: choose the folder, name the file after the data set
 * and the schema's digest, seed it under a temporary name if no finished file exists, then open
 * the connection the benchmarks use. Only the seed runs inside a transaction, and the rename is
 * the only step that turns a partial file into a finished one.
 */
#include "BenchDatabase.h"

#include "db/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// The schema the core library builds files with lives in its resources.
static void initCoreResources() { Q_INIT_RESOURCE(core); }

namespace {

// Takes the first 12 hex characters of the schema's SHA-1. An unreadable schema stops the process
// rather than naming a file without a digest.
QString schemaDigest()
{
    initCoreResources();
    QFile schema(QStringLiteral(":/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("the schema resource can't be read");
    return QString::fromLatin1(QCryptographicHash::hash(schema.readAll(), QCryptographicHash::Sha1).toHex().left(12));
}

DatabaseSettings settingsFor(const QString& path)
{
    return DatabaseSettings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
}

} // namespace

BenchDatabase::BenchDatabase(const QString& name, const std::function<void(Database&)>& seed)
{
    QString dir = qEnvironmentVariable("VALMORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/valmora-bench");
    QDir().mkpath(dir);
    m_path = dir + QLatin1Char('/') + name + QLatin1Char('-') + schemaDigest() + QStringLiteral(".fdb");
    if (!QFile::exists(m_path)) {
        const QString partial = m_path + QStringLiteral(".seeding");
        QFile::remove(partial); // what a failed or interrupted seed left
        Database::createFile(settingsFor(partial));
        {
            // The seed connection is named apart from the lasting "bench-" one, and it is closed
            // at the end of this block, before the file is renamed.
            Database db(settingsFor(partial), QStringLiteral("bench-seed-") + name);
            db.open();
            Transaction tx(db);
            seed(db);
            tx.commit();
            db.close();
        }
        if (!QFile::rename(partial, m_path))
            qFatal("the seeded file can't be renamed into place");
    }
    m_db = std::make_unique<Database>(settingsFor(m_path), QStringLiteral("bench-") + name);
    m_db->open();
}
