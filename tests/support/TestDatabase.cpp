/*
 * Gives each test its own database copy in a fresh temporary folder, with a settings file that
 * points at it and a clock fixed at 10:00 of the chosen day. templatePath builds the schema
 * template at most once per program and caches the answer in a static. The constructor copies that
 * template, and db() opens a connection only on first use. execSql and countRows run single
 * statements through Query for fixtures and checks.
 */
#include "support/TestDatabase.h"

#include "db/Query.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ibase.h>
#include <stdexcept>

namespace {

// A function-local static, so the folder is created on first use and removed only at program exit;
// it holds this program's own template and serves as the fallback template folder.
QTemporaryDir& templateDir()
{
    static QTemporaryDir dir;
    return dir;
}

DatabaseSettings settingsFor(const QString& path)
{
    return DatabaseSettings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
}

// Numbers every connection db() opens (test-1, test-2, …), so no two Database objects in one
// program share a connection name.
int g_connections = 0;

// A test's file lives for seconds in a temporary folder: waiting for the disk at every commit buys nothing there,
// and the copies of the template keep the template's setting.
void turnForcedWritesOff(const DatabaseSettings& settings)
{
    // The parameter block is the version byte followed by tag, one-byte length and value items for
    // user and password; the force-write item has length 1 and value 0, which switches forced
    // writes off. Attaching with the block applies the setting to the file, and the handle is then
    // detached at once.
    QByteArray dpb(1, char(isc_dpb_version1));
    const auto text = [&dpb](char tag, const QByteArray& value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    text(isc_dpb_user_name, settings.user.toUtf8());
    text(isc_dpb_password, settings.password.toUtf8());
    dpb.append(char(isc_dpb_force_write));
    dpb.append(char(1));
    dpb.append(char(0));
    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    const QByteArray name = settings.path.toUtf8();
    if (isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()), dpb.constData()))
        throw std::runtime_error("no se pudo abrir la plantilla de prueba");
    isc_detach_database(status, &db);
}

} // namespace

QString TestDatabase::templatePath()
{
    static QString path;
    // A path computed earlier is reused, so the template check, build and copy happen once per
    // program.
    if (!path.isEmpty())
        return path;
    // One template for every test program of a build, named after the schema it was made from: building it takes
    // seconds, copying it a moment. Programs running side by side each build under their own name and the first
    // rename wins.
    QString folder = QString::fromLocal8Bit(qgetenv("VALMORA_TEST_TEMPLATE_DIR"));
#ifdef VALMORA_TEST_TEMPLATE_DIR
    // The environment variable takes precedence, and the compiled-in folder is used only when the
    // variable is unset or empty.
    if (folder.isEmpty())
        folder = QStringLiteral(VALMORA_TEST_TEMPLATE_DIR);
#endif
    // If no folder is configured or the folder cannot be created, the shared name goes into this
    // program's temporary folder, which makes the template per-program.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = templateDir().path();
    // The name carries the schema version and the first 16 characters of its fingerprint, so a
    // schema change produces a new name and a stale template is never picked up.
    const QString shared = QDir(folder).filePath(
        QStringLiteral("template-v%1-%2.fdb").arg(Schema::kVersion).arg(Schema::fingerprint().left(16)));
    if (!QFileInfo::exists(shared)) {
        const QString own = templateDir().filePath(QStringLiteral("template.fdb"));
        Database::createFile(settingsFor(own));
        turnForcedWritesOff(settingsFor(own));
        // The process id makes the staging name unique per program. QFile::copy does not
        // overwrite, so a leftover with the same name is removed first.
        const QString staged = shared + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        QFile::remove(staged);
        if (!QFile::copy(own, staged))
            return path = own;
        // QFile::rename does not replace an existing file: if another program has already
        // published the template, its file stays and this staging copy is deleted.
        if (!QFile::rename(staged, shared))
            QFile::remove(staged);
        // When neither this rename nor another program's produced the shared file, this program
        // uses its own template instead.
        if (!QFileInfo::exists(shared))
            return path = own;
    }
    return path = shared;
}

TestDatabase::TestDatabase(const QDate& today)
    : m_clock(QDateTime(today, QTime(10, 0)))
{
    m_path = m_dir.filePath(QStringLiteral("VA.FDB"));
    if (!QFile::copy(templatePath(), m_path))
        throw std::runtime_error("no se pudo copiar la base de datos de prueba");
    // The copy is made readable and writable by its owner, whatever permissions the template
    // carried.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_settings = std::make_unique<Settings>(m_dir.filePath(QStringLiteral("valmora.ini")));
    // Code that reads the database path from settings finds this test's copy.
    m_settings->setValue(QStringLiteral("database/path"), m_path);
}

// Members are destroyed in reverse order of declaration, so the connection and settings file go
// before m_dir deletes the folder holding them.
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

// `where` is appended verbatim after WHERE; an empty one counts every row. The result is the first
// column of the single row COUNT returns.
int countRows(Database& db, const QString& table, const QString& where)
{
    Query query(db,
        QStringLiteral("SELECT COUNT(*) FROM ") + table
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    query.exec();
    query.next();
    return query.value(0).toInt();
}
