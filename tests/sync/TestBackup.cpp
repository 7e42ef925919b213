#include "sync/Backup.h"

#include "app/ScriptedInteraction.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

class NoDrives : public RemovableDrives
{
public:
    QStringList roots() const override { return {}; }
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// Counts a table's rows in a database file opened on a connection of its own.
int rowsInFile(const QString& path, const QString& table)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("copy-reader"));
        db.setDatabaseName(path);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("quillbeck"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
                rows = query.value(0).toInt();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy-reader"));
    return rows;
}

const QString kSavedPrefix = QStringLiteral("Copia de seguridad guardada en: ");

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesTheClosedFileAndReopens();
    void noDriveSaysNothing();
    void missingDatabaseIsSaid();
    void unwritableDriveIsSaid();
    void backupsASecondApartAreSeparateAndTheSameSecondOverwrites();
    void refusedWhileATransactionIsOpen();
    void aFailedRenameLeavesNoBackupNamedFile();
    void settingsFolderReplacesTheDrives();
    void copyThatDoesNotOpenIsNotKept();
};

void TestBackup::copiesTheClosedFileAndReopens()
{
    TestDatabase test;
    QTemporaryDir drive;
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    const int attachments = test.db().attachments();
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);

    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Saved));
    const QString expected
        = QDir::toNativeSeparators(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_2026_12_13_10_00_00.fdb")));
    QCOMPARE(outcome.path, expected);
    QCOMPARE(ui.messages(), QStringList { kSavedPrefix + expected });
    QCOMPARE(filesIn(drive.filePath(QStringLiteral("CopiaDeSeguridad"))),
        QStringList { QStringLiteral("Backup_2026_12_13_10_00_00.fdb") });
    QCOMPARE(rowsInFile(outcome.path, QStringLiteral("CLIENTE")), 1);
    // The connection was closed for the copy and is open again for whatever comes next.
    QVERIFY(test.db().isOpen());
    QCOMPARE(test.db().attachments(), attachments + 1);
    QCOMPARE(countRows(test.db(), QStringLiteral("CLIENTE")), 1);
}

void TestBackup::noDriveSaysNothing()
{
    TestDatabase test;
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), NoDrives(), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::NoDrive));
    QVERIFY(ui.events().isEmpty());
    QVERIFY(test.db().isOpen());
}

void TestBackup::missingDatabaseIsSaid()
{
    TestDatabase test;
    QTemporaryDir drive;
    DatabaseSettings settings = test.databaseSettings();
    settings.path = test.dir() + QStringLiteral("/NO-ESTA.FDB");
    Database db(settings, QStringLiteral("missing"));
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(db, FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::NoDatabase));
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("La base de datos no se encontró.") });
    QVERIFY(filesIn(drive.path()).isEmpty());
}

void TestBackup::unwritableDriveIsSaid()
{
    // The tests may run as root, for whom no folder is read-only: a file where the folder must go refuses it the same.
    TestDatabase test;
    QTemporaryDir drive;
    QFile blocker(drive.filePath(QStringLiteral("CopiaDeSeguridad")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Failed));
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("No se pudo crear la carpeta en la memoria USB.") });
    QVERIFY(test.db().isOpen());
}

void TestBackup::backupsASecondApartAreSeparateAndTheSameSecondOverwrites()
{
    TestDatabase test;
    QTemporaryDir drive;
    const FixedRemovableDrive drives(drive.path());
    ScriptedInteraction ui;
    QCOMPARE(int(BackupDatabase(test.db(), drives, test.clock(), ui).result), int(BackupOutcome::Result::Saved));
    test.clock().set(test.clock().now().addSecs(1));
    seedClient(test.db(), QStringLiteral("1002"), QStringLiteral("LUIS GOMEZ"));
    QCOMPARE(int(BackupDatabase(test.db(), drives, test.clock(), ui).result), int(BackupOutcome::Result::Saved));
    const QString folder = drive.filePath(QStringLiteral("CopiaDeSeguridad"));
    QCOMPARE(filesIn(folder),
        (QStringList {
            QStringLiteral("Backup_2026_12_13_10_00_00.fdb"), QStringLiteral("Backup_2026_12_13_10_00_01.fdb") }));
    QCOMPARE(rowsInFile(folder + QStringLiteral("/Backup_2026_12_13_10_00_00.fdb"), QStringLiteral("CLIENTE")), 0);

    // Within the same second the later copy replaces the earlier one.
    seedClient(test.db(), QStringLiteral("1003"), QStringLiteral("EVA RUIZ"));
    QCOMPARE(int(BackupDatabase(test.db(), drives, test.clock(), ui).result), int(BackupOutcome::Result::Saved));
    QCOMPARE(filesIn(folder).size(), 2);
    QCOMPARE(rowsInFile(folder + QStringLiteral("/Backup_2026_12_13_10_00_01.fdb"), QStringLiteral("CLIENTE")), 2);
}

void TestBackup::refusedWhileATransactionIsOpen()
{
    TestDatabase test;
    QTemporaryDir drive;
    ScriptedInteraction ui;
    Transaction transaction(test.db());
    seedClient(test.db(), QStringLiteral("1004"), QStringLiteral("RAUL DIAZ"));
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Failed));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Error al realizar la copia de seguridad: ")));
    QVERIFY(filesIn(drive.filePath(QStringLiteral("CopiaDeSeguridad"))).isEmpty());
    // The operation that was under way is untouched and still commits.
    transaction.commit();
    QCOMPARE(countRows(test.db(), QStringLiteral("CLIENTE")), 1);
}

void TestBackup::aFailedRenameLeavesNoBackupNamedFile()
{
    TestDatabase test;
    QTemporaryDir drive;
    // A folder already holds the backup's name: the finished copy cannot take it.
    QVERIFY(QDir().mkpath(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_2026_12_13_10_00_00.fdb/x"))));
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Failed));
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Error al realizar la copia de seguridad: ")));
    QCOMPARE(filesIn(drive.filePath(QStringLiteral("CopiaDeSeguridad"))),
        QStringList { QStringLiteral("Backup_2026_12_13_10_00_00.fdb") });
    QVERIFY(QFileInfo(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_2026_12_13_10_00_00.fdb"))).isDir());
    QVERIFY(test.db().isOpen());
    QCOMPARE(countRows(test.db(), QStringLiteral("CLIENTE")), 0);
}

void TestBackup::settingsFolderReplacesTheDrives()
{
    TestDatabase test;
    test.settings().setValue(QStringLiteral("backup/folder"), QStringLiteral("/media/prueba/USB"));
    QCOMPARE(
        removableDrivesFromSettings(test.settings())->roots(), QStringList { QStringLiteral("/media/prueba/USB") });
    test.settings().setValue(QStringLiteral("backup/folder"), QString());
    QVERIFY(dynamic_cast<SystemRemovableDrives*>(removableDrivesFromSettings(test.settings()).get()));
}

void TestBackup::copyThatDoesNotOpenIsNotKept()
{
    TestDatabase test;
    QTemporaryDir folder;
    QFile junk(test.dir() + QStringLiteral("/no-es-base.fdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(64 * 1024, 'x'));
    junk.close();
    const QString target = folder.filePath(QStringLiteral("Backup_prueba.fdb"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
        copyDatabaseFile(junk.fileName(), target, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck")));
    QVERIFY(filesIn(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
