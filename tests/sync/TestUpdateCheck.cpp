#include "sync/Update.h"

#include "app/ScriptedInteraction.h"
#include "support/CloudStandIn.h"
#include "sync/CloudClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what it was asked to start; answers with the given code.
class RecordingLauncher : public InstallerLauncher
{
public:
    // Reads the file as soon as it is handed over so the test can compare the downloaded bytes;
    // success means answer above 32, so the default 42 counts as started and 5 as refused.
    bool launch(const QString& file, int* code) override
    {
        started << file;
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            contents = in.readAll();
        *code = answer;
        return answer > 32;
    }
    QStringList started;
    QByteArray contents;
    int answer = 42;
};

// A signing key made with the openssl command, once per test program.
struct SigningKey
{
    QTemporaryDir dir;
    QString privateKey;
    QString publicKey;

    // Shared by every test: the first call generates an EC P-256 key pair in a temporary folder
    // that lives until the program ends, and later calls skip generation because publicKey is no
    // longer empty.
    static SigningKey& get()
    {
        static SigningKey key;
        if (key.publicKey.isEmpty()) {
            key.privateKey = key.dir.filePath(QStringLiteral("firma.pem"));
            key.publicKey = key.dir.filePath(QStringLiteral("firma.pub.pem"));
            openssl({ QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-out"),
                key.privateKey });
            openssl({ QStringLiteral("pkey"), QStringLiteral("-in"), key.privateKey, QStringLiteral("-pubout"),
                QStringLiteral("-out"), key.publicKey });
        }
        return key;
    }

    // Writes the data to a file, has openssl produce a SHA-256 signature with the private key, and
    // returns the signature bytes; every call overwrites the same two files.
    QByteArray sign(const QByteArray& data) const
    {
        const QString input = dir.filePath(QStringLiteral("datos"));
        const QString output = dir.filePath(QStringLiteral("datos.sig"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("no se pudo escribir los datos a firmar");
        file.write(data);
        file.close();
        openssl({ QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), privateKey,
            QStringLiteral("-out"), output, input });
        QFile signature(output);
        if (!signature.open(QIODevice::ReadOnly))
            throw std::runtime_error("openssl no dejó la firma");
        return signature.readAll();
    }

    static void openssl(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("openssl"), arguments);
        // A run longer than 30 seconds or a nonzero exit throws, which fails whichever test needed
        // the key or signature.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            throw std::runtime_error("el comando openssl falló");
    }
};

const QByteArray kInstaller = QByteArray("MZ instalador de prueba ") + QByteArray(200000, 'i');

CloudConfig configFor(const CloudStandIn& server)
{
    CloudConfig config;
    config.databaseUrl = server.baseUrl();
    config.probeUrl = server.probeUrl();
    config.caFile = TestCertificates::get().caFile;
    config.timeoutMs = 1500;
    return config;
}

UpdateConfig updateFor(const CloudStandIn& server)
{
    UpdateConfig config;
    config.versionUrl = server.baseUrl() + QStringLiteral("/version1.txt");
    config.installerUrl = server.baseUrl() + QStringLiteral("/descargas/setupvalmora.exe");
    config.signatureUrl = config.installerUrl + QStringLiteral(".sig");
    config.publicKeyFile = SigningKey::get().publicKey;
    config.timeoutMs = 1500;
    config.downloadTimeoutMs = 5000;
    return config;
}

// A server offering 3.3 with a signed installer behind a redirect.
void publish(CloudStandIn& server, const QByteArray& installer, const QByteArray& signedBytes)
{
    server.setFile(QStringLiteral("/version1.txt"), "3.3\n");
    // The installer path answers with a redirect to /cdn/setup, so the download must follow it;
    // the signature covers signedBytes, which lets a test serve bytes other than those signed.
    server.setRedirect(QStringLiteral("/descargas/setupvalmora.exe"), server.baseUrl() + QStringLiteral("/cdn/setup"));
    server.setFile(QStringLiteral("/cdn/setup"), installer);
    server.setFile(QStringLiteral("/descargas/setupvalmora.exe.sig"), SigningKey::get().sign(signedBytes));
}

const QString kOffer = QStringLiteral("Hay una nueva versión disponible. ¿Deseas descargarla y actualizar?");

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionsCompareNumerically_data();
    void versionsCompareNumerically();
    void remoteVersion_data();
    void remoteVersion();
    void offlineSaysNothing();
    void withoutAddressOrKeyNothingIsDone_data();
    void withoutAddressOrKeyNothingIsDone();
    void signedInstallerIsDownloadedPrivatelyAndStarted();
    void untrustedInstallerIsDeleted_data();
    void untrustedInstallerIsDeleted();
    void failedDownloadIsSaid();
    void refusedLaunchShowsTheCodeAndStillEnds();
};

// Parts compare as numbers, e.g. 3.10 comes after 3.2 because 10 > 2, and a missing part counts as
// zero, so 3.2 equals 3.2.0.
void TestUpdateCheck::versionsCompareNumerically_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("3.10 after 3.2") << "3.10"
                                    << "3.2" << 1;
    QTest::newRow("3.3 after 3.2") << "3.3"
                                   << "3.2" << 1;
    QTest::newRow("10.0 after 3.2") << "10.0"
                                    << "3.2" << 1;
    QTest::newRow("3.2 equals 3.2.0") << "3.2"
                                      << "3.2.0" << 0;
    QTest::newRow("3.1.9 before 3.2") << "3.1.9"
                                      << "3.2" << -1;
}

void TestUpdateCheck::versionsCompareNumerically()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareVersions(*parseVersion(a), *parseVersion(b)), order);
}

void TestUpdateCheck::remoteVersion_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: not served (404)
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList noVersion { QStringLiteral("No se pudo obtener la versión remota.") };
    // Versions above 3.2 are offered and 3.2 or below are not; surrounding spaces and CR LF are
    // trimmed, but any other text around or inside the number makes the version unreadable.
    QTest::newRow("3.2 with a line break") << QByteArray("3.2\n") << false << none;
    QTest::newRow("3.3") << QByteArray(" 3.3\r\n") << true << none;
    QTest::newRow("3.10") << QByteArray("3.10") << true << none;
    QTest::newRow("older 3.1") << QByteArray("3.1") << false << none;
    QTest::newRow("html page") << QByteArray("<html><body>3.9</body></html>") << false << noVersion;
    QTest::newRow("text after the number") << QByteArray("3.3 beta") << false << noVersion;
    QTest::newRow("empty dots") << QByteArray("3..3") << false << noVersion;
    // A 404 gives two messages in order: the status error, then the unreadable-version message.
    QTest::newRow("404") << QByteArray() << false
                         << QStringList { QStringLiteral("Error al consultar versión: el servidor respondió con el "
                                                         "estado 404."),
                                QStringLiteral("No se pudo obtener la versión remota.") };
}

void TestUpdateCheck::remoteVersion()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, offered);
    QFETCH(QStringList, messages);
    CloudStandIn server;
    if (!body.isEmpty())
        server.setFile(QStringLiteral("/version1.txt"), body);
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    ScriptedInteraction ui; // declines
    UpdateCheck check(client, updateFor(server), launcher, ui);
    const UpdateCheck::Outcome outcome = check.run();
    QCOMPARE(ui.questions(), offered ? QStringList { kOffer } : QStringList());
    QCOMPARE(ui.messages(), messages);
    // Whether declined or not offered, the outcome does not end the program and nothing is
    // launched.
    QVERIFY(!check.endsProgram(outcome));
    QVERIFY(launcher.started.isEmpty());
    // Exactly one GET, for the version file, since nothing further is downloaded.
    QVERIFY(server.requests("GET").size() == 1);
}

// With the probe pointed at a closed port, run returns Offline with no message shown and no GET
// sent.
void TestUpdateCheck::offlineSaysNothing()
{
    CloudStandIn server;
    CloudConfig config = configFor(server);
    config.probeUrl = QStringLiteral("https://127.0.0.1:%1/").arg(CloudStandIn::closedPort());
    CloudClient client(config);
    RecordingLauncher launcher;
    ScriptedInteraction ui;
    UpdateCheck check(client, updateFor(server), launcher, ui);
    QCOMPARE(int(check.run()), int(UpdateCheck::Outcome::Offline));
    QVERIFY(ui.events().isEmpty());
    QVERIFY(server.requests("GET").isEmpty());
}

void TestUpdateCheck::withoutAddressOrKeyNothingIsDone_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("no version address") << "version";
    QTest::newRow("no installer address") << "installer";
    QTest::newRow("no key, as installed") << "key";
}

// Lacking the version URL, the installer URL or the key file path, run returns NotConfigured
// before any prompt or request, even though the user is set to accept.
void TestUpdateCheck::withoutAddressOrKeyNothingIsDone()
{
    QFETCH(QString, missing);
    CloudStandIn server;
    publish(server, kInstaller, kInstaller);
    UpdateConfig update = updateFor(server);
    if (missing == QLatin1String("version"))
        update.versionUrl.clear();
    else if (missing == QLatin1String("installer"))
        update.installerUrl.clear();
    else
        update.publicKeyFile.clear();
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    UpdateCheck check(client, update, launcher, ui);
    QCOMPARE(int(check.run()), int(UpdateCheck::Outcome::NotConfigured));
    QVERIFY(ui.events().isEmpty());
    QVERIFY(launcher.started.isEmpty());
    // Not even the probe went out.
    QVERIFY(server.requests().isEmpty());
}

void TestUpdateCheck::signedInstallerIsDownloadedPrivatelyAndStarted()
{
    CloudStandIn server;
    publish(server, kInstaller, kInstaller);
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    UpdateCheck check(client, updateFor(server), launcher, ui);
    const UpdateCheck::Outcome outcome = check.run();
    QCOMPARE(int(outcome), int(UpdateCheck::Outcome::Launched));
    QVERIFY(check.endsProgram(outcome));
    const QString file = check.downloadFolder() + QStringLiteral("/setupvalmora.exe");
    QCOMPARE(launcher.started, QStringList { file });
    QCOMPARE(launcher.contents, kInstaller);
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("Archivo descargado en: ") + QDir::toNativeSeparators(file) });
    // A fresh folder of its own that only this user may enter.
    const QFileInfo folder(check.downloadFolder());
    QVERIFY(folder.fileName().startsWith(QStringLiteral("valmora-actualizacion-")));
    // The folder must grant no read or write access to group or others.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
    // The test removes the folder itself because a launched installer's file stays in place.
    QDir(check.downloadFolder()).removeRecursively();
}

void TestUpdateCheck::untrustedInstallerIsDeleted_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("tampered installer") << "tampered";
    QTest::newRow("signature missing") << "no signature";
    QTest::newRow("key file missing") << "no key";
    QTest::newRow("another key") << "other key";
}

// Every trust failure returns NotTrusted, removes the download folder, starts nothing and shows
// exactly one message with the fixed prefix.
void TestUpdateCheck::untrustedInstallerIsDeleted()
{
    QFETCH(QString, what);
    CloudStandIn server;
    QByteArray served = kInstaller;
    if (what == QLatin1String("tampered"))
        served[100] = 'X';
    publish(server, served, kInstaller);
    UpdateConfig update = updateFor(server);
    if (what == QLatin1String("no signature"))
        update.signatureUrl = server.baseUrl() + QStringLiteral("/descargas/otra.sig");
    QTemporaryDir keys;
    if (what == QLatin1String("no key"))
        update.publicKeyFile = keys.filePath(QStringLiteral("no-esta.pub.pem"));
    if (what == QLatin1String("other key")) {
        // A valid key pair of its own that never signed the installer.
        update.publicKeyFile = keys.filePath(QStringLiteral("otra.pub.pem"));
        const QString otherPrivate = keys.filePath(QStringLiteral("otra.pem"));
        SigningKey::openssl(
            { QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-out"), otherPrivate });
        SigningKey::openssl({ QStringLiteral("pkey"), QStringLiteral("-in"), otherPrivate, QStringLiteral("-pubout"),
            QStringLiteral("-out"), update.publicKeyFile });
    }
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    UpdateCheck check(client, update, launcher, ui);
    const UpdateCheck::Outcome outcome = check.run();
    QCOMPARE(int(outcome), int(UpdateCheck::Outcome::NotTrusted));
    QVERIFY(!check.endsProgram(outcome));
    QVERIFY(launcher.started.isEmpty());
    QVERIFY(!QFileInfo::exists(check.downloadFolder()));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(
        ui.messages().first().startsWith(QStringLiteral("El instalador descargado no se puede usar y se eliminó: ")),
        qPrintable(ui.messages().first()));
}

// Only the version is published, so the installer request gets a 404; the status message comes
// before the general download message, and the folder is removed.
void TestUpdateCheck::failedDownloadIsSaid()
{
    CloudStandIn server;
    server.setFile(QStringLiteral("/version1.txt"), "4.0");
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    UpdateCheck check(client, updateFor(server), launcher, ui);
    QCOMPARE(int(check.run()), int(UpdateCheck::Outcome::DownloadFailed));
    QCOMPARE(ui.messages(),
        (QStringList { QStringLiteral("Error al descargar archivo: el servidor respondió con el estado 404."),
            QStringLiteral("Error al descargar el instalador.") }));
    QVERIFY(launcher.started.isEmpty());
    QVERIFY(!QFileInfo::exists(check.downloadFolder()));
}

// Answer 5 is not above 32, so the launch counts as refused; LaunchFailed still ends the program,
// and the last message shows the code.
void TestUpdateCheck::refusedLaunchShowsTheCodeAndStillEnds()
{
    CloudStandIn server;
    publish(server, kInstaller, kInstaller);
    CloudClient client(configFor(server));
    RecordingLauncher launcher;
    launcher.answer = 5;
    ScriptedInteraction ui;
    ui.queueAnswer(true);
    UpdateCheck check(client, updateFor(server), launcher, ui);
    const UpdateCheck::Outcome outcome = check.run();
    QCOMPARE(int(outcome), int(UpdateCheck::Outcome::LaunchFailed));
    QVERIFY(check.endsProgram(outcome));
    QCOMPARE(ui.messages().last(), QStringLiteral("Error al ejecutar el instalador. Código: 5"));
    QDir(check.downloadFolder()).removeRecursively();
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "TestUpdateCheck.moc"
