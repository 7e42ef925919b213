#include "support/TestDatabase.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

namespace {

QTemporaryDir& templateDir()
{
    static QTemporaryDir dir;
    return dir;
}

DatabaseSettings settingsFor(const QString& path)
{
    return DatabaseSettings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
}

int g_connections = 0;

} // namespace

QString TestDatabase::templatePath()
{
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = templateDir().filePath(QStringLiteral("template.fdb"));
        Database::createFile(settingsFor(candidate));
        path = candidate;
    }
    return path;
}

TestDatabase::TestDatabase(const QDate& today)
    : m_clock(QDateTime(today, QTime(10, 0)))
{
    m_path = m_dir.filePath(QStringLiteral("VA.FDB"));
    if (!QFile::copy(templatePath(), m_path))
        throw std::runtime_error("no se pudo copiar la base de datos de prueba");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("valmora.ini")));
    m_settings->setValue(QStringLiteral("database/path"), m_path);
}

TestDatabase::~TestDatabase() = default;

DatabaseSettings TestDatabase::databaseSettings() const { return settingsFor(m_path); }

Database& TestDatabase::db()
{
    if (!m_db) {
        m_db = std::make_unique<Database>(databaseSettings(), QStringLiteral("test-%1").arg(++g_connections));
        m_db->open();
    }
    return *m_db;
}

void execSql(Database& db, const QString& sql) { Query(db, sql).exec(); }

int countRows(Database& db, const QString& table, const QString& where)
{
    Query query(db,
        QStringLiteral("SELECT COUNT(*) FROM ") + table
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    query.exec();
    query.next();
    return query.value(0).toInt();
}
