/*
 * Drives the command-line tool as a child process against a throwaway database and checks backup
 * and restore from its exit code, its standard output read as one JSON object, and its standard
 * error. runCli points the tool at the fixture's settings file through an environment variable.
 * clientsIn opens a database file on a separate connection and counts CLIENTE rows, so each test
 * can compare content before and after a run. The cases cover a round trip that keeps the replaced
 * file, refusal of a non-database file, refusal while a connection is held, and a host-style
 * address that must go to a server rather than be looked up as a file.
 */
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

// Outcome of one tool run; exitCode stays -1 and line stays empty when the process does not finish
// within the wait, so any comparison against 0 or 1 fails.
struct CliRun
{
    int exitCode = -1;
    QJsonObject line;
    QString errors;
};

CliRun runCli(TestDatabase& test, const QStringList& arguments)
{
    // Copies the caller's environment and adds VALMORA_CONFIG, so the child reads the fixture's
    // settings file instead of whatever the user's environment would select.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALMORA_CONFIG"), test.settings().fileName());
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VALMORA_CLI_PATH), arguments);
    CliRun run;
    // Waits up to 60 seconds; if the process never starts or outlives the wait, the default run is
    // returned instead of blocking the test.
    if (!cli.waitForFinished(60000))
        return run;
    run.exitCode = cli.exitCode();
    // Trimming removes the trailing line break; output that is not a JSON object gives an empty
    // object, and later value() lookups then yield empty strings.
    run.line = QJsonDocument::fromJson(cli.readAllStandardOutput().trimmed()).object();
    run.errors = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

// Opens a file of its own and counts the clients: -1 when it does not open.
int clientsIn(const QString& path)
{
    DatabaseSettings settings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
    // Every call takes a new connection name, e.g. count-1 and then count-2, so two counts in one
    // test never share a name.
    static int serial = 0;
    Database db(settings, QStringLiteral("count-%1").arg(++serial));
    try {
        db.open();
    } catch (...) {
        // A failure to open of any kind, including a file that is not a database, reads as -1 and
        // fails any comparison with a real count.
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
    void restoreRefusesWhileAnotherProgramHasTheFileOpen();
    void aServerDatabaseIsAskedOfTheServer();
};

// Backs up, adds one client, then restores the copy: the live file must have zero clients again,
// while the file moved aside keeps the added one.
void TestBackupCommand::backupThenRestoreKeepsThePreviousFile()
{
    TestDatabase test;
    QTemporaryDir drive;
    const CliRun backup = runCli(
        test, { QStringLiteral("backup"), QStringLiteral("--db"), test.path(), QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 0);
    const QString copy = backup.line.value(QStringLiteral("backup")).toString();
    // The reported path must lie in a CopiaDeSeguridad subfolder of the target and start with
    // Backup_, compared in native separators because that is the form the tool prints.
    QVERIFY2(copy.startsWith(QDir::toNativeSeparators(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_")))),
        qPrintable(copy));

    {
        // Scoped so this connection is gone before the restore runs, since a restore with the file
        // held open is refused (see restoreRefusesWhileAnotherProgramHasTheFileOpen).
        DatabaseSettings settings = test.databaseSettings();
        Database db(settings, QStringLiteral("seed"));
        db.open();
        seedClient(db, QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    }
    const CliRun restore = runCli(test, { QStringLiteral("restore"), QStringLiteral("--db"), test.path(), copy });
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(clientsIn(test.path()), 0);
    const QString previous = restore.line.value(QStringLiteral("previous")).toString();
    // chopped(4) drops a four-character extension, e.g. a path ending VA.FDB becomes one ending
    // VA, so the moved-aside file must begin with that stem followed by "-anterior-".
    QVERIFY2(previous.startsWith(test.path().chopped(4) + QStringLiteral("-anterior-")), qPrintable(previous));
    QCOMPARE(clientsIn(previous), 1);
}

// A 32 KiB file of 'x' named like a backup must make the restore exit 1 with the restore error
// prefix, and the existing client must still be there.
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
}

// A connection held open by the test must make the backup exit 1 without even creating the
// CopiaDeSeguridad folder.
void TestBackupCommand::refusesADatabaseOpenElsewhere()
{
    TestDatabase test;
    QTemporaryDir drive;
    Database open(test.databaseSettings(), QStringLiteral("held"));
    open.open();
    // Uses the held connection before the tool starts, so the file is open here and not only
    // configured.
    countRows(open, QStringLiteral("CLIENTE"));
    const CliRun backup = runCli(
        test, { QStringLiteral("backup"), QStringLiteral("--db"), test.path(), QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 1);
    QVERIFY(!QFileInfo::exists(drive.filePath(QStringLiteral("CopiaDeSeguridad"))));
}

void TestBackupCommand::restoreRefusesWhileAnotherProgramHasTheFileOpen()
{
    TestDatabase test;
    QTemporaryDir drive;
    const CliRun backup = runCli(
        test, { QStringLiteral("backup"), QStringLiteral("--db"), test.path(), QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 0);
    // A program that opened the file and saves while the restore prepares its copy.
    Database open(test.databaseSettings(), QStringLiteral("held-during-restore"));
    open.open();
    seedClient(open, QStringLiteral("1003"), QStringLiteral("EVA RUIZ"));
    const CliRun restore = runCli(test,
        { QStringLiteral("restore"), QStringLiteral("--db"), test.path(),
            backup.line.value(QStringLiteral("backup")).toString() });
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(restore.errors.contains(QStringLiteral("abierta en otro programa")), qPrintable(restore.errors));
    // Writing again after the refused restore shows the held connection still works; both clients
    // must then be present.
    seedClient(open, QStringLiteral("1004"), QStringLiteral("RAUL DIAZ"));
    open.close();
    QCOMPARE(clientsIn(test.path()), 2);
    QCOMPARE(
        QDir(test.dir()).entryList({ QStringLiteral("VA*FDB*") }).join(QLatin1Char(',')), QStringLiteral("VA.FDB"));
}

void TestBackupCommand::aServerDatabaseIsAskedOfTheServer()
{
    // Nobody listens on the port: the tool tries the server instead of looking for a file of that name.
    TestDatabase test;
    QTemporaryDir drive;
    const CliRun backup = runCli(test,
        { QStringLiteral("backup"), QStringLiteral("--db"), QStringLiteral("127.0.0.1/1:/datos/VA.fdb"),
            QStringLiteral("--to"), drive.path() });
    QCOMPARE(backup.exitCode, 1);
    QVERIFY2(backup.errors.contains(QStringLiteral("Error al realizar la copia de seguridad: No se pudo conectar")),
        qPrintable(backup.errors));
    QVERIFY2(!backup.errors.contains(QStringLiteral("no se encontró")), qPrintable(backup.errors));
    QVERIFY(QDir(drive.filePath(QStringLiteral("CopiaDeSeguridad"))).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestBackupCommand)
#include "TestBackupCommand.moc"
