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

constexpr int kContractsPerTerminal = 40;
constexpr int kChildTimeoutMs = 240000;
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("quillbeck");

QString findServer()
{
    const QStringList dirs { QStringLiteral("/usr/sbin"), QStringLiteral("/opt/firebird/bin") };
    QString found = QStandardPaths::findExecutable(QStringLiteral("firebird"), dirs);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("firebird"));
    return found;
}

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
    QStringList candidates { QStringLiteral("/opt/firebird") };
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch + QStringLiteral("/firebird/3.0"));
    for (const QString& dir : candidates) {
        if (QFileInfo::exists(dir + QStringLiteral("/plugins/libEngine12.so")))
            return dir;
    }
    return {};
}

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QJsonObject step(const QString& page, const QString& operation, const QJsonObject& fields = {})
{
    QJsonObject s { { QStringLiteral("window"), QStringLiteral("Tfmenu") }, { QStringLiteral("page"), page } };
    if (!operation.isEmpty())
        s.insert(QStringLiteral("operation"), operation);
    if (!fields.isEmpty())
        s.insert(QStringLiteral("fields"), fields);
    return s;
}

QByteArray script(const QJsonArray& steps)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("steps"), steps } }).toJson(QJsonDocument::Compact);
}

} // namespace

class TestTwoTerminals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void twoTerminalsSavingContractsAtOnceSaveEveryOne();

private:
    QProcessEnvironment environment() const;
    // Runs the command-line tool to the end; its standard output.
    QByteArray runCli(const QStringList& arguments, int* exitCode);
    QProcess* startCli(const QStringList& arguments);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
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
    QVERIFY(m_dir.isValid());
    const QString server = findServer();
    const QString isql = findIsql();
    const QString home = findFirebirdHome();
    if (server.isEmpty() || isql.isEmpty() || home.isEmpty())
        VALMORA_SKIP_OR_FAIL("No hay servidor Firebird 3 instalado (firebird3.0-server, firebird3.0-utils).");
    const int port = freePort();
    QVERIFY(port > 0);

    // The server's own root: the engine's files linked in, a configuration and a security database of its own.
    const QDir root(m_dir.path());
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
    QVERIFY(writeFile(
        root.filePath(QStringLiteral("databases.conf")), QStringLiteral("security.db = %1\n").arg(security).toUtf8()));
    QVERIFY(writeFile(root.filePath(QStringLiteral("valmora.ini")), QByteArray()));

    QFile securitySql(QStringLiteral("/usr/share/firebird/3.0/security.sql"));
    QByteArray setup = QStringLiteral("CREATE DATABASE '%1';\n").arg(security).toUtf8();
    if (securitySql.open(QIODevice::ReadOnly))
        setup += securitySql.readAll();
    setup += QStringLiteral("\nCOMMIT;\nCREATE USER %1 PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                 .arg(kUser, kPassword)
                 .toUtf8();
    QVERIFY(writeFile(root.filePath(QStringLiteral("security.sql")), setup));
    QProcess makeSecurity;
    makeSecurity.setProcessEnvironment(environment());
    makeSecurity.setProcessChannelMode(QProcess::MergedChannels);
    makeSecurity.start(isql,
        { QStringLiteral("-q"), QStringLiteral("-user"), kUser, QStringLiteral("-i"),
            root.filePath(QStringLiteral("security.sql")) });
    if (!makeSecurity.waitForFinished(60000) || !QFileInfo::exists(security))
        VALMORA_SKIP_OR_FAIL(qPrintable(QStringLiteral("No se pudo crear la base de seguridad del servidor: ")
            + QString::fromUtf8(makeSecurity.readAll())));

    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment());
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->start(server, {});
    if (!m_server->waitForStarted(10000))
        VALMORA_SKIP_OR_FAIL(qPrintable(QStringLiteral("El servidor Firebird no arranca: ") + m_server->errorString()));
    bool listening = false;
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
    QVERIFY(!Database::isLocal(m_database));
    int exitCode = -1;
    const QByteArray created = runCli({ QStringLiteral("create-db"), m_database }, &exitCode);
    QVERIFY2(exitCode == 0, created.constData());

    // One client and one category, saved before the terminals start.
    const QJsonArray prepare {
        step(QStringLiteral("Cliente"), QStringLiteral("Nuevo Cliente"),
            { { QStringLiteral("Identificacion"), QStringLiteral("0012345678") },
                { QStringLiteral("Cliente"), QStringLiteral("María Peña") },
                { QStringLiteral("Sexo"), QStringLiteral("F") } }),
        [] {
            QJsonObject s = step(QStringLiteral("Oro"), QStringLiteral("NUEVA CATEGORIA"));
            s.insert(QStringLiteral("prompts"), QJsonArray { QStringLiteral("Anillos") });
            return s;
        }(),
    };
    const QString prepareScript = root.filePath(QStringLiteral("prepare.json"));
    QVERIFY(writeFile(prepareScript, script(prepare)));
    const QByteArray prepared = runCli({ QStringLiteral("run"), QStringLiteral("--db"), m_database,
                                           QStringLiteral("--today"), QStringLiteral("2026-12-13"), prepareScript },
        &exitCode);
    QVERIFY2(exitCode == 0, prepared.constData());
}

void TestTwoTerminals::cleanupTestCase()
{
    if (m_server) {
        m_server->terminate();
        if (!m_server->waitForFinished(10000))
            m_server->kill();
        m_server->waitForFinished(5000);
    }
}

QByteArray TestTwoTerminals::runCli(const QStringList& arguments, int* exitCode)
{
    std::unique_ptr<QProcess> process(startCli(arguments));
    if (!process->waitForFinished(kChildTimeoutMs)) {
        process->kill();
        process->waitForFinished(5000);
        *exitCode = -1;
    } else {
        *exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    return QByteArray(process->readAllStandardOutput() + process->readAllStandardError());
}

QProcess* TestTwoTerminals::startCli(const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProcessEnvironment(environment());
    process->start(QStringLiteral(VALMORA_CLI), arguments);
    return process;
}

// Each terminal saves its contracts as fast as the script runs them, both at once. Every contract is
// saved, under a number of its own, and no step meets an error.
void TestTwoTerminals::twoTerminalsSavingContractsAtOnceSaveEveryOne()
{
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int terminal = 1; terminal <= 2; ++terminal) {
        QJsonArray steps {
            // The first showing of the operation window fills the category chooser.
            QJsonObject { { QStringLiteral("window"), QStringLiteral("Tfmenu") },
                { QStringLiteral("operation"), QStringLiteral("firstDisplay") } },
            step(QStringLiteral("Cliente"), {},
                { { QStringLiteral("Identificacion"), QStringLiteral("0012345678") },
                    { QStringLiteral("Cliente"), QStringLiteral("María Peña") } }),
        };
        for (int i = 1; i <= kContractsPerTerminal; ++i) {
            QJsonObject compute = step(QStringLiteral("Oro"), QStringLiteral("Calcular"),
                { { QStringLiteral("Descripcion:"), QStringLiteral("Anillo %1-%2").arg(terminal).arg(i) },
                    { QStringLiteral("Precio/Compra"), QStringLiteral("100.000") } });
            compute.insert(QStringLiteral("select"),
                QJsonObject { { QStringLiteral("list"), QStringLiteral("Categorias") },
                    { QStringLiteral("where"),
                        QJsonObject { { QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS") } } } });
            steps << compute << step(QStringLiteral("Oro"), QStringLiteral("Guardar"));
        }
        const QString path = m_dir.filePath(QStringLiteral("terminal%1.json").arg(terminal));
        QVERIFY(writeFile(path, script(steps)));
        terminals.emplace_back(startCli({ QStringLiteral("run"), QStringLiteral("--db"), m_database,
            QStringLiteral("--today"), QStringLiteral("2026-12-13"), path }));
    }

    for (auto& terminal : terminals) {
        QVERIFY(terminal->waitForFinished(kChildTimeoutMs));
        const QByteArray output = terminal->readAllStandardOutput();
        // Qt's note about a missing runtime folder is the environment's, not a failure of the save.
        QByteArray failures;
        for (const QByteArray& line : terminal->readAllStandardError().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith("QStandardPaths:"))
                failures += line + '\n';
        }
        int saves = 0;
        for (const QByteArray& line : output.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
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

    Database db(DatabaseSettings { m_database, kUser, kPassword }, QStringLiteral("two-terminals-check"));
    db.open();
    Query counts(
        db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT REGISTRO), MIN(REGISTRO), MAX(REGISTRO) FROM RETROVENTA"));
    counts.exec();
    QVERIFY(counts.next());
    const int all = 2 * kContractsPerTerminal;
    QCOMPARE(counts.value(0).toInt(), all);
    QCOMPARE(counts.value(1).toInt(), all);
    // A save rolled back by a collision gives its number back: the numbers run 1 to 80 with no gap.
    QCOMPARE(counts.value(2).toInt(), 1);
    QCOMPARE(counts.value(3).toInt(), all);
    Query postings(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT REFERENCIA) FROM BALANCE WHERE N = 0"));
    postings.exec();
    QVERIFY(postings.next());
    QCOMPARE(postings.value(0).toInt(), 3 * all);
    QCOMPARE(postings.value(1).toInt(), all);
}

QTEST_GUILESS_MAIN(TestTwoTerminals)
#include "TestTwoTerminals.moc"
