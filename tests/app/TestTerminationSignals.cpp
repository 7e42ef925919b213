#include "app/TerminationSignals.h"
#include "support/TestDatabase.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

class TestTerminationSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aTerminationSignalEndsTheEventLoopWithTheDatabaseOpen();
};

// The engine, once attached, would otherwise swallow the signal and leave the process running. It shuts
// itself down on the signal too, so one process can test one signal.
void TestTerminationSignals::aTerminationSignalEndsTheEventLoopWithTheDatabaseOpen()
{
    const int signalNumber = SIGTERM;
    QCoreApplication& app = *QCoreApplication::instance();
    quitOnTerminationSignals(app);
    TestDatabase test;
    QVERIFY(test.db().isOpen());

    QTimer::singleShot(50, [signalNumber] { ::raise(signalNumber); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&app] { app.exit(7); });
    watchdog.start(10000);
    QVERIFY(!terminationRequested());
    QCOMPARE(app.exec(), 0);
    // The grace period that would end a program stuck on its way out; this one is done.
    ::alarm(0);
    QVERIFY(terminationRequested());
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "TestTerminationSignals.moc"
