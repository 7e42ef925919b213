// valmora-cli upload, run as support staff run it, against the local stand-in.
#include "support/CloudStandIn.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// The key, password and token set here are later searched for in the tool's stdout and stderr, and
// no test lets them appear there; the email is not checked.
const QString kKey = QStringLiteral("clave-api-secreta");
const QString kEmail = QStringLiteral("sync@valmora.test");
const QString kPassword = QStringLiteral("contraseña-secreta");
const QString kToken = QStringLiteral("token+secreto/=");

// Holds one finished run of the tool. A Run built by default keeps exitCode at -1, which is what
// upload returns when the process does not finish in time, so any check on the exit code fails
// instead of passing by accident.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestUploadCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadsWhatChangedAndClearsTheFlags();
    void offlineQueuesTheDayOnceAndTheNextUploadSendsTheQueue_data();
    void offlineQueuesTheDayOnceAndTheNextUploadSendsTheQueue();
    void failures_data();
    void failures();

private:
    static void configure(TestDatabase& test, const CloudStandIn& server);
    static Run upload(TestDatabase& test, const QStringList& extra = {});
};

// Points every cloud URL at this test's CloudStandIn and gives the CA file so the tool accepts the
// server's certificate. It also writes the account the server was set up with. contractsPauseMs is
// written as "0", as the in-process fixture in TestUploadJobs also does. It is called again after
// a round that blanked the API key, to put the key back.
void TestUploadCommand::configure(TestDatabase& test, const CloudStandIn& server)
{
    Settings& settings = test.settings();
    settings.setValue(QStringLiteral("cloud/databaseUrl"), server.baseUrl());
    settings.setValue(QStringLiteral("cloud/signInUrl"), server.signInUrl());
    settings.setValue(QStringLiteral("cloud/probeUrl"), server.probeUrl());
    settings.setValue(QStringLiteral("cloud/caFile"), TestCertificates::get().caFile);
    settings.setValue(QStringLiteral("cloud/apiKey"), kKey);
    settings.setValue(QStringLiteral("cloud/email"), kEmail);
    settings.setValue(QStringLiteral("cloud/password"), kPassword);
    settings.setValue(QStringLiteral("cloud/contractsPauseMs"), QStringLiteral("0"));
}

// Runs the real executable with the settings file passed through VALMORA_CONFIG and a fixed
// --today, so which rows count as the day's does not depend on the clock. The database is left
// closed afterwards: callers must call test.db().open() before querying, as the offline test does.
Run TestUploadCommand::upload(TestDatabase& test, const QStringList& extra)
{
    // The tool opens the file itself.
    test.db().close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALMORA_CONFIG"), test.settings().fileName());
    QProcess cli;
    cli.setProcessEnvironment(env);
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start(QStringLiteral(VALMORA_CLI_PATH),
        QStringList { QStringLiteral("upload"), QStringLiteral("--db"), test.path(), QStringLiteral("--today"),
            QStringLiteral("2026-03-05") }
            + extra);
    // The stand-in answers on this thread: wait with the event loop running.
    if (!finished.wait(120000))
        return {};
    // The tool writes to the settings file itself. Reloading it here keeps later reads and writes
    // in the test from working on values from before the run.
    test.settings() = Settings(test.settings().fileName());
    return { cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
        QString::fromUtf8(cli.readAllStandardError()) };
}

// The cloud starts with contract 99, which the local database does not have. Contract 7 is the
// only one seeded locally, so a correct run must empty the node before sending 7, or 99 would
// survive.
void TestUploadCommand::uploadsWhatChangedAndClearsTheFlags()
{
    TestDatabase test(QDate(2026, 3, 5));
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    server.setData(QJsonDocument::fromJson("{\"retroventa\":{\"99\":{\"capital\":1}}}").object());
    configure(test, server);
    seedClient(test.db(), QStringLiteral("123"), QStringLiteral("Ana"));
    execSql(test.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, CAPITAL) VALUES (7, '123', 5000)"));
    execSql(test.db(),
        QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (1, '2026-03-05', 'Ana', 100)"));
    // A contract was removed in an earlier run that ended offline (an earlier version kept that in the settings).
    test.settings().setValue(QStringLiteral("cloud/resendContracts"), QStringLiteral("1"));
    test.settings().setValue(QStringLiteral("cloud/emptyContractsNode"), QStringLiteral("1"));

    const Run run = upload(test);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // The node was emptied before the contracts went again: the removed contract is gone.
    QCOMPARE(server.requests().at(2).method, QByteArray("DELETE")); // after the probe and the sign-in
    QCOMPARE(server.data().value(QStringLiteral("retroventa")).toObject().keys(), QStringList { QStringLiteral("7") });
    QCOMPARE(server.data().value(QStringLiteral("abonos")).toObject().keys(), QStringList { QStringLiteral("1") });
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11); // the pending queue, the deletion and nine jobs
    // No PENDIENTESUBIDA rows were seeded, so the queue line reports nothing sent and nothing
    // kept.
    QCOMPARE(lines.at(0), QStringLiteral("{\"kept\":0,\"queue\":\"PENDIENTESUBIDA\",\"sent\":0}"));
    QVERIFY2(
        lines.at(2).contains(QStringLiteral("\"message\":\"Subida completa: 1 registros.\"")), qPrintable(lines.at(2)));
    for (const QString& secret : { kKey, kPassword, kToken })
        QVERIFY(!run.out.contains(secret) && !run.err.contains(secret));
    // After a successful run the flags are read back from valmora-estado.ini in the test
    // directory, not from the settings file the tool was given.
    const QSettings state(test.dir() + QStringLiteral("/valmora-estado.ini"), QSettings::IniFormat);
    QCOMPARE(state.value(QStringLiteral("cloud/resendContracts")).toString(), QStringLiteral("0"));
    QCOMPARE(state.value(QStringLiteral("cloud/emptyContractsNode")).toString(), QStringLiteral("0"));

    // Nothing changed since: the contracts are not sent again, the rest is, and the cloud stays the same.
    const QJsonObject before = server.data();
    // This drops the first run's requests, so the loop below sees only the second run's.
    server.clearRequests();
    const Run again = upload(test);
    QCOMPARE(again.exitCode, 0);
    // An unchanged cloud shows that resending the other records only overwrites them by key. The
    // loop below shows that the cleared flags keep the contracts job from sending anything.
    QCOMPARE(server.data(), before);
    for (const CloudStandIn::Request& request : server.requests())
        QVERIFY(!request.path.startsWith(QLatin1String("/retroventa")));
}

// Both rows make the cloud unusable in different ways. The 503 answer on "/" stands for an
// unreachable server, and a blank API key stands for a cloud with no setup. Each must give its own
// message, and both use the same queueing path.
void TestUploadCommand::offlineQueuesTheDayOnceAndTheNextUploadSendsTheQueue_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("says");
    QTest::newRow("offline") << "offline"
                             << "No hay conexión con la nube";
    QTest::newRow("no cloud configured") << "unconfigured"
                                         << "La nube no está configurada";
}

void TestUploadCommand::offlineQueuesTheDayOnceAndTheNextUploadSendsTheQueue()
{
    QFETCH(QString, why);
    QFETCH(QString, says);
    TestDatabase test(QDate(2026, 3, 5));
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    configure(test, server);
    execSql(test.db(),
        QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (1, '2026-03-05', 'Ana', 100)"));
    if (why == QLatin1String("offline"))
        server.addFailure({ QStringLiteral("/"), 0, 503, 0, false });
    else
        test.settings().setValue(QStringLiteral("cloud/apiKey"), QString());

    // Twice without the cloud: the day's payment waits in the queue once.
    for (int round = 0; round < 2; ++round) {
        const Run run = upload(test);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Los pagos del día quedaron en la cola")), qPrintable(run.err));
        QCOMPARE(run.out.trimmed(), QStringLiteral("{\"node\":\"ABONOS\",\"queued\":1}"));
    }
    // Reopened because upload closed the connection before starting the tool.
    test.db().open();
    QCOMPARE(countRows(test.db(), QStringLiteral("PENDIENTESUBIDA")), 1);
    QVERIFY(server.requests("PUT").isEmpty());

    // Back online: the queue goes first, under its own node, and is emptied.
    server.clearFailures();
    // Restores the API key blanked for the "no cloud configured" row. For the "offline" row it
    // only rewrites the same values.
    configure(test, server);
    const Run run = upload(test);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.startsWith(QStringLiteral("{\"kept\":0,\"queue\":\"PENDIENTESUBIDA\",\"sent\":1}")),
        qPrintable(run.out));
    // The queued row lands under the upper-case "ABONOS" node. A direct upload of payments writes
    // to "abonos", as the first test checks.
    QCOMPARE(server.data().value(QStringLiteral("ABONOS")).toObject().keys(), QStringList { QStringLiteral("1") });
    test.db().open();
    QCOMPARE(countRows(test.db(), QStringLiteral("PENDIENTESUBIDA")), 0);
}

// The exit code tells the cases apart: 1 when the run cannot reach or sign in to the cloud, 3 when
// the cloud is reached but a job fails.
void TestUploadCommand::failures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("offline") << "offline" << 1 << "No hay conexión con la nube";
    QTest::newRow("wrong password") << "password" << 1 << "Error al subir datos: No se pudo iniciar sesión";
    QTest::newRow("a job fails") << "job" << 3 << "Error subiendo abono: ";
}

void TestUploadCommand::failures()
{
    QFETCH(QString, what);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    TestDatabase test(QDate(2026, 3, 5));
    CloudStandIn server;
    // The server's account gets a different password from the one configure writes, so sign-in is
    // refused.
    server.setAccount(kKey, kEmail, what == QLatin1String("password") ? QStringLiteral("otra") : kPassword, kToken);
    configure(test, server);
    execSql(test.db(),
        QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (1, '2026-03-05', 'Ana', 100)"));
    if (what == QLatin1String("offline"))
        server.addFailure({ QStringLiteral("/"), 0, 503, 0, false });
    if (what == QLatin1String("job"))
        server.addFailure({ QStringLiteral("/abonos/1.json"), 0, 500, 0, false });

    const Run run = upload(test);
    QCOMPARE(run.exitCode, exitCode);
    // Joined because the message may come on either stream.
    const QString output = run.out + run.err;
    QVERIFY2(output.contains(says), qPrintable(output));
    // The secrets must stay out of the output on error paths too, where request details are most
    // likely to be reported.
    for (const QString& secret : { kKey, kPassword, kToken })
        QVERIFY(!run.out.contains(secret) && !run.err.contains(secret));
}

QTEST_GUILESS_MAIN(TestUploadCommand)
#include "TestUploadCommand.moc"
