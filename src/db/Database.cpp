/*
 * Wraps one named Qt QIBASE connection for daily use, and creates new database files directly
 * through the Firebird C API. The constructor only registers the connection, and open attaches it.
 * reopen keeps an open, fresh connection that is outside a transaction and otherwise closes and
 * attaches again. build creates a local file under a creation path, runs the statements in one
 * transaction, and writes the version row in a second one. It then attaches once more to turn
 * forced writes on, flushes to disk and renames the file to its real name.
 */
#include "db/Database.h"

#include "db/DbError.h"
#include "db/EngineErrors.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <ibase.h>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// fb_interpret moves the cursor along the status vector, one message per call, and returns 0 after
// the last. Messages are joined with line breaks, and an empty vector gives empty text.
QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// A database parameter block for the C API.
class Dpb
{
public:
    // A parameter block starts with the version byte, followed by tag, length and value items.
    Dpb() { m_bytes.append(char(isc_dpb_version1)); }
    void text(char tag, const QByteArray& value)
    {
        m_bytes.append(tag);
        m_bytes.append(char(value.size()));
        m_bytes.append(value);
    }
    // Four little-endian bytes. Example: 16384 is written as 00 40 00 00 after the tag and the
    // length 4.
    void number(char tag, quint32 value)
    {
        m_bytes.append(tag);
        m_bytes.append(char(4));
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    short size() const { return static_cast<short>(m_bytes.size()); }
    const char* data() const { return m_bytes.constData(); }

private:
    QByteArray m_bytes;
};

// Every attachment states the user, the password and UTF8 as the connection character set. build
// adds its own items after these.
Dpb connectionDpb(const DatabaseSettings& settings)
{
    Dpb dpb;
    dpb.text(isc_dpb_user_name, settings.user.toUtf8());
    dpb.text(isc_dpb_password, settings.password.toUtf8());
    dpb.text(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    return dpb;
}

// One attachment through the C API, detached when it goes.
class CApiAttachment
{
public:
    explicit CApiAttachment(QString path)
        : m_path(std::move(path))
    {
    }
    // The destructor detaches, and copying is deleted so two objects never release the same
    // handles.
    ~CApiAttachment() { detach(); }
    CApiAttachment(const CApiAttachment&) = delete;
    CApiAttachment& operator=(const CApiAttachment&) = delete;

    void create(const Dpb& dpb)
    {
        const QByteArray name = QFile::encodeName(m_path);
        if (isc_create_database(m_status, 0, name.constData(), &m_db, dpb.size(), dpb.data(), 0))
            fail({});
    }
    void attach(const Dpb& dpb)
    {
        const QByteArray name = QFile::encodeName(m_path);
        if (isc_attach_database(m_status, 0, name.constData(), &m_db, dpb.size(), dpb.data()))
            fail({});
    }
    void begin()
    {
        // One transaction over this single attachment with the engine's default parameters.
        if (isc_start_transaction(m_status, &m_tr, 1, &m_db, 0, nullptr))
            fail({});
    }
    void execute(const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        // Each statement runs as dialect 3 inside the open transaction. A failure carries the
        // statement text into the error.
        if (isc_dsql_execute_immediate(m_status, &m_db, &m_tr, 0, text.constData(), SQL_DIALECT_V6, nullptr))
            fail(sql);
    }
    void commit()
    {
        if (isc_commit_transaction(m_status, &m_tr))
            fail({});
    }
    void detach()
    {
        // Errors while rolling back and detaching are ignored. The handles are zeroed so a second
        // call, such as the destructor after fail, does nothing.
        ISC_STATUS_ARRAY ignored {};
        if (m_tr)
            isc_rollback_transaction(ignored, &m_tr);
        if (m_db)
            isc_detach_database(ignored, &m_db);
        m_tr = 0;
        m_db = 0;
    }

private:
    [[noreturn]] void fail(const QString& sql)
    {
        // The engine's text is read before detach, and the engine error is thrown with the path
        // and the failed statement.
        const QString engine = statusText(m_status);
        detach();
        throw engineError(m_path, engine, sql);
    }

    QString m_path;
    ISC_STATUS_ARRAY m_status {};
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

// Makes what was written to a file (or a folder's entries) durable before going on.
void syncToDisk(const QString& path)
{
#if defined(Q_OS_WIN)
    // On Windows the file is opened for read and write and committed. Elsewhere it is opened
    // read-only and fsynced, which also works for a folder. A path that does not open is skipped
    // quietly.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        _commit(file.handle());
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

QString quotedLiteral(const QString& text)
{
    // Single quotes are doubled. Example: O'Neil becomes 'O''Neil'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

Database::Database(DatabaseSettings settings, QString connectionName)
    : m_settings(std::move(settings))
    , m_connectionName(std::move(connectionName))
{
    // The engine would look a bare name up among its aliases first: a local file goes by its full path.
    const QString name = m_settings.path.trimmed();
    // Only a local name without any slash is made absolute: "shop.fdb" becomes the file of that
    // name in the working folder. Paths with slashes stay as typed.
    if (isLocal(name) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
        m_settings.path = QFileInfo(name).absoluteFilePath();
    // The connection is registered under this object's name with its settings, but not opened.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setDatabaseName(m_settings.path);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
}

Database::~Database()
{
    {
        // The inner scope destroys this QSqlDatabase copy before removeDatabase, which Qt expects
        // when it drops a named connection.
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
        throw engineError(m_settings.path, db.lastError().text());
    // m_attachments counts only successful attachments, and an already open connection returns
    // before it is counted.
    ++m_attachments;
    m_fresh = true;
}

void Database::close()
{
    QSqlDatabase db = handle();
    if (db.isOpen())
        db.close();
    // An upgrade may have widened columns since they were read.
    m_columnLimits.reset();
}

void Database::reopen()
{
    // The connection is kept only when it is open, fresh and outside a transaction. Any other
    // state closes it, which also drops the column limits, and attaches again.
    if (isOpen() && m_fresh && !m_inTransaction)
        return;
    close();
    open();
}

bool Database::isOpen() const { return handle().isOpen(); }

QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_connectionName, false); }

bool Database::isLocal(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (name.isEmpty())
        return false;
    // inet://host/path, inet4://, inet6://, xnet://name, wnet://host/path: a server, by protocol.
    static const QRegularExpression protocol(QStringLiteral("^[A-Za-z][A-Za-z0-9]*://"));
    if (protocol.match(name).hasMatch())
        return false;
    // A drive letter: C:\... or C:/...
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (drive.match(name).hasMatch())
        return true;
    // [::1]:path, [::1]/3051:path
    if (name.startsWith(QLatin1Char('[')))
        return false;
    // host:path, host/port:path, host/service:path (the host part holds no "\" and no ":").
    static const QRegularExpression server(QStringLiteral("^[^\\\\:/]+(/[^\\\\:/]+)?:"));
    if (server.match(name).hasMatch())
        return false;
    // Whatever is left names a file here, a plain file name (shop.fdb) included: it lies in the working folder. An
    // alias of a server's databases.conf is reached as host:alias.
    return true;
}

// createFile runs the built-in schema and writes the version row. createFileFrom runs the given
// statements without one.
void Database::createFile(const DatabaseSettings& settings, const CreationHook& hook)
{
    build(settings, Schema::statements(), true, hook);
}

void Database::createFileFrom(const DatabaseSettings& settings, const QStringList& statements)
{
    build(settings, statements, false, {});
}

void Database::build(
    const DatabaseSettings& settings, const QStringList& statements, bool versionRow, const CreationHook& hook)
{
    const auto reached = [&hook](const QString& stage) {
        if (hook)
            hook(stage);
    };
    // Only a local file is checked for an existing name, built under a creation path and renamed
    // at the end. A server path is created under its own name.
    const bool local = isLocal(settings.path);
    QString target = settings.path;
    if (local) {
        const QFileInfo info(settings.path);
        if (info.exists())
            throw DbError(QStringLiteral("El archivo de base de datos ya existe: %1").arg(settings.path));
        QDir().mkpath(info.absolutePath());
        // What an interrupted creation left behind is never used: it is made again from the start.
        target = creationPath(info.absoluteFilePath());
        if (QFileInfo::exists(target) && !QFile::remove(target))
            throw DbError(QStringLiteral("No se pudo quitar el archivo incompleto %1 de una creación anterior. "
                                         "Bórrelo y vuelva a iniciar el programa.")
                              .arg(target));
    }
    try {
        {
            // Built with forced writes off: each statement would otherwise wait for the disk.
            Dpb dpb = connectionDpb(settings);
            // Page size 16384, dialect 3 and UTF8 as the file's default character set.
            dpb.number(isc_dpb_page_size, 16384);
            dpb.number(isc_dpb_sql_dialect, 3);
            dpb.text(isc_dpb_set_db_charset, QByteArrayLiteral("UTF8"));
            dpb.number(isc_dpb_force_write, 0);
            CApiAttachment db(target);
            db.create(dpb);
            reached(QStringLiteral("archivo"));
            db.begin();
            // All statements share one transaction. The hook receives each statement's 1-based
            // number after it runs.
            for (int i = 0; i < statements.size(); ++i) {
                db.execute(statements.at(i));
                reached(QStringLiteral("sentencia %1").arg(i + 1));
            }
            db.commit();
            reached(QStringLiteral("esquema"));
            if (versionRow) {
                // The version row goes last: a file that holds it is complete.
                db.begin();
                // The version row stores the schema version and the schema's fingerprint as a
                // quoted literal.
                db.execute(QStringLiteral("INSERT INTO %1 (VERSION, HUELLA, FECHA) VALUES (%2, %3, CURRENT_TIMESTAMP)")
                               .arg(QLatin1String(Schema::kVersionTable))
                               .arg(Schema::kVersion)
                               .arg(quotedLiteral(Schema::fingerprint())));
                db.commit();
                reached(QStringLiteral("version"));
            }
        }
        {
            // Forced writes on for the life of the file.
            Dpb dpb = connectionDpb(settings);
            // A separate attachment only switches forced writes on. Its destructor detaches at the
            // end of the block.
            dpb.number(isc_dpb_force_write, 1);
            CApiAttachment db(target);
            db.attach(dpb);
        }
        reached(QStringLiteral("escrituras"));
        if (local) {
            // The file is flushed before the rename and the folder after it, so the new name lasts
            // across a crash.
            syncToDisk(target);
            if (!QFile::rename(target, settings.path))
                throw DbError(QStringLiteral("No se pudo dar el nombre %1 a la base de datos creada. Revise los "
                                             "permisos de la carpeta.")
                                  .arg(settings.path));
            syncToDisk(QFileInfo(settings.path).absolutePath());
        }
    } catch (const DbError& e) {
        // Only a DbError is caught. It removes the local creation file, a file under its final
        // name if the rename failed included, and is thrown again with the target path, keeping
        // its detail and kind.
        if (local)
            QFile::remove(target);
        throw DbError(QStringLiteral("No se pudo crear la base de datos %1. %2").arg(settings.path, e.text()),
            e.detail(), e.kind());
    }
}
