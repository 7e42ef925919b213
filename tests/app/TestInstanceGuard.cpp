/*
 * Checks that InstanceGuard lets one guard take a lock file under the temporary directory and
 * refuses a second guard until the first releases it. TMPDIR points at a fresh folder, so each
 * test starts with no lock.
 */
#include "app/InstanceGuard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestInstanceGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceIsRefused();
    void lockIsFreeAgainAfterRelease();
};

void TestInstanceGuard::secondInstanceIsRefused()
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    InstanceGuard first;
    QVERIFY(first.tryAcquire());
    QVERIFY(first.lockPath().endsWith(QStringLiteral("/Valmora.exe.lock")));
    InstanceGuard second;
    QVERIFY(!second.tryAcquire());
}

void TestInstanceGuard::lockIsFreeAgainAfterRelease()
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    {
        InstanceGuard first;
        QVERIFY(first.tryAcquire());
        first.release();
    }
    InstanceGuard next;
    QVERIFY(next.tryAcquire());
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "TestInstanceGuard.moc"
