// valmora-cli ends every failure with a message and a non-zero exit, never with an abort.
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

class TestCliFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureEndsWithAMessage_data();
    void failureEndsWithAMessage();
};

void TestCliFailures::failureEndsWithAMessage_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says");
    QTest::newRow("half of the database file") << QStringLiteral("half") << QStringLiteral("base de datos");
    QTest::newRow("not a database") << QStringLiteral("text") << QStringLiteral("no es una base de datos");
    QTest::newRow("database user without rights") << QStringLiteral("user") << QStringLiteral("no tiene permiso");
}

void TestCliFailures::failureEndsWithAMessage()
{
    QFETCH(QString, damage);
    QFETCH(QString, says);
    TestDatabase test;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (damage == QLatin1String("half") || damage == QLatin1String("text")) {
        QFile file(test.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("half")) {
            file.resize(file.size() / 2);
        } else {
            file.resize(0);
            file.write(QByteArray(64 * 1024, 'x'));
        }
    } else {
        const QString ini = test.dir() + QStringLiteral("/cajero.ini");
        Settings settings(ini);
        settings.setValue(QStringLiteral("database/user"), QStringLiteral("CAJERO"));
        settings.setValue(QStringLiteral("database/password"), QStringLiteral("caja"));
        env.insert(QStringLiteral("VALMORA_CONFIG"), ini);
    }
    const QString script = test.dir() + QStringLiteral("/guion.json");
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(R"({"steps": [{"window": "Tfmenu", "operation": "activate"}]})");
    scriptFile.close();

    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VALMORA_CLI_PATH), { QStringLiteral("run"), QStringLiteral("--db"), test.path(), script });
    QVERIFY(cli.waitForFinished(120000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(err.contains(says), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("terminate called")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCliFailures)
#include "TestCliFailures.moc"
