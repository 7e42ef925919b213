#include "ui/UploadProgressWindow.h"

#include "app/Core.h"
#include "app/ExitSequence.h"
#include "support/CloudStandIn.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "sync/Backup.h"
#include "ui/MenuWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

CloudConfig configFor(const CloudStandIn& server)
{
    CloudConfig config;
    config.databaseUrl = server.baseUrl();
    config.signInUrl = server.signInUrl();
    config.apiKey = QStringLiteral("clave");
    config.email = QStringLiteral("sync@valmora.test");
    config.password = QStringLiteral("secreta");
    config.probeUrl = server.probeUrl();
    config.caFile = TestCertificates::get().caFile;
    config.timeoutMs = 3000;
    config.probeTimeoutMs = 1000;
    config.contractsTimeoutMs = 3000;
    config.contractsPauseMs = 0;
    return config;
}

} // namespace

class TestUploadProgressWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsWhileUploadingAndTheEventLoopEnds();
    void theOperatorCannotCloseIt();
};

void TestUploadProgressWindow::showsWhileUploadingAndTheEventLoopEnds()
{
    TestDatabase test;
    QTemporaryDir drive;
    CloudStandIn server;
    server.setAccount(
        QStringLiteral("clave"), QStringLiteral("sync@valmora.test"), QStringLiteral("secreta"), QStringLiteral("t"));
    // One record answered late, so the window stays up while the jobs run.
    execSql(
        test.db(), QStringLiteral("INSERT INTO GASTO (ID, CONCEPTO, FECHA, VALOR) VALUES (1, 'LUZ', '2026-12-13', 1)"));
    server.addFailure({ QStringLiteral("/gasto/1.json"), 0, 0, 700, false });

    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.exitSequence().setCloudConfig(configFor(server));
    core.exitSequence().setDrives(std::make_unique<FixedRemovableDrive>(drive.path()));
    MenuWindow menu(core);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    MessageBoxAnswerer boxes;
    QEventLoop loop;
    // The queued connection makes quit run from the event loop after the emit returns, not inside
    // it.
    connect(&core.exitSequence(), &ExitSequence::programEnds, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    bool shownWhileUploading = false;
    bool menuGoneWhileUploading = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        // A sighting counts only while uploads are still pending, so a window that stays visible
        // after they finish does not pass the test.
        if (core.exitSequence().pendingUploads() > 0 && menu.uploadProgress().isVisible()) {
            shownWhileUploading = true;
            menuGoneWhileUploading = !menu.isVisible();
        }
    });
    watch.start(20);
    // The close is deferred until loop.exec() runs, so the exit confirmation, the uploads and the
    // final box all happen inside the loop.
    QTimer::singleShot(0, &menu, &QWidget::close);
    // This is a guard: if programEnds never comes, the loop still ends after 20 s and the checks
    // below fail.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    watch.stop();

    QVERIFY(shownWhileUploading);
    QVERIFY(menuGoneWhileUploading);
    QVERIFY(!menu.uploadProgress().isVisible());
    QVERIFY(!menu.isVisible());
    QCOMPARE(boxes.texts.first(), QStringLiteral("¿Está seguro de que desea salir de la aplicación?"));
    QCOMPARE(boxes.texts.last(), QStringLiteral("Todos los datos se subieron correctamente."));
    const QLabel* label = menu.uploadProgress().findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Subiendo datos al Servidor .."));
    const QProgressBar* bar = menu.uploadProgress().findChild<QProgressBar*>();
    QCOMPARE(bar->maximum(), 0); // marquee
}

void TestUploadProgressWindow::theOperatorCannotCloseIt()
{
    UploadProgressWindow window;
    window.showNow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // QWidget::close returns false when the window rejects the close event.
    QVERIFY(!window.close());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    window.dismiss();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestUploadProgressWindow)
#include "TestUploadProgressWindow.moc"
