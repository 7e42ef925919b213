#include "app/ExitSequence.h"

#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "db/Query.h"
#include "support/CloudStandIn.h"
#include "support/TestDatabase.h"
#include "sync/Backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kToken = QStringLiteral("token-de-salida");
// Exact texts compared with what the interaction recorded, so any wording change in the exit
// sequence must be matched here.
const QString kQuestion = QStringLiteral("¿Está seguro de que desea salir de la aplicación?");
const QString kOffline = QStringLiteral("No hay conexión. Se guardó la información para subir luego.");
const QString kAllSent = QStringLiteral("Todos los datos se subieron correctamente.");

// A shop with its database, its cloud stand-in and a folder standing for the USB drive.
struct Shop
{
    // The database, settings and clock live in TestDatabase and outlive each Core made by start(),
    // which is how a restart sees the data and state of the previous run.
    TestDatabase test;
    QTemporaryDir drive;
    CloudStandIn server;
    std::unique_ptr<Core> core;

    Shop()
    {
        server.setAccount(
            QStringLiteral("clave"), QStringLiteral("sync@valmora.test"), QStringLiteral("secreta"), kToken);
        start();
    }

    // The program starts (again), on the same files.
    void start()
    {
        // The old Core is destroyed before the new one is built and opens the same database.
        core.reset();
        core = std::make_unique<Core>(test.settings(), test.clock());
        core->openDatabase();
        // Each new Core has its own exit sequence, so the drive and cloud settings must be set
        // again on every start.
        exit().setDrives(std::make_unique<FixedRemovableDrive>(drive.path()));
        online(true);
    }

    ExitSequence& exit() { return core->exitSequence(); }
    // The program's own state, kept beside the settings file.
    QString state(const QString& key)
    {
        // A fresh QSettings per call reads the file as the program last wrote it, e.g. "1" or "0"
        // for the contracts flag.
        return QSettings(test.dir() + QStringLiteral("/valmora-estado.ini"), QSettings::IniFormat)
            .value(key)
            .toString();
    }
    Database& db() { return core->database(); }

    // With reachable false the account stays valid but the probe targets a closed port, so only
    // the reachability check fails; the 400 ms probe timeout keeps that quick and contractsPauseMs
    // 0 removes waiting.
    void online(bool reachable, int timeoutMs = 1500)
    {
        CloudConfig config;
        config.databaseUrl = server.baseUrl();
        config.signInUrl = server.signInUrl();
        config.apiKey = QStringLiteral("clave");
        config.email = QStringLiteral("sync@valmora.test");
        config.password = QStringLiteral("secreta");
        config.probeUrl
            = reachable ? server.probeUrl() : QStringLiteral("https://127.0.0.1:%1/").arg(CloudStandIn::closedPort());
        config.caFile = TestCertificates::get().caFile;
        config.timeoutMs = timeoutMs;
        config.probeTimeoutMs = 400;
        config.contractsTimeoutMs = timeoutMs;
        config.contractsPauseMs = 0;
        exit().setCloudConfig(config);
    }

    // Inserts one ABONOS row with bound values; only rows dated on the session day are expected in
    // the queue, as the first test shows.
    void payment(int id, const QDate& day, const QString& name, int abono, int capital, int reg)
    {
        Query(db(),
            QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO, CAPITAL, REG) VALUES (:ID, :F, :N, :A, "
                           ":C, :R)"))
            .bind(QStringLiteral(":ID"), id)
            .bind(QStringLiteral(":F"), day)
            .bind(QStringLiteral(":N"), name)
            .bind(QStringLiteral(":A"), abono)
            .bind(QStringLiteral(":C"), capital)
            .bind(QStringLiteral(":R"), reg)
            .exec();
    }

    // Returns each queued row as "ID|TABLA|IDREGISTRO|FECHA|JSON" in ID order, e.g.
    // "1|ABONOS|7|2026-12-13|{...}", so whole rows compare as strings.
    QStringList queued()
    {
        QStringList rows;
        Query query(
            db(), QStringLiteral("SELECT ID, TABLA, IDREGISTRO, FECHA, DATOSJSONTXT FROM PENDIENTESUBIDA ORDER BY ID"));
        query.exec();
        while (query.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toDate().toString(Qt::ISODate), toText(query.value(4)));
        // Finishing the query releases its result set before the test writes to or re-reads the
        // database.
        query.raw().finish();
        return rows;
    }

    // Waits for the end of an upload that was started.
    bool waitForEnd(QSignalSpy& ends, int ms = 20000) { return ends.size() > 0 || ends.wait(ms); }
};

} // namespace

class TestExitSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offlineQueuesThenTheNextOnlineExitSendsAndDeletes();
    void declinedStaysAfterTheCleanup();
    void closeRequestDuringAnUploadChangesNothing();
    void jobWhoseServerNeverAnswersStillEnds();
    void aRefusedSignInLetsTheOperatorRetryOrLeave_data();
    void aRefusedSignInLetsTheOperatorRetryOrLeave();
    void theRemovedContractsFlagStaysUntilTheCloudDeletes();
    void aCloudWithoutKeyOrPasswordLeavesOffline_data();
    void aCloudWithoutKeyOrPasswordLeavesOffline();
};

void TestExitSequence::offlineQueuesThenTheNextOnlineExitSendsAndDeletes()
{
    Shop shop;
    const QDate today = shop.core->session().date;
    shop.payment(7, today, QStringLiteral("JOSÉ NIÑO"), 150000, 50000, 31);
    shop.payment(8, today, QStringLiteral("ANA"), 20000, 0, 32);
    // Dated the day before, so this payment must not be queued: the expected list holds only IDs 7
    // and 8.
    shop.payment(6, today.addDays(-1), QStringLiteral("AYER"), 1000, 0, 30);
    shop.online(false);
    ScriptedInteraction ui;
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    // Offline, the answer is Close with no question: the backup message comes first, then
    // kOffline.
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::Close));
    // The day is kept on the drive too.
    QCOMPARE(ui.messages().size(), 2);
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Copia de seguridad guardada en: ")));
    QCOMPARE(ui.messages().last(), kOffline);
    QVERIFY(ui.questions().isEmpty());
    // programEnds is emitted after requestClose returns, so the spy has to wait for it.
    QVERIFY(ends.wait(2000));
    QCOMPARE(shop.queued(),
        (QStringList {
            QStringLiteral("1|ABONOS|7|2026-12-13|{\"fecha\":\"2026-12-13\",\"nombre\":\"JOS\\u00c9 NI\\u00d1O\","
                           "\"abono\":150000,\"capital\":50000,\"reg\":31}"),
            QStringLiteral("2|ABONOS|8|2026-12-13|{\"fecha\":\"2026-12-13\",\"nombre\":\"ANA\",\"abono\":20000,"
                           "\"capital\":0,\"reg\":32}"),
        }));

    // A second offline exit the same day queues nothing twice; a payment corrected meanwhile goes as it is now.
    execSql(shop.db(), QStringLiteral("UPDATE ABONOS SET ABONO = 25000 WHERE IDABONO = 8"));
    ScriptedInteraction again;
    QSignalSpy endsAgain(&shop.exit(), &ExitSequence::programEnds);
    QCOMPARE(int(shop.exit().requestClose(again)), int(ExitSequence::Answer::Close));
    QVERIFY(endsAgain.wait(2000));
    // Still two rows with the same IDs: a second exit updates queued rows in place instead of
    // appending, and row 8 now carries the corrected 25000.
    QCOMPARE(shop.queued().size(), 2);
    QVERIFY(shop.queued().first().startsWith(QStringLiteral("1|ABONOS|7|")));
    QVERIFY2(shop.queued().last().startsWith(QStringLiteral("2|ABONOS|8|")), qPrintable(shop.queued().last()));
    QVERIFY(shop.queued().last().contains(QStringLiteral("\"abono\":25000")));

    // The next exit is online: the queue goes first; the row the cloud refuses stays for the time after.
    shop.online(true);
    shop.server.addFailure({ QStringLiteral("/ABONOS/8.json"), 0, 500, 0, false });
    ScriptedInteraction next;
    // Answers yes to the single "are you sure" question asked before the online upload.
    next.queueAnswer(true);
    QSignalSpy started(&shop.exit(), &ExitSequence::uploadStarted);
    QSignalSpy ends2(&shop.exit(), &ExitSequence::programEnds);
    // Online, the answer is CloseAndWait and the upload has already started when requestClose
    // returns.
    QCOMPARE(int(shop.exit().requestClose(next)), int(ExitSequence::Answer::CloseAndWait));
    QCOMPARE(started.size(), 1);
    QVERIFY(shop.waitForEnd(ends2));
    QCOMPARE(next.questions(), QStringList { kQuestion });
    // The closing message is kAllSent even though row 8 was refused.
    QCOMPARE(next.messages().last(), kAllSent);
    const QJsonObject stored = shop.server.data().value(QStringLiteral("ABONOS")).toObject();
    // Only payment 7 reached the cloud; the refused row 8 keeps its queue ID 2 for the next exit.
    QCOMPARE(stored.keys(), QStringList { QStringLiteral("7") });
    QCOMPARE(stored.value(QStringLiteral("7")).toObject().value(QStringLiteral("nombre")).toString(),
        QStringLiteral("JOSÉ NIÑO"));
    QCOMPARE(shop.queued().size(), 1);
    QVERIFY(shop.queued().first().startsWith(QStringLiteral("2|ABONOS|8|")));
    // Every PUT to an ABONOS path must carry a JSON content type.
    for (const CloudStandIn::Request& put : shop.server.requests("PUT")) {
        if (put.path.startsWith(QLatin1String("/ABONOS/")))
            QCOMPARE(put.header("Content-Type"), QByteArray("application/json"));
    }
    // The backup was taken on the drive before the jobs ran.
    QCOMPARE(QDir(shop.drive.filePath(QStringLiteral("CopiaDeSeguridad"))).entryList(QDir::Files).size(), 1);
    QVERIFY(next.messages().first().startsWith(QStringLiteral("Copia de seguridad guardada en: ")));
}

// Declining the question still runs the cleanup first: the paid RETROVENTA row is gone, the answer
// is Stay and no POST reached the server.
void TestExitSequence::declinedStaysAfterTheCleanup()
{
    Shop shop;
    execSql(shop.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (1, 's')"));
    ScriptedInteraction ui;
    ui.queueAnswer(false);
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::Stay));
    QCOMPARE(ui.questions(), QStringList { kQuestion });
    QVERIFY(!shop.exit().uploading());
    QCOMPARE(countRows(shop.db(), QStringLiteral("RETROVENTA")), 0);
    QVERIFY(shop.server.requests("POST").isEmpty());
}

void TestExitSequence::closeRequestDuringAnUploadChangesNothing()
{
    Shop shop;
    execSql(
        shop.db(), QStringLiteral("INSERT INTO GASTO (ID, CONCEPTO, FECHA, VALOR) VALUES (1, 'LUZ', '2026-12-13', 1)"));
    // Keeps this request waiting long enough that the upload is still running when the second
    // close request arrives.
    shop.server.addFailure({ QStringLiteral("/gasto/1.json"), 0, 0, 800, false });
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::CloseAndWait));
    QVERIFY(shop.exit().uploading());
    QVERIFY(shop.exit().pendingUploads() > 0);

    execSql(shop.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (2, 's')"));
    ScriptedInteraction second;
    second.queueAnswer(true);
    // A close request during an upload returns Stay at once, asks and shows nothing, and does not
    // rerun the cleanup, so RETROVENTA row 2 stays.
    QCOMPARE(int(shop.exit().requestClose(second)), int(ExitSequence::Answer::Stay));
    QVERIFY(second.events().isEmpty());
    QCOMPARE(countRows(shop.db(), QStringLiteral("RETROVENTA")), 1);
    QVERIFY(shop.waitForEnd(ends));
    // Only the first request ends the program, exactly once.
    QCOMPARE(ends.size(), 1);
}

void TestExitSequence::jobWhoseServerNeverAnswersStillEnds()
{
    Shop shop;
    // The 500 ms timeout applies to both the request and contracts timeouts, so a server that
    // never answers cannot hold the exit.
    shop.online(true, 500);
    execSql(
        shop.db(), QStringLiteral("INSERT INTO GASTO (ID, CONCEPTO, FECHA, VALOR) VALUES (1, 'LUZ', '2026-12-13', 1)"));
    shop.server.addFailure({ QStringLiteral("/gasto/1.json"), 0, 0, 3600000, false });
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    QSignalSpy hidden(&shop.exit(), &ExitSequence::uploadFinished);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::CloseAndWait));
    QVERIFY(shop.waitForEnd(ends, 15000));
    QVERIFY(clock.elapsed() < 10000);
    // The timed-out job still reports uploadFinished once and leaves no pending uploads.
    QCOMPARE(hidden.size(), 1);
    // The common jobs' failures are quiet: the closing message is the same.
    QCOMPARE(ui.messages().last(), kAllSent);
    QCOMPARE(shop.exit().pendingUploads(), 0);
}

// One row leaves without uploading after the refusal; the other fixes the account and retries.
void TestExitSequence::aRefusedSignInLetsTheOperatorRetryOrLeave_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("Salir sin subir") << true;
    QTest::newRow("Reintentar once the account is right") << false;
}

void TestExitSequence::aRefusedSignInLetsTheOperatorRetryOrLeave()
{
    QFETCH(bool, leave);
    Shop shop;
    shop.payment(7, shop.core->session().date, QStringLiteral("ANA"), 20000, 0, 31);
    shop.server.setAccount(
        QStringLiteral("clave"), QStringLiteral("sync@valmora.test"), QStringLiteral("otra"), kToken);
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    QSignalSpy started(&shop.exit(), &ExitSequence::uploadStarted);
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    // A refused sign-in gives Failed after the one question, keeps the error in failure() and
    // shows no message.
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::Failed));
    QVERIFY(!shop.exit().uploading());
    QVERIFY2(
        shop.exit().failure().startsWith(QStringLiteral("Error al subir datos: ")), qPrintable(shop.exit().failure()));
    QVERIFY(ui.messages().isEmpty());
    // Trying again with the same refusal fails the same way, without asking again.
    QCOMPARE(int(shop.exit().retryUpload(ui)), int(ExitSequence::Answer::Failed));
    QCOMPARE(ui.questions().size(), 1);
    // Sign-in fails before any job starts, so neither uploadStarted nor any PUT happens on either
    // attempt.
    QCOMPARE(started.size(), 0);
    QVERIFY(shop.server.requests("PUT").isEmpty());

    if (leave) {
        // Leaving keeps the payment queued, takes the backup and shows the not-uploaded message.
        shop.exit().leaveWithoutUpload(ui);
        QVERIFY(ends.wait(2000));
        QCOMPARE(shop.queued().size(), 1);
        QCOMPARE(ui.messages().size(), 2);
        QVERIFY(ui.messages().first().startsWith(QStringLiteral("Copia de seguridad guardada en: ")));
        QCOMPARE(ui.messages().last(),
            QStringLiteral("No se subieron los datos. Se guardó la información para subir luego."));
        QVERIFY(shop.server.requests("PUT").isEmpty());
        // Nothing can start again once the operator left.
        QCOMPARE(int(shop.exit().retryUpload(ui)), int(ExitSequence::Answer::Stay));
    } else {
        shop.server.setAccount(
            QStringLiteral("clave"), QStringLiteral("sync@valmora.test"), QStringLiteral("secreta"), kToken);
        // With the accounts matching again, a retry starts the upload without asking again and
        // empties the queue.
        QCOMPARE(int(shop.exit().retryUpload(ui)), int(ExitSequence::Answer::CloseAndWait));
        QVERIFY(shop.waitForEnd(ends));
        QCOMPARE(ui.messages().last(), kAllSent);
        QVERIFY(shop.queued().isEmpty());
    }
}

void TestExitSequence::theRemovedContractsFlagStaysUntilTheCloudDeletes()
{
    Shop shop;
    Session& session = shop.core->session();
    // Sets the session flag swretro1 that asks the exit to delete the contracts node in the cloud.
    session.markContractsRemoved();
    // The refused delete must leave the flag set both in the session and in the state file as "1".
    shop.server.addFailure({ QStringLiteral("/retroventa.json"), 0, 500, 0, false });
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::CloseAndWait));
    QVERIFY(shop.waitForEnd(ends));
    QVERIFY(ui.messages().filter(QStringLiteral("Error al eliminar datos: ")).size() == 1);
    QVERIFY(session.swretro1);
    QCOMPARE(shop.state(QStringLiteral("cloud/emptyContractsNode")), QStringLiteral("1"));

    // The next run's exit deletes the node and only then forgets it.
    shop.server.clearFailures();
    // A restart builds a new Core that reads the flag back from the state file.
    shop.start();
    QVERIFY(shop.core->session().swretro1);
    ScriptedInteraction next;
    next.queueAnswer(true);
    QSignalSpy ends2(&shop.exit(), &ExitSequence::programEnds);
    QCOMPARE(int(shop.exit().requestClose(next)), int(ExitSequence::Answer::CloseAndWait));
    QVERIFY(shop.waitForEnd(ends2));
    QVERIFY(!shop.core->session().swretro1);
    QCOMPARE(shop.state(QStringLiteral("cloud/emptyContractsNode")), QStringLiteral("0"));
    // Two DELETE requests in all: the refused one from the first exit and the one that succeeds
    // now, after which the flag reads "0".
    QCOMPARE(shop.server.requests("DELETE").size(), 2);
}

void TestExitSequence::aCloudWithoutKeyOrPasswordLeavesOffline_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("withPassword");
    QTest::newRow("no API key") << false << true;
    QTest::newRow("no password") << true << false;
    QTest::newRow("neither, as installed") << false << false;
}

void TestExitSequence::aCloudWithoutKeyOrPasswordLeavesOffline()
{
    QFETCH(bool, withKey);
    QFETCH(bool, withPassword);
    Shop shop;
    const QDate today = shop.core->session().date;
    shop.payment(7, today, QStringLiteral("ANA"), 20000, 0, 31);
    // Starts from the working config and blanks the key, the password or both.
    CloudConfig config = shop.exit().cloudConfig();
    if (!withKey)
        config.apiKey.clear();
    if (!withPassword)
        config.password.clear();
    shop.exit().setCloudConfig(config);
    ScriptedInteraction ui;
    QSignalSpy ends(&shop.exit(), &ExitSequence::programEnds);
    // Without a key or password the exit is Close with no question, the backup and the
    // not-configured message, and the payment stays queued.
    QCOMPARE(int(shop.exit().requestClose(ui)), int(ExitSequence::Answer::Close));
    QVERIFY(ui.questions().isEmpty());
    QCOMPARE(ui.messages().size(), 2);
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Copia de seguridad guardada en: ")));
    QCOMPARE(ui.messages().last(),
        QStringLiteral("La nube no está configurada. Se guardó la información para subir luego."));
    QVERIFY(ends.wait(2000));
    QCOMPARE(shop.queued().size(), 1);
    QCOMPARE(QDir(shop.drive.filePath(QStringLiteral("CopiaDeSeguridad"))).entryList(QDir::Files).size(), 1);
    // Nothing was asked of the network.
    QVERIFY(shop.server.requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestExitSequence)
#include "TestExitSequence.moc"
