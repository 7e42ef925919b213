#include "support/CloudStandIn.h"
#include "sync/CloudClient.h"

#include "base/Settings.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each constant holds characters that need percent-encoding in a URL or escaping in JSON, such as
// +, /, =, quotes or ñ, so any encoding slip shows up in the recorded requests.
const QString kKey = QStringLiteral("AIza-clave+/=");
const QString kEmail = QStringLiteral("sync@valmora.test");
const QString kPassword = QStringLiteral("clave \"secreta\" ñ");
const QString kToken = QStringLiteral("tok+en/with=signs");

CloudConfig configFor(const CloudStandIn& server)
{
    CloudConfig config;
    config.databaseUrl = server.baseUrl();
    config.signInUrl = server.signInUrl();
    config.apiKey = kKey;
    config.email = kEmail;
    config.password = kPassword;
    config.probeUrl = server.probeUrl();
    config.caFile = TestCertificates::get().caFile;
    config.timeoutMs = 1500;
    // Probe timeouts of 400 ms against an injected 3000 ms delay let a slow answer give up well
    // inside the 2500 ms limit checked below.
    config.probeTimeoutMs = 400;
    config.contractsTimeoutMs = 400;
    config.contractsPauseMs = 0;
    return config;
}

} // namespace

class TestCloudClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void probe_data();
    void probe();
    void systemStoreAloneRefusesTheTestCa();
    void signInSendsTheBodyInOrderAndReturnsTheToken();
    void signInFailsWithoutToken_data();
    void signInFailsWithoutToken();
    void putEncodesEveryPathPartAndTheToken();
    void putReportsStatusAndTimeout_data();
    void putReportsStatusAndTimeout();
    void deleteEmptiesTheContractsNode();
    void deleteFailureIsTheOperatorMessage();
    void settingsHaveBuiltInValues();
};

// Each row is one way the probe target can behave; only a 200 answer counts as online.
void TestCloudClient::probe_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("online");
    QTest::newRow("answers 200") << "ok" << true;
    QTest::newRow("answers 404") << "404" << false;
    QTest::newRow("answers 500") << "500" << false;
    QTest::newRow("refused") << "refused" << false;
    QTest::newRow("untrusted certificate") << "untrusted" << false;
    QTest::newRow("too slow") << "slow" << false;
    QTest::newRow("connection dropped") << "drop" << false;
}

void TestCloudClient::probe()
{
    QFETCH(QString, what);
    QFETCH(bool, online);
    CloudStandIn server;
    CloudConfig config = configFor(server);
    // 404 and 500 are injected as answer statuses on the probe path, while "refused" moves the
    // probe to a port with nothing listening.
    if (what == QLatin1String("404") || what == QLatin1String("500"))
        server.addFailure({ QStringLiteral("/"), 0, what.toInt(), 0, false });
    else if (what == QLatin1String("refused"))
        config.probeUrl = QStringLiteral("https://127.0.0.1:%1/").arg(CloudStandIn::closedPort());
    else if (what == QLatin1String("untrusted"))
        server.setUntrusted(true);
    else if (what == QLatin1String("slow"))
        server.addFailure({ QStringLiteral("/"), 0, 0, 3000, false });
    else if (what == QLatin1String("drop"))
        server.addFailure({ QStringLiteral("/"), 0, 0, 0, true });

    CloudClient client(config);
    QElapsedTimer clock;
    clock.start();
    // Probe::Exit must be bounded by its own short timeout, so even the 3000 ms delay ends in
    // under 2500 ms.
    QCOMPARE(client.HayInternet(CloudClient::Probe::Exit), online);
    QVERIFY2(clock.elapsed() < 2500, "the exit's probe waits its own short timeout only");
    if (what == QLatin1String("ok")) {
        // On success exactly one HEAD request arrives, so the probe never asks for a body.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, QByteArray("HEAD"));
    }
}

// With caFile cleared only the system store is used, which lacks the test CA, so the handshake
// fails and the server records no request.
void TestCloudClient::systemStoreAloneRefusesTheTestCa()
{
    CloudStandIn server;
    CloudConfig config = configFor(server);
    config.caFile.clear();
    CloudClient client(config);
    QVERIFY(!client.HayInternet(CloudClient::Probe::Login));
    QVERIFY(server.requests().isEmpty());
}

void TestCloudClient::signInSendsTheBodyInOrderAndReturnsTheToken()
{
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    CloudClient client(configFor(server));
    QCOMPARE(client.AutenticarseConEmail(kEmail, kPassword), kToken);

    QCOMPARE(server.requests().size(), 1);
    const CloudStandIn::Request& request = server.requests().at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/v1/accounts:signInWithPassword"));
    QCOMPARE(request.queryValue(QStringLiteral("key")), kKey);
    const QByteArray expected = "{\"email\":\"sync@valmora.test\",\"password\":\"clave \\\"secreta\\\" \\u00f1\","
                                "\"returnSecureToken\":\"true\"}";
    QCOMPARE(request.body, expected);
}

// Each row pairs a way of failing with a fragment the CloudError text must contain.
void TestCloudClient::signInFailsWithoutToken_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wrong password") << "password"
                                    << "no son válidos";
    QTest::newRow("wrong key") << "key"
                               << "API key not valid";
    QTest::newRow("server error") << "500"
                                  << "estado 500";
    QTest::newRow("refused") << "refused"
                             << "rechazó la conexión";
    QTest::newRow("untrusted") << "untrusted"
                               << "certificado";
}

void TestCloudClient::signInFailsWithoutToken()
{
    QFETCH(QString, what);
    QFETCH(QString, expected);
    CloudStandIn server;
    // For "key" the account is registered under another key, so the key the client sends is
    // rejected.
    server.setAccount(what == QLatin1String("key") ? QStringLiteral("otra") : kKey, kEmail, kPassword, kToken);
    CloudConfig config = configFor(server);
    if (what == QLatin1String("500"))
        server.addFailure({ {}, 1, 500, 0, false });
    if (what == QLatin1String("refused"))
        config.signInUrl
            = QStringLiteral("https://127.0.0.1:%1/v1/accounts:signInWithPassword").arg(CloudStandIn::closedPort());
    if (what == QLatin1String("untrusted"))
        server.setUntrusted(true);
    CloudClient client(config);
    const QString password = what == QLatin1String("password") ? QStringLiteral("mala") : kPassword;
    // The call must throw CloudError; a return of any kind reaches QFAIL.
    try {
        client.AutenticarseConEmail(kEmail, password);
        QFAIL("a sign-in without a token must fail");
    } catch (const CloudError& e) {
        QVERIFY2(e.text().contains(expected), qPrintable(e.text()));
        // Whatever the cause, the message must not echo the key or the password.
        QVERIFY(!e.text().contains(kKey));
        QVERIFY(!e.text().contains(kPassword));
    }
}

// The id holds /, space, ? and #, each percent-encoded inside one path segment, e.g. / becomes %2F
// and # becomes %23, giving /abonos/7%2F%208%3F%23.json; the token's +, / and = are encoded in
// auth as well.
void TestCloudClient::putEncodesEveryPathPartAndTheToken()
{
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    CloudClient client(configFor(server));
    const CloudReply reply = client.putRecord(QStringLiteral("abonos"), QStringLiteral("7/ 8?#"), kToken,
        QStringLiteral("{\"nombre\":\"Peña\"}").toUtf8(), RecordRequest::Contracts);
    QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
    QCOMPARE(reply.status, 200);

    const CloudStandIn::Request& request = server.requests().at(0);
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.rawPath, QByteArray("/abonos/7%2F%208%3F%23.json"));
    QCOMPARE(request.rawQuery, QByteArray("auth=tok%2Ben%2Fwith%3Dsigns"));
    // Decoding the query gives back the exact token, so + was not turned into a space.
    QCOMPARE(request.queryValue(QStringLiteral("auth")), kToken);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(server.data()
                 .value(QStringLiteral("abonos"))
                 .toObject()
                 .value(QStringLiteral("7/ 8?#"))
                 .toObject()
                 .value(QStringLiteral("nombre"))
                 .toString(),
        QStringLiteral("Peña"));

    // The common jobs set no content type.
    client.putRecord(QStringLiteral("gasto"), QStringLiteral("1"), kToken, "{}", RecordRequest::Common);
    QVERIFY(server.requests().at(1).header("Content-Type").isEmpty());
}

// Rows give an injected status, delay or dropped connection and a fragment the reply's error must
// contain.
void TestCloudClient::putReportsStatusAndTimeout_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("expected");
    QTest::newRow("500") << 500 << 0 << false << "estado 500";
    QTest::newRow("past the timeout") << 0 << 3000 << false << "no respondió a tiempo";
    QTest::newRow("dropped") << 0 << 0 << true << "servidor";
}

void TestCloudClient::putReportsStatusAndTimeout()
{
    QFETCH(int, status);
    QFETCH(int, delayMs);
    QFETCH(bool, drop);
    QFETCH(QString, expected);
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    // By path: the network stack itself sends an idempotent request again once after a dropped connection.
    server.addFailure({ QStringLiteral("/retroventa/7.json"), 0, status, delayMs, drop });
    CloudClient client(configFor(server));
    QElapsedTimer clock;
    clock.start();
    const CloudReply reply
        = client.putRecord(QStringLiteral("retroventa"), QStringLiteral("7"), kToken, "{}", RecordRequest::Contracts);
    // The 1500 ms timeout ends the 3000 ms delay in under 2500 ms.
    QVERIFY(clock.elapsed() < 2500);
    QVERIFY(!reply.error.isEmpty());
    QVERIFY2(reply.error.contains(expected), qPrintable(reply.error));
    QVERIFY(!reply.error.contains(kToken));
    // The token travels in the URL, yet neither the error text nor the reply body may contain it.
    QVERIFY(!reply.body.contains(kToken.toUtf8()));
}

// A DELETE of /retroventa.json removes that node only, leaving abonos in place; success is
// reported as an empty string.
void TestCloudClient::deleteEmptiesTheContractsNode()
{
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    server.setData(
        QJsonDocument::fromJson("{\"retroventa\":{\"7\":{\"capital\":1}},\"abonos\":{\"1\":{\"abono\":2}}}").object());
    CloudClient client(configFor(server));
    QCOMPARE(client.BorrarRetroventaFirebase(kToken), QString());
    QVERIFY(!server.data().contains(QStringLiteral("retroventa")));
    QVERIFY(server.data().contains(QStringLiteral("abonos")));
    const CloudStandIn::Request& request = server.requests().at(0);
    QCOMPARE(request.method, QByteArray("DELETE"));
    QCOMPARE(request.path, QStringLiteral("/retroventa.json"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
}

// On a 500 the method returns operator-facing text starting "Error al eliminar datos: " rather
// than throwing, with the token left out.
void TestCloudClient::deleteFailureIsTheOperatorMessage()
{
    CloudStandIn server;
    server.setAccount(kKey, kEmail, kPassword, kToken);
    server.addFailure({ QStringLiteral("/retroventa.json"), 0, 500, 0, false });
    CloudClient client(configFor(server));
    const QString message = client.BorrarRetroventaFirebase(kToken);
    QVERIFY2(message.startsWith(QStringLiteral("Error al eliminar datos: ")), qPrintable(message));
    QVERIFY(!message.contains(kToken));
}

// An empty settings file yields the built-in URLs and timeouts.
void TestCloudClient::settingsHaveBuiltInValues()
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("valmora.ini")));
    const CloudConfig config = CloudConfig::fromSettings(settings);
    QVERIFY(config.databaseUrl.startsWith(QLatin1String("https://")));
    QVERIFY(config.signInUrl.endsWith(QLatin1String("/v1/accounts:signInWithPassword")));
    QCOMPARE(config.probeTimeoutMs, 3000);
    QCOMPARE(config.contractsTimeoutMs, 10000);
    QCOMPARE(config.timeoutMs, 10000);
    QCOMPARE(config.contractsPauseMs, 100);

    settings.setValue(QStringLiteral("cloud/databaseUrl"), QStringLiteral("https://otra.example/"));
    settings.setValue(QStringLiteral("cloud/timeoutMs"), QStringLiteral("no"));
    const CloudConfig changed = CloudConfig::fromSettings(settings);
    // The trailing slash of the configured URL is dropped, and the non-numeric timeoutMs falls
    // back to 10000.
    QCOMPARE(changed.databaseUrl, QStringLiteral("https://otra.example"));
    QCOMPARE(changed.timeoutMs, 10000);
}

QTEST_GUILESS_MAIN(TestCloudClient)
#include "TestCloudClient.moc"
