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

// The engine, once attached, would otherwise take the signal, shut itself down under the program and leave
// the process running.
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
    QCOMPARE(app.exec(), 128 + SIGTERM);
    // The grace period that would end a program stuck on its way out; this one is done.
    ::alarm(0);
    QVERIFY(terminationRequested());
    // The engine declined to shut itself down: the connection still answers and closes normally.
    QCOMPARE(countRows(test.db(), QStringLiteral("RETROVENTA")), 0);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "TestTerminationSignals.moc"
