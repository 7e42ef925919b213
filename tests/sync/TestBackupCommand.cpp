#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct CliRun
{
    int exitCode = -1;
    QJsonObject line;
    QString errors;
};

CliRun runCli(TestDatabase& test, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALMORA_CONFIG"), test.settings().fileName());
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VALMORA_CLI_PATH), arguments);
    CliRun run;
    if (!cli.waitForFinished(60000))
        return run;
    run.exitCode = cli.exitCode();
    run.line = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object();
    run.errors = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

// Opens a file of its own and counts the clients: -1 when it does not open.
int clientsIn(const QString& path)
{
    DatabaseSettings settings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
    static int serial = 0;
    Database db(settings, QStringLiteral("count-%1").arg(++serial));
    try {
        db.open();
    } catch (...) {
        return -1;
    }
    return countRows(db, QStringLiteral("CLIENTE"));
}

} // namespace

class TestBackupCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupThenRestoreKeepsThePreviousFile();
    void restoreRefusesAFileThatIsNotADatabase();
    void refusesADatabaseOpenElsewhere();
};

void TestBackupCommand::backupThenRestoreKeepsThePreviousFile()
{
    TestDatabase test;
    QTemporaryDir drive;
    const CliRun backup = runCli(
        test, { QStringLiteral("backup"), QStringLiteral("--db"), test.path(), QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 0);
    const QString copy = backup.line.value(QStringLiteral("backup")).toString();
    QVERIFY2(copy.startsWith(QDir::toNativeSeparators(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_")))),
        qPrintable(copy));
    QCOMPARE(clientsIn(copy), 0);

    {
        DatabaseSettings settings = test.databaseSettings();
        Database db(settings, QStringLiteral("seed"));
        db.open();
        seedClient(db, QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    }
    const CliRun restore = runCli(test, { QStringLiteral("restore"), QStringLiteral("--db"), test.path(), copy });
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(clientsIn(test.path()), 0);
    const QString previous = restore.line.value(QStringLiteral("previous")).toString();
    QCOMPARE(previous, test.path() + QStringLiteral(".anterior"));
    QCOMPARE(clientsIn(previous), 1);
}

void TestBackupCommand::restoreRefusesAFileThatIsNotADatabase()
{
    TestDatabase test;
    {
        Database db(test.databaseSettings(), QStringLiteral("seed2"));
        db.open();
        seedClient(db, QStringLiteral("1002"), QStringLiteral("LUIS GOMEZ"));
    }
    QTemporaryDir folder;
    QFile junk(folder.filePath(QStringLiteral("Backup_roto.fdb")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(32 * 1024, 'x'));
    junk.close();
    const CliRun restore
        = runCli(test, { QStringLiteral("restore"), QStringLiteral("--db"), test.path(), junk.fileName() });
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(restore.errors.contains(QStringLiteral("Error al restaurar la copia de seguridad: ")),
        qPrintable(restore.errors));
    QCOMPARE(clientsIn(test.path()), 1);
    QVERIFY(!QFile::exists(test.path() + QStringLiteral(".parcial")));
}

void TestBackupCommand::refusesADatabaseOpenElsewhere()
{
    TestDatabase test;
    QTemporaryDir drive;
    Database open(test.databaseSettings(), QStringLiteral("held"));
    open.open();
    countRows(open, QStringLiteral("CLIENTE"));
    const CliRun backup = runCli(
        test, { QStringLiteral("backup"), QStringLiteral("--db"), test.path(), QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 1);
    QVERIFY(!QFileInfo::exists(drive.filePath(QStringLiteral("CopiaDeSeguridad"))));
}

QTEST_GUILESS_MAIN(TestBackupCommand)
#include "TestBackupCommand.moc"
