/*
 * Tests the timers that move overdue contracts into the portfolio and announce deadlines. It also
 * tests how WidgetInteraction delivers those notices. The Fixture fixes the clock on one day and
 * inserts unpaid RETROVENTA rows with chosen grace dates, and CARTERA rows count as moved.
 * TimedInteraction records the time and name of each notice. FakeNotifications answers D-Bus
 * notification calls on a private session bus that initTestCase starts and cleanupTestCase stops.
 * The timing tests rely on the event loop staying free, and the bus tests on whether the
 * notification service is registered.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "contracts/PortfolioPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include "ui/OverdueTimers.h"
#include "ui/WidgetInteraction.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

// Records when each notice arrives.
class TimedInteraction : public ScriptedInteraction
{
public:
    // Passes the notice to ScriptedInteraction first, then records when it came, measured from
    // clock's start, and its name.
    void notify(const QString& name, const QString& title, const QString& body) override
    {
        ScriptedInteraction::notify(name, title, body);
        arrivals << clock.elapsed();
        names << name;
    }
    QElapsedTimer clock;
    QList<qint64> arrivals;
    QStringList names;
};

// Stands in for the desktop's notification service on a private session bus.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call; the icon, replace id and actions are not kept.
    struct Call
    {
        QString app;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout;
    };
    QList<Call> calls;

public Q_SLOTS:
    // Exported on the bus through ExportAllSlots; the argument list follows the notification
    // interface's Notify method. The id returned is the call's position counted from 1, so it is
    // never 0.
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
        const QStringList&, const QVariantMap& hints, int timeout)
    {
        calls << Call { app, summary, body, hints, timeout };
        return static_cast<uint>(calls.size());
    }
};

struct Fixture
{
    // The test clock is fixed on one day so that grace dates before, on and after it can be set.
    Fixture()
        : test(QDate(2026, 12, 13))
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
    }

    // Inserts an unpaid row (PAGO 'n') for the given registro, described after its number, with
    // the given grace date.
    void overdue(int registro, const QDate& gracia)
    {
        Query(core.database(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DESCRIPCION, PAGO, FECHAI, FECHAGRACIA) "
                           "VALUES (:r, '123456', 'Pedro Ruiz', :d, 'n', '2026-07-01', :g)"))
            .bind(QStringLiteral("r"), registro)
            .bind(QStringLiteral("d"), QStringLiteral("Taladro %1").arg(registro))
            .bind(QStringLiteral("g"), gracia)
            .exec();
    }

    // Counts all CARTERA rows, which is how many contracts have been moved.
    int inPortfolio() { return countRows(core.database(), QStringLiteral("CARTERA")); }

    TestDatabase test;
    Core core;
};

} // namespace

class TestOverdueTimers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void transferHalfASecondAfterStartAndAfterConsultar();
    void noticesComeOutASecondApartWithoutHoldingTheWindow();
    void desktopNoticeGoesToTheNotificationService();
    void withoutTheServiceANoticeIsAMessageThatDoesNotBlock();

private:
    // Stays 0 when the private bus could not be started, so cleanupTestCase then has nothing to
    // stop.
    qint64 m_busPid = 0;
};

void TestOverdueTimers::initTestCase()
{
    // A session bus of our own, so that no real desktop gets the test's notices.
    QProcess daemon;
    // The daemon prints its address on the first line and its pid on the second; with --fork,
    // start exits once the bus is running.
    daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"),
            QStringLiteral("--fork"), QStringLiteral("--nopidfile") });
    // On any failure the environment is left as it is, and the D-Bus test later skips if it finds
    // no bus.
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return;
    // The address must be set before the first QDBusConnection::sessionBus() call, which reads it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", lines.at(0).trimmed().toUtf8());
    m_busPid = lines.at(1).trimmed().toLongLong();
}

void TestOverdueTimers::cleanupTestCase()
{
    // The forked daemon is no child of the test, so it has to be stopped by its pid.
    if (m_busPid > 0)
        ::kill(static_cast<pid_t>(m_busPid), SIGTERM);
}

void TestOverdueTimers::transferHalfASecondAfterStartAndAfterConsultar()
{
    Fixture f;
    ScriptedInteraction ui;
    // The grace date is the day before the clock's day, so the contract is due for transfer.
    f.overdue(1, QDate(2026, 12, 12));
    QElapsedTimer clock;
    clock.start();
    OverdueTimers timers(f.core.portfolio(), ui);
    timers.armTransfer();
    QVERIFY(timers.transferArmed());
    // Arming does not move anything at once; the first pass runs about half a second later.
    QCOMPARE(f.inPortfolio(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.inPortfolio(), 1, 3000);
    // At least 450 ms must have passed, which allows for timer slack below the half second.
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(!timers.transferArmed()); // off after its pass
    QCOMPARE(f.core.portfolio().list(PortfolioPage::kCartera).size(), 1);

    // "Consultar/Vens." asks for one more pass half a second later.
    f.overdue(2, QDate(2026, 12, 13));
    QVERIFY(f.core.portfolio().run(PortfolioPage::kConsultar, ui));
    QVERIFY(timers.transferArmed());
    QCOMPARE(f.inPortfolio(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.inPortfolio(), 2, 3000);
    // Transfers show nothing to the operator.
    QVERIFY(ui.events().isEmpty());
}

void TestOverdueTimers::noticesComeOutASecondApartWithoutHoldingTheWindow()
{
    Fixture f;
    TimedInteraction ui;
    // Registro 4 is past its grace date, registro 3 reaches it today and registro 5 reaches it
    // tomorrow, so only two notices are expected.
    f.overdue(4, QDate(2026, 12, 1));
    f.overdue(3, QDate(2026, 12, 13));
    f.overdue(5, QDate(2026, 12, 14)); // not yet
    // The intervals given here make the pass come after 300 ms, with notices 250 ms apart, as the
    // checks below expect.
    OverdueTimers timers(f.core.portfolio(), ui, nullptr, OverdueIntervals { 500, 300, 250 });
    int ticks = 0;
    QTimer beat;
    // The beat counts event-loop turns; if the notices blocked the loop, too few ticks would pass.
    connect(&beat, &QTimer::timeout, [&ticks]() { ++ticks; });
    beat.start(20);

    ui.clock.start();
    timers.armNotices();
    QVERIFY(timers.noticesArmed());
    QTRY_COMPARE_WITH_TIMEOUT(ui.names.size(), 2, 5000);
    // Registro 3's notice comes before registro 4's, even though registro 4 was inserted first.
    QCOMPARE(
        ui.names, (QStringList { QStringLiteral("DeadlineNotification_3"), QStringLiteral("DeadlineNotification_4") }));
    // The pass after 300 ms, the first notice a spacing later, the second one more spacing on.
    QVERIFY2(ui.arrivals.at(0) >= 540, qPrintable(QString::number(ui.arrivals.at(0))));
    QVERIFY2(ui.arrivals.at(1) - ui.arrivals.at(0) >= 240, qPrintable(QString::number(ui.arrivals.at(1))));
    // The event loop kept running throughout.
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
    QVERIFY(!timers.noticesArmed());
    // Once both notices are out, the timer is off and nothing is left waiting.
    QCOMPARE(timers.pendingNotices(), 0);
    QCOMPARE(f.inPortfolio(), 0); // notices move nothing
}

void TestOverdueTimers::desktopNoticeGoesToTheNotificationService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("no dbus-daemon to stand in for the desktop's session bus");
    FakeNotifications service;
    // The fake service is exported and takes the notification service's name on the private bus.
    QVERIFY(bus.registerObject(
        QStringLiteral("/org/freedesktop/Notifications"), &service, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    QWidget window;
    WidgetInteraction ui(&window);
    // The body contains non-ASCII characters, and it must arrive unchanged.
    const QString body
        = QStringLiteral("¡La fecha límite de Pago 12/12/2026 ha sido alcanzada!, …  Del registro Numero  5");
    ui.notify(QStringLiteral("DeadlineNotification_5"), QStringLiteral("Cadena de oro"), body);
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 1, 5000);
    QCOMPARE(service.calls.first().summary, QStringLiteral("Cadena de oro"));
    QCOMPARE(service.calls.first().body, body);
    // The notice's name travels as a hint, so the service can tell notices apart.
    QCOMPARE(service.calls.first().hints.value(QStringLiteral("x-valmora-name")).toString(),
        QStringLiteral("DeadlineNotification_5"));
    // A short wait gives a fallback box time to appear, if one wrongly would.
    QTest::qWait(100);
    QVERIFY(!window.findChild<QMessageBox*>()); // nothing in the window

    // The service is unregistered so that the next test finds no service on the bus.
    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

void TestOverdueTimers::withoutTheServiceANoticeIsAMessageThatDoesNotBlock()
{
    QWidget window;
    window.show();
    // The window must be shown, since the fallback box is made as a child of it.
    WidgetInteraction ui(&window);
    ui.notify(QStringLiteral("DeadlineNotification_9"), QStringLiteral("Reloj"), QStringLiteral("cuerpo"));
    // notify came back at once; the message shows up once the bus has said no.
    QMessageBox* box = nullptr;
    // The box is found by its object name, which is the notice's name.
    QTRY_VERIFY_WITH_TIMEOUT(
        (box = window.findChild<QMessageBox*>(QStringLiteral("DeadlineNotification_9"))) != nullptr, 5000);
    QCOMPARE(box->windowTitle(), QStringLiteral("Reloj"));
    QCOMPARE(box->text(), QStringLiteral("cuerpo"));
    // The box is non-modal and the interaction is not in a dialog, so the window stays usable
    // while the message shows.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!ui.inDialog());
    box->close();
}

QTEST_MAIN(TestOverdueTimers)
#include "TestOverdueTimers.moc"
