// valmora-cli ends every failure with a message and a non-zero exit, never with an abort.
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test starts the program named by the VALMORA_CLI_PATH string macro as a child process and
// judges it only by its exit status, exit code and standard error.
class TestCliFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureEndsWithAMessage_data();
    void failureEndsWithAMessage();
    void aNameWithoutAFolderIsAFileInTheWorkingFolder();
};

// Each row names a kind of damage, which failureEndsWithAMessage acts on, and a piece of text that
// standard error must contain; the expected texts are the program's own Spanish messages.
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
    // The two file damages change the database in place; the third leaves the file whole and
    // instead points the program at a settings file that names a database user.
    if (damage == QLatin1String("half") || damage == QLatin1String("text")) {
        QFile file(test.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("half")) {
            // Cutting the file to half its size, for example 1 MiB down to 512 KiB, keeps its
            // first bytes and loses the rest.
            file.resize(file.size() / 2);
        } else {
            // Emptying the file and then writing 64 KiB of 'x' leaves a file of ordinary size that
            // holds no database at all.
            file.resize(0);
            file.write(QByteArray(64 * 1024, 'x'));
        }
    } else {
        const QString ini = test.dir() + QStringLiteral("/cajero.ini");
        Settings settings(ini);
        settings.setValue(QStringLiteral("database/user"), QStringLiteral("CAJERO"));
        settings.setValue(QStringLiteral("database/password"), QStringLiteral("caja"));
        // The child sees these settings only through VALMORA_CONFIG in the environment it is
        // given.
        env.insert(QStringLiteral("VALMORA_CONFIG"), ini);
    }
    const QString script = test.dir() + QStringLiteral("/guion.json");
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    // Every row uses the same one-step script, so the damage is the only thing that differs
    // between rows.
    scriptFile.write(R"({"steps": [{"window": "Tfmenu", "operation": "activate"}]})");
    scriptFile.close();

    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VALMORA_CLI_PATH), { QStringLiteral("run"), QStringLiteral("--db"), test.path(), script });
    // Fails the test if the child is still running after 120 s.
    QVERIFY(cli.waitForFinished(120000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // An abort or crash would end in CrashExit, so NormalExit together with exit code 1 means the
    // program chose to fail.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(err.contains(says), qPrintable(err));
    // "terminate called" is what the GNU C++ runtime prints when an exception escapes to
    // std::terminate; its absence shows that no exception went unhandled.
    QVERIFY2(!err.contains(QStringLiteral("terminate called")), qPrintable(err));
}

// Relative database names given to create-db and run must resolve against the child's working
// folder, here a fresh temporary folder, and not against the test's own folder.
void TestCliFailures::aNameWithoutAFolderIsAFileInTheWorkingFolder()
{
    TestDatabase test;
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("guion.json"));
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(R"({"steps": [{"window": "Tfmenu", "operation": "activate"}]})");
    scriptFile.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALMORA_CONFIG"), test.settings().fileName());
    // Returns -1 when the child does not finish within 120 s and leaves errors untouched;
    // otherwise it stores the child's standard error and returns its exit code.
    const auto runCli = [&](const QStringList& arguments, QString* errors) {
        QProcess cli;
        cli.setProcessEnvironment(env);
        cli.setWorkingDirectory(folder.path());
        cli.start(QStringLiteral(VALMORA_CLI_PATH), arguments);
        if (!cli.waitForFinished(120000))
            return -1;
        *errors = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitCode();
    };
    QString errors;
    // create-db builds it under its temporary name and renames it: nothing else is left.
    QCOMPARE(runCli({ QStringLiteral("create-db"), QStringLiteral("tienda.fdb") }, &errors), 0);
    // Listing tienda* would also catch a temporary file left next to the result, so only
    // tienda.fdb may be found.
    QCOMPARE(
        QDir(folder.path()).entryList({ QStringLiteral("tienda*") }), QStringList { QStringLiteral("tienda.fdb") });
    QCOMPARE(
        runCli({ QStringLiteral("run"), QStringLiteral("--db"), QStringLiteral("tienda.fdb"), script }, &errors), 0);
    // run creates a file that is not there yet, as it does for a path.
    QCOMPARE(runCli({ QStringLiteral("run"), QStringLiteral("--db"), QStringLiteral("otra.fdb"), script }, &errors), 0);
    // errors holds the last run's standard error and is shown as the failure text if the file is
    // missing.
    QVERIFY2(QFileInfo(folder.filePath(QStringLiteral("otra.fdb"))).isFile(), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestCliFailures)
#include "TestCliFailures.moc"
