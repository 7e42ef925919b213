// Two terminals saving contracts at the same moment against one Firebird server. The test starts the
// packaged server binary itself, with its own configuration, port, lock folder and security database in a
// temporary folder; the system's service is never used.
#include "db/Database.h"
#include "db/Query.h"
#include "support/SkipOrFail.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Each of the two terminals saves this many contracts; the checks at the end expect twice as many
// rows, numbered 1 to 80.
constexpr int kContractsPerTerminal = 40;
// Limit for each separate wait on a child process, four minutes. A timed-out terminal fails its
// test, and runCli reports exit code -1.
constexpr int kChildTimeoutMs = 240000;
// This user is created in the private security database by initTestCase, and the test's own
// connections sign in with it.
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("quillbeck");

// Looks in the two usual install folders before PATH. An empty result makes initTestCase skip or
// fail.
QString findServer()
{
    const QStringList dirs { QStringLiteral("/usr/sbin"), QStringLiteral("/opt/firebird/bin") };
    QString found = QStandardPaths::findExecutable(QStringLiteral("firebird"), dirs);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("firebird"));
    return found;
}

// Tries the name isql-fb before plain isql, each only in /usr/bin and /opt/firebird/bin. The first
// match wins, and an empty string means neither was found.
QString findIsql()
{
    for (const QString& name : { QStringLiteral("isql-fb"), QStringLiteral("isql") }) {
        const QString found
            = QStandardPaths::findExecutable(name, { QStringLiteral("/usr/bin"), QStringLiteral("/opt/firebird/bin") });
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The folder that holds the engine's plugins, messages and character sets.
QString findFirebirdHome()
{
    // The candidates are /opt/firebird plus /usr/lib/<each subfolder>/firebird/3.0, for example
    // /usr/lib/x86_64-linux-gnu/firebird/3.0.
    QStringList candidates { QStringLiteral("/opt/firebird") };
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch + QStringLiteral("/firebird/3.0"));
    for (const QString& dir : candidates) {
        // A folder counts as a home only if it holds the engine plugin. Candidates are tried in
        // order, so /opt/firebird is preferred.
        if (QFileInfo::exists(dir + QStringLiteral("/plugins/libEngine12.so")))
            return dir;
    }
    return {};
}

// Binding to port 0 lets the system pick a free loopback port. The probe closes when it goes out
// of scope, leaving the number for the server; 0 means listening failed.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// True only when the file opened, with any old content truncated, and every byte was written.
// Empty text gives true and an empty file.
bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// An empty operation or empty fields are left out of the step object, so such a step names only a
// window and page.
QJsonObject windowStep(
    const QString& window, const QString& page, const QString& operation, const QJsonObject& fields = {})
{
    QJsonObject s { { QStringLiteral("window"), window }, { QStringLiteral("page"), page } };
    if (!operation.isEmpty())
        s.insert(QStringLiteral("operation"), operation);
    if (!fields.isEmpty())
        s.insert(QStringLiteral("fields"), fields);
    return s;
}

// A step on the main window, Tfmenu.
QJsonObject step(const QString& page, const QString& operation, const QJsonObject& fields = {})
{
    return windowStep(QStringLiteral("Tfmenu"), page, operation, fields);
}

// A step of the user browser on the row of one identity.
QJsonObject browserStep(const QString& cedula, const QString& operation, const QJsonObject& fields = {})
{
    // The select entry makes the step act on the Usuarios row whose CEDULA equals the given
    // identity.
    QJsonObject s = windowStep(QStringLiteral("Tfconsulta"), QStringLiteral("Empleados"), operation, fields);
    s.insert(QStringLiteral("select"),
        QJsonObject { { QStringLiteral("list"), QStringLiteral("Usuarios") },
            { QStringLiteral("where"), QJsonObject { { QStringLiteral("CEDULA"), cedula } } } });
    return s;
}

// Every change of a user row takes two seconds on the terminals' connections (not on the test's own, which sets
// RAPIDO): two terminals started together are then both inside their change at the same moment, every time.
const QString kSlowUserWrites
    = QStringLiteral("CREATE OR ALTER TRIGGER PRUEBA_USUARIO_LENTO FOR USUARIO BEFORE INSERT OR UPDATE OR DELETE AS "
                     "DECLARE T0 TIMESTAMP; "
                     "BEGIN "
                     "  IF (RDB$GET_CONTEXT('USER_SESSION', 'RAPIDO') IS NULL) THEN "
                     "  BEGIN "
                     "    T0 = CAST('NOW' AS TIMESTAMP); "
                     "    WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 2000) DO T0 = T0; "
                     "  END "
                     "END");

// Wraps the steps as {"steps":[...]} in compact JSON, the content of every script file handed to
// the tool's run command.
QByteArray script(const QJsonArray& steps)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("steps"), steps } }).toJson(QJsonDocument::Compact);
}

} // namespace

// One private server serves every test function. initTestCase starts it and creates the database,
// and cleanupTestCase stops it.
class TestTwoTerminals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void twoTerminalsSavingContractsAtOnceSaveEveryOne();
    void firstAdministratorIsCreatedOnce();
    void lastAdministratorStays_data();
    void lastAdministratorStays();

private:
    // Every child process gets the system environment with FIREBIRD pointing at the temporary
    // root. That way isql, the server and the tool all read the same firebird.conf, lock and tmp
    // folders, and the empty valmora.ini.
    QProcessEnvironment environment() const;
    // Runs the command-line tool to the end; its standard output.
    QByteArray runCli(const QStringList& arguments, int* exitCode);
    // Returns an already started process with no parent, and does not wait for it to start. The
    // caller owns it and wraps it in a unique_ptr.
    QProcess* startCli(const QStringList& arguments);
    // Runs one script per terminal, all at once, signed in as the given user (none: nobody); each terminal's
    // step results. Anything a terminal writes to its error stream fails the test.
    QList<QList<QJsonObject>> runTerminals(const QList<QPair<QString, QJsonArray>>& scripts);
    // The test's own connection, spared by the slow trigger; the users table emptied and given these
    // administrators (identity, user name).
    Database& resetUsers(const QList<QPair<QString, QString>>& admins);
    // Returns the first column of the first row, or -1 when there is no row. It runs on m_check,
    // so resetUsers must have run first.
    int count(const QString& sql);

    // Opened lazily by resetUsers and kept for the later user tests. Its session has the RAPIDO
    // context set.
    std::unique_ptr<Database> m_check;

    // Root for the server's files, the databases and every script. It is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    // Connection string in the host/port:path form, set once by initTestCase.
    QString m_database;
};

QProcessEnvironment TestTwoTerminals::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_dir.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_dir.filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_dir.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("VALMORA_CONFIG"), m_dir.filePath(QStringLiteral("valmora.ini")));
    return env;
}

void TestTwoTerminals::initTestCase()
{
    // Every server file below lives in this folder, so it must exist.
    QVERIFY(m_dir.isValid());
    const QString server = findServer();
    const QString isql = findIsql();
    const QString home = findFirebirdHome();
    // All three are needed: the server binary, isql to build the security database, and the home
    // holding the engine files.
    if (server.isEmpty() || isql.isEmpty() || home.isEmpty())
        VALMORA_SKIP_OR_FAIL("No hay servidor Firebird 3 instalado (firebird3.0-server, firebird3.0-utils).");
    const int port = freePort();
    QVERIFY(port > 0);

    // The server's own root: the engine's files linked in, a configuration and a security database of its own.
    const QDir root(m_dir.path());
    // Symbolic links make the engine's plugins, character sets and messages visible under the
    // private root that FIREBIRD names. A link fails if the entry already exists.
    for (const char* entry : { "plugins", "intl", "firebird.msg", "plugins.conf" })
        QVERIFY(QFile::link(home + QLatin1Char('/') + QLatin1String(entry), root.filePath(QLatin1String(entry))));
    QVERIFY(root.mkpath(QStringLiteral("lock")));
    QVERIFY(root.mkpath(QStringLiteral("tmp")));
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("firebird.conf")),
        QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                       "SecurityDatabase = %2\nAuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\n")
            .arg(port)
            .arg(security)
            .toUtf8()));
    // Maps the alias security.db to the same private file.
    QVERIFY(writeFile(
        root.filePath(QStringLiteral("databases.conf")), QStringLiteral("security.db = %1\n").arg(security).toUtf8()));
    // Empty settings file for the command-line tool, found through VALMORA_CONFIG.
    QVERIFY(writeFile(root.filePath(QStringLiteral("valmora.ini")), QByteArray()));

    QFile securitySql(QStringLiteral("/usr/share/firebird/3.0/security.sql"));
    // The isql script creates the file, adds the distribution's security schema when that script
    // is readable, then creates the user with this password. Without the schema file only CREATE
    // DATABASE and CREATE USER remain.
    QByteArray setup = QStringLiteral("CREATE DATABASE '%1';\n").arg(security).toUtf8();
    if (securitySql.open(QIODevice::ReadOnly))
        setup += securitySql.readAll();
    setup += QStringLiteral("\nCOMMIT;\nCREATE USER %1 PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                 .arg(kUser, kPassword)
                 .toUtf8();
    QVERIFY(writeFile(root.filePath(QStringLiteral("security.sql")), setup));
    // Runs before the server starts and opens the security file by path. Merged channels put
    // isql's errors into the message shown on failure.
    QProcess makeSecurity;
    makeSecurity.setProcessEnvironment(environment());
    makeSecurity.setProcessChannelMode(QProcess::MergedChannels);
    makeSecurity.start(isql,
        { QStringLiteral("-q"), QStringLiteral("-user"), kUser, QStringLiteral("-i"),
            root.filePath(QStringLiteral("security.sql")) });
    // Success is judged by the security file existing, not by isql's exit code.
    if (!makeSecurity.waitForFinished(60000) || !QFileInfo::exists(security))
        VALMORA_SKIP_OR_FAIL(qPrintable(QStringLiteral("No se pudo crear la base de seguridad del servidor: ")
            + QString::fromUtf8(makeSecurity.readAll())));

    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment());
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // The server starts with no arguments; its port and security setup come from the environment
    // and firebird.conf.
    m_server->start(server, {});
    if (!m_server->waitForStarted(10000))
        VALMORA_SKIP_OR_FAIL(qPrintable(QStringLiteral("El servidor Firebird no arranca: ") + m_server->errorString()));
    bool listening = false;
    // Up to 100 connect attempts, each waiting up to 100 ms, with a further 100 ms pause after
    // each failure: about 20 s at most. The loop stops early once the server process has exited.
    for (int i = 0; i < 100 && !listening; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        listening = probe.waitForConnected(100);
        if (!listening) {
            if (m_server->state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
    }
    if (!listening)
        VALMORA_SKIP_OR_FAIL(
            qPrintable(QStringLiteral("El servidor Firebird no escucha: ") + QString::fromUtf8(m_server->readAll())));

    // The form the settings give for a server on another port: host/port:path.
    m_database = QStringLiteral("localhost/%1:%2").arg(port).arg(root.filePath(QStringLiteral("VA.FDB")));
    // Database must treat this form as remote, so the connection goes through the server's port.
    QVERIFY(!Database::isLocal(m_database));
    int exitCode = -1;
    // create-db makes the application database; its output is shown if the exit code is not 0.
    const QByteArray created = runCli({ QStringLiteral("create-db"), m_database }, &exitCode);
    QVERIFY2(exitCode == 0, created.constData());

    // One client and one category, saved before the terminals start.
    const QJsonArray prepare {
        step(QStringLiteral("Cliente"), QStringLiteral("Nuevo Cliente"),
            { { QStringLiteral("Identificacion"), QStringLiteral("0012345678") },
                { QStringLiteral("Cliente"), QStringLiteral("María Peña") },
                { QStringLiteral("Sexo"), QStringLiteral("F") } }),
        [] {
            // The NUEVA CATEGORIA step answers its one prompt with the category name.
            QJsonObject s = step(QStringLiteral("Oro"), QStringLiteral("NUEVA CATEGORIA"));
            s.insert(QStringLiteral("prompts"), QJsonArray { QStringLiteral("Anillos") });
            return s;
        }(),
    };
    const QString prepareScript = root.filePath(QStringLiteral("prepare.json"));
    QVERIFY(writeFile(prepareScript, script(prepare)));
    // The prepared client and category are what both terminals later select, so this must finish
    // before any terminal starts.
    const QByteArray prepared = runCli({ QStringLiteral("run"), QStringLiteral("--db"), m_database,
                                           QStringLiteral("--today"), QStringLiteral("2026-12-13"), prepareScript },
        &exitCode);
    QVERIFY2(exitCode == 0, prepared.constData());
}

void TestTwoTerminals::cleanupTestCase()
{
    // The check connection is closed before its server goes away.
    m_check.reset();
    if (m_server) {
        // Asks politely first, and kills only if the server is still running after 10 s.
        m_server->terminate();
        if (!m_server->waitForFinished(10000))
            m_server->kill();
        m_server->waitForFinished(5000);
    }
}

QByteArray TestTwoTerminals::runCli(const QStringList& arguments, int* exitCode)
{
    // On timeout the process is killed and the exit code set to -1. A crash also gives -1 through
    // the exitStatus check.
    std::unique_ptr<QProcess> process(startCli(arguments));
    if (!process->waitForFinished(kChildTimeoutMs)) {
        process->kill();
        process->waitForFinished(5000);
        *exitCode = -1;
    } else {
        *exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    // Standard output followed by standard error, concatenated rather than interleaved in time.
    return QByteArray(process->readAllStandardOutput() + process->readAllStandardError());
}

QProcess* TestTwoTerminals::startCli(const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProcessEnvironment(environment());
    // VALMORA_CLI is a build-time definition giving the tool's path.
    process->start(QStringLiteral(VALMORA_CLI), arguments);
    return process;
}

// Each terminal saves its contracts as fast as the script runs them, both at once. Every contract is
// saved, under a number of its own, and no step meets an error.
void TestTwoTerminals::twoTerminalsSavingContractsAtOnceSaveEveryOne()
{
    // Both terminals are started before either is waited on, so their saves overlap.
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int terminal = 1; terminal <= 2; ++terminal) {
        // Each script opens the operation window once, then selects the prepared client before the
        // contract steps.
        QJsonArray steps {
            // The first showing of the operation window fills the category chooser.
            QJsonObject { { QStringLiteral("window"), QStringLiteral("Tfmenu") },
                { QStringLiteral("operation"), QStringLiteral("firstDisplay") } },
            step(QStringLiteral("Cliente"), {},
                { { QStringLiteral("Identificacion"), QStringLiteral("0012345678") },
                    { QStringLiteral("Cliente"), QStringLiteral("María Peña") } }),
        };
        for (int i = 1; i <= kContractsPerTerminal; ++i) {
            // Descriptions differ per terminal and contract, for example "Anillo 2-17".
            QJsonObject compute = step(QStringLiteral("Oro"), QStringLiteral("Calcular"),
                { { QStringLiteral("Descripcion:"), QStringLiteral("Anillo %1-%2").arg(terminal).arg(i) },
                    { QStringLiteral("Precio/Compra"), QStringLiteral("100.000") } });
            // The select entry picks the ANILLOS row of the Categorias list for the calculation.
            compute.insert(QStringLiteral("select"),
                QJsonObject { { QStringLiteral("list"), QStringLiteral("Categorias") },
                    { QStringLiteral("where"),
                        QJsonObject { { QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS") } } } });
            // Each contract is one Calcular step followed by one Guardar step: 40 pairs per
            // terminal.
            steps << compute << step(QStringLiteral("Oro"), QStringLiteral("Guardar"));
        }
        const QString path = m_dir.filePath(QStringLiteral("terminal%1.json").arg(terminal));
        QVERIFY(writeFile(path, script(steps)));
        terminals.emplace_back(startCli({ QStringLiteral("run"), QStringLiteral("--db"), m_database,
            QStringLiteral("--today"), QStringLiteral("2026-12-13"), path }));
    }

    // Waited in order. The second terminal keeps running while the first is awaited, so its
    // timeout counts from its own wait.
    for (auto& terminal : terminals) {
        QVERIFY(terminal->waitForFinished(kChildTimeoutMs));
        const QByteArray output = terminal->readAllStandardOutput();
        // Qt's note about a missing runtime folder is the environment's, not a failure of the save.
        QByteArray failures;
        // Any standard-error line other than a QStandardPaths note counts as a failure.
        for (const QByteArray& line : terminal->readAllStandardError().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith("QStandardPaths:"))
                failures += line + '\n';
        }
        int saves = 0;
        for (const QByteArray& line : output.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            // Each output line is one step's JSON result. A line is clean only when its error key
            // is present and null: a missing key or a line that is not JSON yields an undefined
            // value, which isNull() rejects.
            const QJsonObject result = QJsonDocument::fromJson(line).object();
            if (!result.value(QStringLiteral("error")).isNull())
                failures += line + '\n';
            else if (result.value(QStringLiteral("operation")).toString() == QLatin1String("Guardar"))
                ++saves;
        }
        QVERIFY2(failures.isEmpty(), failures.constData());
        QVERIFY(terminal->exitStatus() == QProcess::NormalExit && terminal->exitCode() == 0);
        QCOMPARE(saves, kContractsPerTerminal);
    }

    // A separate connection made just for reading the counts.
    Database db(DatabaseSettings { m_database, kUser, kPassword }, QStringLiteral("two-terminals-check"));
    db.open();
    Query counts(
        db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT REGISTRO), MIN(REGISTRO), MAX(REGISTRO) FROM RETROVENTA"));
    counts.exec();
    QVERIFY(counts.next());
    // all = 2 × 40 = 80.
    const int all = 2 * kContractsPerTerminal;
    // Equal total and distinct counts mean no two contracts share a REGISTRO number.
    QCOMPARE(counts.value(0).toInt(), all);
    QCOMPARE(counts.value(1).toInt(), all);
    // A save rolled back by a collision gives its number back: the numbers run 1 to 80 with no gap.
    QCOMPARE(counts.value(2).toInt(), 1);
    QCOMPARE(counts.value(3).toInt(), all);
    // Each contract is expected to leave three BALANCE rows with N = 0 sharing one REFERENCIA: 240
    // rows with 80 distinct references.
    Query postings(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT REFERENCIA) FROM BALANCE WHERE N = 0"));
    postings.exec();
    QVERIFY(postings.next());
    QCOMPARE(postings.value(0).toInt(), 3 * all);
    QCOMPARE(postings.value(1).toInt(), all);
}

QList<QList<QJsonObject>> TestTwoTerminals::runTerminals(const QList<QPair<QString, QJsonArray>>& scripts)
{
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int terminal = 0; terminal < scripts.size(); ++terminal) {
        // Files usuarios0.json, usuarios1.json and so on are overwritten on each call, so the data
        // rows do not mix.
        const QString path = m_dir.filePath(QStringLiteral("usuarios%1.json").arg(terminal));
        // An empty result makes the callers' size comparison fail.
        if (!writeFile(path, script(scripts.at(terminal).second)))
            return {};
        QStringList arguments { QStringLiteral("run"), QStringLiteral("--db"), m_database, QStringLiteral("--today"),
            QStringLiteral("2026-12-13") };
        // An empty user name leaves out --user, so that terminal runs signed in as nobody.
        if (!scripts.at(terminal).first.isEmpty())
            arguments << QStringLiteral("--user") << scripts.at(terminal).first;
        terminals.emplace_back(startCli(arguments << path));
    }
    QList<QList<QJsonObject>> all;
    for (auto& terminal : terminals) {
        // A timed-out terminal gives an empty list and drops every result.
        if (!terminal->waitForFinished(kChildTimeoutMs))
            return {};
        QList<QJsonObject> results;
        // Output lines become step results in order. Standard-error lines are then appended as
        // error objects, which changes the size and trips the error checks of the callers.
        for (const QByteArray& line : terminal->readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                results << QJsonDocument::fromJson(line).object();
        }
        for (const QByteArray& line : terminal->readAllStandardError().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith("QStandardPaths:"))
                results << QJsonObject { { QStringLiteral("error"), QString::fromUtf8(line) } };
        }
        all << results;
    }
    return all;
}

Database& TestTwoTerminals::resetUsers(const QList<QPair<QString, QString>>& admins)
{
    // Only the first call opens m_check. The RAPIDO context is set before the trigger is
    // installed, so this connection's own deletes and inserts never take the two-second delay.
    if (!m_check) {
        m_check = std::make_unique<Database>(
            DatabaseSettings { m_database, kUser, kPassword }, QStringLiteral("two-terminals-users"));
        m_check->open();
        // The RAPIDO context lasts for this connection's session, and m_check is kept open for the
        // later user tests.
        Query(*m_check, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'RAPIDO', '1') FROM RDB$DATABASE"))
            .exec();
        // CREATE OR ALTER makes installing the trigger repeatable on the same database.
        Query::execDirect(*m_check, kSlowUserWrites);
    }
    // Empties the table each time, so every test round starts from exactly the given
    // administrators.
    Query(*m_check, QStringLiteral("DELETE FROM USUARIO")).exec();
    for (const auto& [cedula, usuario] : admins) {
        // Each row gets the role 'admin' and the employee name JEFE.
        Query(*m_check,
            QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) "
                           "VALUES (:cedula, 'JEFE', :usuario, 'x', 'admin')"))
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("usuario"), usuario)
            .exec();
    }
    return *m_check;
}

int TestTwoTerminals::count(const QString& sql)
{
    Query query(*m_check, sql);
    query.exec();
    return query.next() ? query.value(0).toInt() : -1;
}

// Two terminals registering the first administrator of an empty file at the same moment: one is saved, the
// other is refused as a second user would be.
void TestTwoTerminals::firstAdministratorIsCreatedOnce()
{
    // The race is repeated on a freshly emptied table so one lucky ordering cannot pass alone.
    for (int round = 1; round <= 2; ++round) {
        resetUsers({});
        QList<QPair<QString, QJsonArray>> scripts;
        // Neither terminal signs in. Terminal 1 registers identity 101 as jefe1x, and terminal 2
        // registers 102 as jefe2x.
        for (int terminal = 1; terminal <= 2; ++terminal) {
            scripts.append({ QString(),
                QJsonArray { windowStep(QStringLiteral("Tflogin"), QStringLiteral("Registro de Usuario/ Administrador"),
                    QStringLiteral("Crear Registro/Admin"),
                    { { QStringLiteral("Identificacion"), QString::number(100 + terminal) },
                        { QStringLiteral("Nombres y Apellidos"), QStringLiteral("Jefe %1").arg(terminal) },
                        { QStringLiteral("Usuario"), QStringLiteral("jefe%1x").arg(terminal) },
                        { QStringLiteral("Password"), QStringLiteral("secreto1") },
                        { QStringLiteral("Repita/Password"), QStringLiteral("secreto1") } }) } });
        }
        const QList<QList<QJsonObject>> results = runTerminals(scripts);
        QCOMPARE(results.size(), 2);
        QStringList said;
        for (const QList<QJsonObject>& terminal : results) {
            // Each terminal must return exactly one result with a null error.
            QCOMPARE(terminal.size(), 1);
            QVERIFY2(terminal.first().value(QStringLiteral("error")).isNull(),
                qPrintable(terminal.first().value(QStringLiteral("error")).toString()));
            // The first message of each terminal's only step is kept.
            said << terminal.first().value(QStringLiteral("messages")).toArray().first().toString();
        }
        // Sorting removes the dependence on which terminal won: "Datos…" sorts before "Ya
        // existe…".
        said.sort();
        QCOMPARE(said,
            QStringList({ QStringLiteral("Datos insertados correctamente."),
                QStringLiteral("Ya existe un usuario registrado. No se permite más de un usuario.") }));
        // Exactly one user row remains after the race.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO")), 1);
    }
}

void TestTwoTerminals::lastAdministratorStays_data()
{
    // For each terminal, true deletes the other administrator and false demotes them to Vendedor.
    QTest::addColumn<bool>("firstDeletes");
    QTest::addColumn<bool>("secondDeletes");
    QTest::newRow("each deletes the other") << true << true;
    QTest::newRow("each demotes the other") << false << false;
    QTest::newRow("one deletes, one demotes") << true << false;
}

// Two administrators, each on a terminal, removing each other at the same moment: one change is made, the other
// is refused as it would be for the last administrator, and the shop keeps one.
void TestTwoTerminals::lastAdministratorStays()
{
    QFETCH(bool, firstDeletes);
    QFETCH(bool, secondDeletes);
    // Two administrators: identity 1 as jefeuno and identity 2 as jefedos.
    resetUsers(
        { { QStringLiteral("1"), QStringLiteral("jefeuno") }, { QStringLiteral("2"), QStringLiteral("jefedos") } });
    // Builds a two-step script: Activar opens the user browser, then the change targets the
    // other's row. The answer true confirms the question the change asks.
    auto remove = [](const QString& cedula, bool deletes) {
        QJsonObject change = deletes ? browserStep(cedula, QStringLiteral("Navegador/Eliminar"))
                                     : browserStep(cedula, QStringLiteral("Editar"),
                                         { { QStringLiteral("Editar/Columna"), QStringLiteral("ROL") },
                                             { QStringLiteral("Editar/Valor"), QStringLiteral("Vendedor") } });
        change.insert(QStringLiteral("answers"), QJsonArray { true });
        return QJsonArray {
            windowStep(QStringLiteral("Tfconsulta"), QStringLiteral("Empleados"), QStringLiteral("Activar")), change
        };
    };
    // jefeuno acts on identity 2 and jefedos on identity 1, both at once.
    const QList<QList<QJsonObject>> results
        = runTerminals({ { QStringLiteral("jefeuno"), remove(QStringLiteral("2"), firstDeletes) },
            { QStringLiteral("jefedos"), remove(QStringLiteral("1"), secondDeletes) } });
    QCOMPARE(results.size(), 2);
    int refused = 0;
    for (const QList<QJsonObject>& terminal : results) {
        // Each terminal has exactly two results: Activar and the change.
        QCOMPARE(terminal.size(), 2);
        for (const QJsonObject& result : terminal)
            QVERIFY2(result.value(QStringLiteral("error")).isNull(),
                qPrintable(result.value(QStringLiteral("error")).toString()));
        // A refusal shows as messages on the change step, and then the message must match the
        // last-administrator text. An empty array counts as a change that went through.
        const QJsonArray messages = terminal.last().value(QStringLiteral("messages")).toArray();
        if (!messages.isEmpty()) {
            QCOMPARE(messages.first().toString(),
                QStringLiteral("No se puede quitar el último administrador: registre otro usuario con rol admin antes "
                               "de hacerlo."));
            ++refused;
        }
    }
    // Exactly one terminal was refused, and exactly one administrator is left.
    QCOMPARE(refused, 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ROL = 'admin'")), 1);
}

QTEST_GUILESS_MAIN(TestTwoTerminals)
#include "TestTwoTerminals.moc"
