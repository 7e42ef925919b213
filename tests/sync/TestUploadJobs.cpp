/*
 * Tests the upload jobs inside the test process instead of through the command-line tool. Each
 * test seeds a fresh database and reads each job's rows into an UploadBatch with readUploadBatch
 * for a working day. An UploadRun built with a token then sends the batches to a CloudStandIn and
 * emits allFinished, after which results() gives one UploadResult per job. The cases cover each
 * job's exact JSON path and body, the day and month filters, how common jobs and the contracts job
 * handle failures, idempotent reruns, empty tables, and reading before sending. Later tests follow
 * Session's contract flags through attachUploadFlags, noteUploaded and the separate state file.
 */
#include "base/Session.h"
#include "support/CloudStandIn.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"
#include "sync/UploadJobs.h"

#include "db/Query.h"
#include "db/Transaction.h"

#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The token contains '+', '/' and '=', which have special meaning in a query string. The auth
// check in eachJobSendsItsRecord therefore shows the token arrives intact.
const QString kToken = QStringLiteral("t+k/n=");
// The working date of the session: the shop's day, whatever the database server's date is.
const QDate kWorkingDay(2026, 3, 5);

// Each test gets its own database and server, so request lists and cloud data start empty.
struct Fixture
{
    TestDatabase test { kWorkingDay };
    CloudStandIn server;

    Fixture() { server.setAccount(QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("p"), kToken); }

    Database& db() { return test.db(); }

    // The contracts timeout is much shorter than the general one. This lets the delayed answer for
    // contract 7 in contractsJobGoesOnAndReportsOnce count as a timeout without slowing the suite.
    CloudConfig config() const
    {
        CloudConfig config;
        config.databaseUrl = server.baseUrl();
        config.signInUrl = server.signInUrl();
        config.probeUrl = server.probeUrl();
        config.caFile = TestCertificates::get().caFile;
        config.timeoutMs = 2000;
        config.contractsTimeoutMs = 400;
        config.contractsPauseMs = 0;
        return config;
    }

    void sql(const QString& statement) { execSql(db(), statement); }

    // Reads every batch first, then sends them all in parallel and waits for the last one.
    QList<UploadResult> upload(const QList<UploadJob>& which, const QDate& day = kWorkingDay)
    {
        QList<UploadBatch> batches;
        for (const UploadJob job : which)
            batches << readUploadBatch(db(), job, day);
        UploadRun run(config(), kToken);
        QSignalSpy done(&run, &UploadRun::allFinished);
        run.start(batches);
        if (!done.wait(20000))
            return {};
        return run.results();
    }

    // Returns an empty object when the node or key is missing, so a comparison fails instead of
    // crashing.
    QJsonObject record(const QString& node, const QString& key) const
    {
        return server.data().value(node).toObject().value(key).toObject();
    }

    // Returns the first matching request's body, or an empty array when nothing was sent to that
    // path.
    QByteArray bodyOf(const QString& path) const
    {
        for (const CloudStandIn::Request& request : server.requests()) {
            if (request.path == path)
                return request.body;
        }
        return {};
    }
};

// The emoji lies outside the Basic Multilingual Plane, so the escaped form of this text needs a
// surrogate pair. The double quote and backslash must both be escaped in JSON.
const QString kOdd = QStringLiteral("Peña \"La 10\"\\ 💍");

} // namespace

class TestUploadJobs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachJobSendsItsRecord_data();
    void eachJobSendsItsRecord();
    void dayAndMonthJobsUseTheWorkingDate();
    void commonJobStopsAtItsFirstFailure();
    void contractsJobGoesOnAndReportsOnce();
    void runningTwiceLeavesTheSameCloud();
    void emptyTablesStillFinish();
    void rowsAreReadBeforeAnythingIsSent();
    void contractFlagsOutliveTheRun();
    void programStateStaysOutOfTheOperatorsSettings();
};

// Each seed uses '@' wherever the odd text goes; the test binds kOdd in its place. Bodies are
// compared byte for byte, so both member order and escaping are part of the expected result.
void TestUploadJobs::eachJobSendsItsRecord_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // Every text holds quotes, a backslash, an accented letter and an emoji; the common jobs send them escaped.
    const QByteArray ascii = "Pe\\u00f1a \\\"La 10\\\"\\\\ \\ud83d\\udc8d";
    // The FOTO blob and the REGISTRO key are not in the body. REGISTRO appears only in the path.
    QTest::newRow("contracts, plain UTF-8")
        << int(UploadJob::Contracts)
        << "INSERT INTO RETROVENTA (REGISTRO, FECHAI, CEDULA, DESCRIPCION, NOMBRES, CAPITAL, FOTO) VALUES "
           "(7, '2026-01-02', '123', '@', '@', 500000, x'FFD8')"
        << "/retroventa/7.json"
        << QStringLiteral("{\"cedula\":\"123\",\"descripcion\":\"Peña \\\"La 10\\\"\\\\ 💍\",\"nombres\":\"Peña "
                          "\\\"La 10\\\"\\\\ 💍\",\"fecha\":\"2026-01-02\",\"capital\":500000}")
               .toUtf8();
    // The row holds only the cedula. cliente comes from the seeded client with that cedula, which
    // the test names kOdd.
    QTest::newRow("cash receipts") << int(UploadJob::CashReceipts)
                                   << "INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, CEDULA, FECHA_PAGO, "
                                      "MONTO_PAGADO, OBSERVACION, GANANCIA) VALUES (3, 9, '123', '2025-11-30', "
                                      "20000, '@', 5000)"
                                   << "/reciboscr/3.json"
                                   << "{\"fecha\":\"2025-11-30\",\"observacion\":\"" + ascii + "\",\"cliente\":\""
            + ascii + "\",\"monto\":20000,\"ganancia\":5000,\"factura\":9}";
    QTest::newRow("expenses") << int(UploadJob::Expenses)
                              << "INSERT INTO GASTO (ID, CONCEPTO, FECHA, VALOR) VALUES (4, '@', '2026-03-01', 12000)"
                              << "/gasto/4.json"
                              << "{\"fecha\":\"2026-03-01\",\"observacion\":\"" + ascii + "\",\"valor\":12000}";
    // The sale is four days before kWorkingDay, so dias is 4. ganancia is 300000 - 200000 =
    // 100000, taken from total minus cost. saldo is the pending amount.
    QTest::newRow("credit sales, days to the working date")
        << int(UploadJob::CreditSales)
        << "INSERT INTO VENTAS_CREDITO (ID_VENTA, CLIENTES, FECHA_VENTA, PRODUCTO, MONTO_TOTAL, COSTO_TOTAL, "
           "MONTO_PENDIENTE) VALUES (5, '@', '2026-03-01', '@', 300000, 200000, 100000)"
        << "/creditos/5.json"
        << "{\"fecha\":\"2026-03-01\",\"detalle\":\"" + ascii + "\",\"cliente\":\"" + ascii
            + "\",\"costo\":200000,\"ganancia\":100000,\"venta\":300000,\"saldo\":100000,\"dias\":4}";
    // nombre is looked up through the cedula, and a NULL SALDO is sent as 0.
    QTest::newRow("additions")
        << int(UploadJob::Additions)
        << "INSERT INTO ADICION (ID, REGISTRO, FECHA, CEDULA, VALOR, SALDO) VALUES (6, 7, '2026-03-05', '123', "
           "50000, NULL)"
        << "/adicion/6.json"
        << "{\"fecha\":\"2026-03-05\",\"registro\":7,\"nombre\":\"" + ascii + "\",\"valor\":50000,\"saldo\":0}";
    // A NULL start date and a NULL client name are sent as empty strings. The GANACIA column feeds
    // ganancia.
    QTest::newRow("layaway plans") << int(UploadJob::LayawayPlans)
                                   << "INSERT INTO PLANSEPARE (ID, FECHAINICIO, ARTICULO, NOMBRECL, COSTO, GANACIA, "
                                      "VENTA, SALDO) VALUES (8, NULL, '@', NULL, 100, 50, 150, 75)"
                                   << "/plansepare/8.json"
                                   << "{\"fecha\":\"\",\"detalle\":\"" + ascii
            + "\",\"cliente\":\"\",\"costo\":100,\"ganancia\":50,\"venta\":150,\"saldo\":75}";
    QTest::newRow("payments") << int(UploadJob::Payments)
                              << "INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO, CAPITAL, REG) VALUES (9, "
                                 "'2026-03-05', '@', 30000, 0, 7)"
                              << "/abonos/9.json"
                              << "{\"fecha\":\"2026-03-05\",\"nombre\":\"" + ascii
            + "\",\"abono\":30000,\"capital\":0,\"reg\":7}";
    // The row is dated on the last day of the working month, which the month filter still
    // includes. CAP feeds capital and CAPITAL feeds ganacia.
    QTest::newRow("direct sales") << int(UploadJob::DirectSales)
                                  << "INSERT INTO VENTASDIRECTAS (IDREG, FECHA, DES, CAP, CAPITAL, VENTA) VALUES (10, "
                                     "'2026-03-31', '@', 80000, 20000, 100000)"
                                  << "/ventasdirectas/10.json"
                                  << "{\"fecha\":\"2026-03-31\",\"producto\":\"" + ascii
            + "\",\"capital\":80000,\"ganacia\":20000,\"venta\":100000}";
    // MES1 is sent as vunitario, VALOR as vtotal.
    QTest::newRow("direct purchases")
        << int(UploadJob::DirectPurchases)
        << "INSERT INTO COMDIRECTA (ID, FECHA, DETALLE, MES1, CANTIDAD, VALOR, VENTA) VALUES (11, '2026-03-02', '@', "
           "1000, 3, 3000, 4500)"
        << "/comprasdirectas/11.json"
        << "{\"fecha\":\"2026-03-02\",\"detalle\":\"" + ascii
            + "\",\"vunitario\":1000,\"cantidad\":3,\"vtotal\":3000,\"venta\":4500}";
}

void TestUploadJobs::eachJobSendsItsRecord()
{
    QFETCH(int, job);
    QFETCH(QString, seed);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    Fixture f;
    seedClient(f.db(), QStringLiteral("123"), kOdd);
    // The odd text goes in through a bound parameter, as the windows store it.
    QString statement = seed;
    // Binding the text as a parameter keeps its quote and backslash from being read as SQL.
    statement.replace(QStringLiteral("'@'"), QStringLiteral(":texto"));
    {
        Transaction tx(f.db());
        Query(f.db(), statement).bind(QStringLiteral("texto"), kOdd).exec();
        tx.commit();
    }

    const QList<UploadResult> results = f.upload({ UploadJob(job) });
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).sent, 1);
    QVERIFY2(results.at(0).error.isEmpty(), qPrintable(results.at(0).error));
    QCOMPARE(f.server.requests().size(), 1);
    QCOMPARE(f.server.requests().at(0).method, QByteArray("PUT"));
    QCOMPARE(f.server.requests().at(0).queryValue(QStringLiteral("auth")), kToken);
    QCOMPARE(f.bodyOf(path), body);
    // Parsed back, both escaping modes give the same stored text.
    const QStringList parts = path.mid(1).chopped(5).split(QLatin1Char('/'));
    const QJsonObject stored = f.record(parts.at(0), parts.at(1));
    QCOMPARE(stored, QJsonDocument::fromJson(body).object());
    // Only the members this job sends are present. Each one must decode back to exactly kOdd.
    for (const QString& member : { QStringLiteral("nombres"), QStringLiteral("observacion"), QStringLiteral("detalle"),
             QStringLiteral("nombre"), QStringLiteral("producto") }) {
        if (stored.contains(member))
            QCOMPARE(stored.value(member).toString(), kOdd);
    }
}

// Payments and additions must match the working day exactly. Expenses, direct sales and direct
// purchases must fall in the working month: the first and last day of the month pass, while the
// month before, the same day a year earlier and the next month do not. The CURRENT_DATE row shows
// that the database server's date is not used.
void TestUploadJobs::dayAndMonthJobsUseTheWorkingDate()
{
    // A payment saved at 23:50 on the shop's day and sent after midnight: the working date is still that day.
    Fixture f;
    seedClient(f.db(), QStringLiteral("123"), QStringLiteral("Ana"));
    f.sql(QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (1, '2026-03-05', 'Ana', 100)"));
    f.sql(QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (2, '2026-03-06', 'Ana', 200)"));
    f.sql(QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (3, CURRENT_DATE, 'Ana', 300)"));
    f.sql(QStringLiteral("INSERT INTO ADICION (ID, FECHA, CEDULA, VALOR) VALUES (1, '2026-03-05', '123', 10)"));
    f.sql(QStringLiteral("INSERT INTO ADICION (ID, FECHA, CEDULA, VALOR) VALUES (2, '2026-03-04', '123', 10)"));
    f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (1, '2026-03-01', 1)"));
    f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (2, '2026-03-31', 1)"));
    f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (3, '2026-02-28', 1)"));
    f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (4, '2025-03-05', 1)"));
    f.sql(QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, FECHA, VENTA) VALUES (1, '2026-03-10', 1)"));
    f.sql(QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, FECHA, VENTA) VALUES (2, '2026-04-01', 1)"));
    f.sql(QStringLiteral("INSERT INTO COMDIRECTA (ID, FECHA, VALOR) VALUES (1, '2026-03-10', 1)"));
    // An article exported from a contract is not a purchase.
    f.sql(QStringLiteral("INSERT INTO COMDIRECTA (ID, FECHA, VALOR, EXPORTAR) VALUES (2, '2026-03-10', 1, 's')"));

    f.upload({ UploadJob::Payments, UploadJob::Additions, UploadJob::Expenses, UploadJob::DirectSales,
        UploadJob::DirectPurchases });
    const QJsonObject cloud = f.server.data();
    QCOMPARE(cloud.value(QStringLiteral("abonos")).toObject().keys(), QStringList { QStringLiteral("1") });
    QCOMPARE(cloud.value(QStringLiteral("adicion")).toObject().keys(), QStringList { QStringLiteral("1") });
    QCOMPARE(cloud.value(QStringLiteral("gasto")).toObject().keys(), QStringList({ "1", "2" }));
    QCOMPARE(cloud.value(QStringLiteral("ventasdirectas")).toObject().keys(), QStringList { QStringLiteral("1") });
    QCOMPARE(cloud.value(QStringLiteral("comprasdirectas")).toObject().keys(), QStringList { QStringLiteral("1") });
}

// Rows are sent one at a time. The failure answers the third request with 500, so rows 4 and 5 are
// never tried. The error carries the server's JSON answer but not the token.
void TestUploadJobs::commonJobStopsAtItsFirstFailure()
{
    Fixture f;
    for (int id = 1; id <= 5; ++id)
        f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (%1, '2026-03-02', 100)").arg(id));
    f.server.addFailure({ {}, 3, 500, 0, false });

    const QList<UploadResult> results = f.upload({ UploadJob::Expenses });
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).sent, 2);
    QVERIFY2(
        results.at(0).error.startsWith(QStringLiteral("Error subiendo GASTOS: {")), qPrintable(results.at(0).error));
    QVERIFY(!results.at(0).error.contains(kToken));
    // No retry and nothing after the failed row.
    QCOMPARE(f.server.requests().size(), 3);
    QCOMPARE(f.server.data().value(QStringLiteral("gasto")).toObject().keys(), QStringList({ "1", "2" }));
}

// Unlike the common jobs, the contracts job records the failure and goes on. The summary counts
// only the two contracts that arrived. markContractsChanged sets the flag that noteUploaded must
// keep while any failure is listed.
void TestUploadJobs::contractsJobGoesOnAndReportsOnce()
{
    Fixture f;
    for (int registro = 6; registro <= 8; ++registro)
        f.sql(QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CAPITAL) VALUES (%1, 1000)").arg(registro));
    f.server.addFailure({ QStringLiteral("/retroventa/7.json"), 0, 0, 3000, false });
    Session session;
    session.markContractsChanged();

    const QList<UploadResult> results = f.upload({ UploadJob::Contracts });
    QCOMPARE(results.size(), 1);
    const UploadResult& result = results.at(0);
    QCOMPARE(result.sent, 2);
    QCOMPARE(result.failures.size(), 1);
    QVERIFY2(result.failures.at(0).startsWith(QStringLiteral("Error al subir REGISTRO: 7 - ")),
        qPrintable(result.failures.at(0)));
    QCOMPARE(result.summary, QStringLiteral("Subida completa: 2 registros."));
    // Contract 8 went after 7 timed out (the late answer for 7 counts as a failure, whatever the cloud stored).
    QStringList paths;
    for (const CloudStandIn::Request& request : f.server.requests())
        paths << request.path;
    QCOMPARE(paths, QStringList({ "/retroventa/6.json", "/retroventa/7.json", "/retroventa/8.json" }));
    // The stored contracts are sent as JSON, with this header on the first request.
    QCOMPARE(f.server.requests().at(0).header("Content-Type"), QByteArray("application/json"));

    // A contract that did not arrive keeps the contracts pending for the next upload.
    noteUploaded(session, result);
    QVERIFY(session.swretro);
    f.server.clearFailures();
    const QList<UploadResult> again = f.upload({ UploadJob::Contracts });
    noteUploaded(session, again.at(0));
    QVERIFY(!session.swretro);
}

// The five seeded rows give five PUTs per run. A second run with the same data makes the same five
// requests and only rewrites the same keys, so the cloud is identical.
void TestUploadJobs::runningTwiceLeavesTheSameCloud()
{
    Fixture f;
    seedClient(f.db(), QStringLiteral("123"), kOdd);
    f.sql(QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, CAPITAL) VALUES (1, '123', 1000)"));
    f.sql(QStringLiteral("INSERT INTO ABONOS (IDABONO, FECHA, NOMBRE, ABONO) VALUES (1, '2026-03-05', 'Ana', 100)"));
    f.sql(QStringLiteral("INSERT INTO PLANSEPARE (ID, NOMBRECL, VENTA) VALUES (1, 'Ana', 100)"));
    f.sql(QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, CEDULA, MONTO_PAGADO) VALUES (1, '123', 100)"));
    f.sql(
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, CLIENTES, FECHA_VENTA) VALUES (1, 'Ana', '2026-03-01')"));

    QCOMPARE(f.upload(uploadJobs(true)).size(), 9);
    const QJsonObject first = f.server.data();
    const qsizetype firstRequests = f.server.requests().size();
    QCOMPARE(firstRequests, 5);
    QCOMPARE(f.upload(uploadJobs(true)).size(), 9);
    QCOMPARE(f.server.data(), first);
    QCOMPARE(f.server.requests().size(), 2 * firstRequests);
}

// With no rows, every job must still report complete() and no request may go out. The eight
// results come from uploadJobs(false), against nine from uploadJobs(true).
void TestUploadJobs::emptyTablesStillFinish()
{
    Fixture f;
    const QList<UploadResult> results = f.upload(uploadJobs(false));
    QCOMPARE(results.size(), 8);
    for (const UploadResult& result : results)
        QVERIFY(result.complete());
    QVERIFY(f.server.requests().isEmpty());
}

// The batch holds its own copy of the rows. It is still sent in full after the table is emptied,
// and the delete can commit while the batch is held.
void TestUploadJobs::rowsAreReadBeforeAnythingIsSent()
{
    Fixture f;
    f.sql(QStringLiteral("INSERT INTO GASTO (ID, FECHA, VALOR) VALUES (1, '2026-03-02', 100)"));
    const UploadBatch batch = readUploadBatch(f.db(), UploadJob::Expenses, kWorkingDay);
    // The connection is free at once: another operation commits while the batch waits to be sent.
    {
        Transaction tx(f.db());
        Query(f.db(), QStringLiteral("DELETE FROM GASTO")).exec();
        tx.commit();
    }
    QCOMPARE(batch.records.size(), 1);
    QCOMPARE(batch.records.at(0).key, QStringLiteral("1"));
    UploadRun run(f.config(), kToken);
    QSignalSpy done(&run, &UploadRun::allFinished);
    run.start({ batch });
    QVERIFY(done.wait(10000));
    QCOMPARE(run.results().at(0).sent, 1);
}

// Each Session is scoped so it is gone before the next one reads the settings.
// markContractsRemoved sets both flags. A clean contracts result passed to noteUploaded clears
// only swretro, and the third session sees that cleared value.
void TestUploadJobs::contractFlagsOutliveTheRun()
{
    TestDatabase test;
    {
        Session session;
        session.attachUploadFlags(&test.settings());
        QVERIFY(!session.swretro);
        session.markContractsRemoved();
    }
    // The next run (after an offline exit or a crash) still knows.
    Session next;
    next.attachUploadFlags(&test.settings());
    QVERIFY(next.swretro);
    QVERIFY(next.swretro1);
    UploadResult done;
    done.job = UploadJob::Contracts;
    noteUploaded(next, done);
    QVERIFY(!next.swretro);
    QVERIFY(next.swretro1); // emptied only by the deletion of the node
    Session third;
    third.attachUploadFlags(&test.settings());
    QVERIFY(!third.swretro);
}

// The operator's file must stay byte-identical, comments and order included. Its old
// resendContracts=1 is read once through attachUploadFlags. From then on the flags live in
// valmora-estado.ini beside it, where setUploadFlags(false, false) has written "0".
void TestUploadJobs::programStateStaysOutOfTheOperatorsSettings()
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("valmora.ini"));
    // The operator's own file, with comments and an order of its own, and the flag an earlier version stored in it.
    const QByteArray written = "; Tienda del centro\n[database]\npath=/datos/VA.fdb\n\n; la nube\n[cloud]\n"
                               "resendContracts=1\nemail=caja@tienda.co\n";
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
    }
    Settings settings(ini);
    {
        Session session;
        session.attachUploadFlags(&settings);
        QVERIFY(session.swretro); // carried over
        QVERIFY(!session.swretro1);
        session.markContractsRemoved();
        session.setUploadFlags(false, false);
    }
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
    // The state file rules from then on: the old key left in the operator's file counts no more.
    Session next;
    next.attachUploadFlags(&settings);
    QVERIFY(!next.swretro);
    QVERIFY(!next.swretro1);
    const QSettings state(folder.filePath(QStringLiteral("valmora-estado.ini")), QSettings::IniFormat);
    QCOMPARE(state.value(QStringLiteral("cloud/resendContracts")).toString(), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestUploadJobs)
#include "TestUploadJobs.moc"
