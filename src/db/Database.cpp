#include "db/Database.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <ibase.h>

namespace {

QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

QString quotedLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Splits the schema at semicolons that end a line; comment lines are dropped.
QStringList schemaStatements(const QString& script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--")) || trimmed.isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace

// The schema lives in the core library's resources; a static library must register them itself.
static void initCoreResources() { Q_INIT_RESOURCE(core); }

Database::Database(DatabaseSettings settings, QString connectionName)
    : m_settings(std::move(settings))
    , m_connectionName(std::move(connectionName))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setDatabaseName(m_settings.path);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::open()
{
    QSqlDatabase db = handle();
    if (db.isOpen())
        return;
    if (!db.open())
        throw DbError(
            QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(m_settings.path, db.lastError().text()));
}

void Database::close()
{
    QSqlDatabase db = handle();
    if (db.isOpen())
        db.close();
}

void Database::reopen()
{
    close();
    open();
}

bool Database::isOpen() const { return handle().isOpen(); }

QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_connectionName, false); }

bool Database::isLocal(const QString& databaseName)
{
    // "C:\..." is a Windows drive, not a host; "host:/path" and "host/port:path" name a server.
    static const QRegularExpression remote(QStringLiteral("^[^/\\\\:]{2,}(/[^/\\\\:]+)?:"));
    return !remote.match(databaseName).hasMatch();
}

void Database::createFile(const DatabaseSettings& settings)
{
    if (isLocal(settings.path)) {
        const QFileInfo info(settings.path);
        if (info.exists())
            throw DbError(QStringLiteral("El archivo de base de datos ya existe: %1").arg(settings.path));
        QDir().mkpath(info.absolutePath());
    }

    initCoreResources();
    QFile schemaFile(QStringLiteral(":/db/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("No se encontró el esquema de la base de datos."));
    const QStringList statements = schemaStatements(QString::fromUtf8(schemaFile.readAll()));

    const QByteArray create = (QStringLiteral("CREATE DATABASE ") + quotedLiteral(settings.path)
        + QStringLiteral(" USER ") + quotedLiteral(settings.user) + QStringLiteral(" PASSWORD ")
        + quotedLiteral(settings.password) + QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8"))
                                  .toUtf8();
    ISC_STATUS_ARRAY status {};
    isc_db_handle dbHandle = 0;
    isc_tr_handle trHandle = 0;
    if (isc_dsql_execute_immediate(status, &dbHandle, &trHandle, 0, create.constData(), SQL_DIALECT_V6, nullptr))
        throw DbError(
            QStringLiteral("No se pudo crear la base de datos %1: %2").arg(settings.path, statusText(status)));
    isc_detach_database(status, &dbHandle);

    Database db(settings, QStringLiteral("valmora-create"));
    db.open();
    for (const QString& statement : statements)
        Query::execDirect(db, statement);
}
