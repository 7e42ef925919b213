/*
 * Exercises BackupDatabase and restoreBackup against per-test copies of the database. A backup
 * writes into a CopiaDeSeguridad folder on a drive, named from the fixed clock's time to the
 * second. Each test checks the outcome, the messages collected by ScriptedInteraction and the
 * files left behind; restored files are checked by counting rows on a connection of their own.
 * Restores must refuse damaged or foreign input without touching the target, and must keep the
 * file they replace. A last table-driven test checks how FirebirdServices::targetOf splits a
 * connection string into its service address and database path.
 */
#include "sync/Backup.h"

#include "app/ScriptedInteraction.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"
#include "sync/FirebirdServices.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

class NoDrives : public RemovableDrives
{
public:
    // Reporting no roots makes BackupDatabase find no drive at all.
    QStringList roots() const override { return {}; }
};

QStringList filesIn(const QString& folder)
{
    // Lists both files and subfolders (without . and ..), so tests can assert the exact set of
    // names a backup left, partial files and folders included.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

DatabaseSettings settingsAt(const QString& path)
{
    return DatabaseSettings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
}

// Counts a table's rows in a database file opened on a connection of its own: -1 when it does not open.
int rowsInFile(const QString& path, const QString& table)
{
    // The serial gives every reader a distinct connection name; the Database object lives only for
    // this call.
    static int serial = 0;
    Database db(settingsAt(path), QStringLiteral("copy-reader-%1").arg(++serial));
    try {
        db.open();
        return countRows(db, table);
    } catch (const std::exception&) {
        return -1;
    }
}

// Restores a backup into a new file of its own folder and counts the clients there: -1 when it is refused.
int clientsInBackup(const QString& backup)
{
    // The static folder outlives each call, so every restored file stays on disk until exit, and
    // the serial gives each restore a fresh target that never replaces an earlier one.
    static QTemporaryDir folder;
    static int serial = 0;
    const QString path = folder.filePath(QStringLiteral("restaurada-%1.fdb").arg(++serial));
    try {
        // The restore time is fixed, so the result does not depend on the test's clock.
        restoreBackup(settingsAt(path), backup, QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    } catch (const std::exception&) {
        return -1;
    }
    return rowsInFile(path, QStringLiteral("CLIENTE"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY and QCOMPARE return only from this helper, but the failure is still recorded against
    // the running test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kSavedPrefix = QStringLiteral("Copia de seguridad guardada en: ");

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backsUpWithTheConnectionOpen();
    void backupTakenWhileAnotherConnectionWritesRestoresWhole();
    void noDriveSaysNothing();
    void missingDatabaseIsSaid();
    void unwritableDriveIsSaid();
    void backupsASecondApartAreSeparateAndTheSameSecondOverwrites();
    void aTransactionLeftOpenIsNotInTheBackup();
    void aFailedRenameLeavesNoBackupNamedFile();
    void aKilledBackupsPartialFileGoes();
    void settingsFolderReplacesTheDrives();
    void restoreRefusesWhatIsNotAWholeShopDatabase_data();
    void restoreRefusesWhatIsNotAWholeShopDatabase();
    void everyRestoreKeepsTheFileItReplaced();
    void restoreAcceptsAPlainCopyOfADatabaseFile();
    void pathsWithAccentsWork();
    void serviceOfADatabaseName_data();
    void serviceOfADatabaseName();
};

void TestBackup::backsUpWithTheConnectionOpen()
{
    TestDatabase test;
    QTemporaryDir drive;
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    // Recorded before the backup, so the later comparison shows that the backup left no extra
    // attachment behind.
    const int attachments = test.db().attachments();
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);

    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Saved));
    // The expected name comes from the fixed clock at 10:00:00 and uses native separators, just as
    // the outcome and the message do.
    const QString expected
        = QDir::toNativeSeparators(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_2026_12_13_10_00_00.fdb")));
    QCOMPARE(outcome.path, expected);
    QCOMPARE(ui.messages(), QStringList { kSavedPrefix + expected });
    QCOMPARE(filesIn(drive.filePath(QStringLiteral("CopiaDeSeguridad"))),
        QStringList { QStringLiteral("Backup_2026_12_13_10_00_00.fdb") });
    // The copy restores with exactly the one client seeded before the backup.
    QCOMPARE(clientsInBackup(outcome.path), 1);
    // The program's own connection was never closed.
    QVERIFY(test.db().isOpen());
    QCOMPARE(test.db().attachments(), attachments);
    // A write after the backup shows that the connection still works, not only that it reports
    // open.
    seedClient(test.db(), QStringLiteral("1002"), QStringLiteral("LUIS GOMEZ"));
    QCOMPARE(countRows(test.db(), QStringLiteral("CLIENTE")), 2);
}

void TestBackup::backupTakenWhileAnotherConnectionWritesRestoresWhole()
{
    TestDatabase test;
    QTemporaryDir drive;
    // Enough rows that the backup takes a while, and a second connection that keeps saving meanwhile.
    execSql(test.db(),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4000) DO BEGIN "
                       "INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('B' || :I, 'CLIENTE ' || :I); I = I + 1; END "
                       "END"));
    // `saved` is incremented only after seedClient returns, so its value never exceeds the number
    // of rows the writer has inserted.
    std::atomic<bool> stop { false };
    std::atomic<int> saved { 0 };
    std::thread writer([&] {
        Database db(test.databaseSettings(), QStringLiteral("writer"));
        db.open();
        while (!stop) {
            seedClient(db, QStringLiteral("W%1").arg(saved.load()), QStringLiteral("ESCRITOR"));
            ++saved;
        }
    });
    // Waits until at least five rows have been saved, so writing is already under way when the
    // backup starts.
    while (saved < 5)
        QThread::msleep(5);
    const int before = saved;
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);
    const int after = saved;
    stop = true;
    writer.join();

    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Saved));
    QVERIFY2(after > before, "the second connection saved nothing during the backup");
    // The restore validates every page and record before it keeps the file.
    const int clients = clientsInBackup(outcome.path);
    // The backup must hold every row inserted before it began and none inserted after it ended:
    // for example, before 12 and after 40 allow 4012 to 4040 clients.
    QVERIFY2(clients >= 4000 + before && clients <= 4000 + after, qPrintable(QString::number(clients)));
}

void TestBackup::noDriveSaysNothing()
{
    TestDatabase test;
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(test.db(), NoDrives(), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::NoDrive));
    // No drive means no message of any kind and no event at all for the operator.
    QVERIFY(ui.events().isEmpty());
    QVERIFY(test.db().isOpen());
}

void TestBackup::missingDatabaseIsSaid()
{
    TestDatabase test;
    QTemporaryDir drive;
    DatabaseSettings settings = test.databaseSettings();
    settings.path = test.dir() + QStringLiteral("/NO-ESTA.FDB");
    // The connection points at a file that does not exist and is never opened before the backup
    // runs.
    Database db(settings, QStringLiteral("missing"));
    ScriptedInteraction ui;
    const BackupOutcome outcome = BackupDatabase(db, FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::NoDatabase));
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("La base de datos no se encontró.") });
    // Not even the CopiaDeSeguridad folder is created when the database is missing.
    QVERIFY(filesIn(drive.path()).isEmpty());
}

void TestBackup::unwritableDriveIsSaid()
{
    // The tests may run as root, for whom no folder is read-only: a file where the folder must go refuses it the same.
    TestDatabase test;
    QTemporaryDir drive;
    // An empty file named CopiaDeSeguridad takes the folder's place, so creating the folder fails
    // whatever the user's privileges.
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
    // Advancing the clock one second gives the second backup a new name instead of replacing the
    // first.
    test.clock().set(test.clock().now().addSecs(1));
    seedClient(test.db(), QStringLiteral("1002"), QStringLiteral("LUIS GOMEZ"));
    QCOMPARE(int(BackupDatabase(test.db(), drives, test.clock(), ui).result), int(BackupOutcome::Result::Saved));
    const QString folder = drive.filePath(QStringLiteral("CopiaDeSeguridad"));
    QCOMPARE(filesIn(folder),
        (QStringList {
            QStringLiteral("Backup_2026_12_13_10_00_00.fdb"), QStringLiteral("Backup_2026_12_13_10_00_01.fdb") }));
    // The first copy predates client 1002, so it restores with no clients.
    QCOMPARE(clientsInBackup(folder + QStringLiteral("/Backup_2026_12_13_10_00_00.fdb")), 0);

    // Within the same second the later copy replaces the earlier one.
    seedClient(test.db(), QStringLiteral("1003"), QStringLiteral("EVA RUIZ"));
    QCOMPARE(int(BackupDatabase(test.db(), drives, test.clock(), ui).result), int(BackupOutcome::Result::Saved));
    // The third backup shares the second one's time stamp and replaces that file: there are still
    // two files, and the replaced one now holds both later clients.
    QCOMPARE(filesIn(folder).size(), 2);
    QCOMPARE(clientsInBackup(folder + QStringLiteral("/Backup_2026_12_13_10_00_01.fdb")), 2);
}

void TestBackup::aTransactionLeftOpenIsNotInTheBackup()
{
    TestDatabase test;
    QTemporaryDir drive;
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    ScriptedInteraction ui;
    // Another connection's operation is under way (this program never tells anything with its own one open).
    Database other(test.databaseSettings(), QStringLiteral("otra-operacion"));
    other.open();
    QSqlDatabase handle = other.handle();
    QVERIFY(handle.transaction());
    QSqlQuery insert(handle);
    // The insert stays uncommitted in the other connection's open transaction while the backup
    // runs.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('1004', 'RAUL DIAZ')")));
    const BackupOutcome outcome = BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui);
    QCOMPARE(int(outcome.result), int(BackupOutcome::Result::Saved));
    // Only the committed client appears in the backup.
    QCOMPARE(clientsInBackup(outcome.path), 1);
    // The operation that was under way is untouched and still commits.
    insert.finish();
    QVERIFY(handle.commit());
    QCOMPARE(countRows(test.db(), QStringLiteral("CLIENTE")), 2);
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
    // The only entry left is the blocking folder itself, so no partial file remains under another
    // name.
    QCOMPARE(filesIn(drive.filePath(QStringLiteral("CopiaDeSeguridad"))),
        QStringList { QStringLiteral("Backup_2026_12_13_10_00_00.fdb") });
    QVERIFY(QFileInfo(drive.filePath(QStringLiteral("CopiaDeSeguridad/Backup_2026_12_13_10_00_00.fdb"))).isDir());
    QVERIFY(test.db().isOpen());
}

void TestBackup::aKilledBackupsPartialFileGoes()
{
    TestDatabase test;
    QTemporaryDir drive;
    const QString folder = drive.filePath(QStringLiteral("CopiaDeSeguridad"));
    QVERIFY(QDir().mkpath(folder));
    // Left by a backup killed yesterday, and one that another program is writing right now.
    const QString stale = folder + QStringLiteral("/Backup_2026_12_12_18_00_00.fdb.parcial");
    const QString running = folder + QStringLiteral("/Backup_2026_12_13_09_59_59.fdb.parcial");
    // Both leftovers are written with the same content; only their modification times differ.
    writeFile(stale, QByteArray(1024, 'x'));
    writeFile(running, QByteArray(1024, 'x'));
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    // The stale leftover is dated a day back, while the other keeps the time it was just written.
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    old.close();
    ScriptedInteraction ui;
    QCOMPARE(int(BackupDatabase(test.db(), FixedRemovableDrive(drive.path()), test.clock(), ui).result),
        int(BackupOutcome::Result::Saved));
    // The day-old partial file is removed and the fresh one is kept next to the new backup.
    QCOMPARE(filesIn(folder),
        (QStringList { QStringLiteral("Backup_2026_12_13_09_59_59.fdb.parcial"),
            QStringLiteral("Backup_2026_12_13_10_00_00.fdb") }));
}

void TestBackup::settingsFolderReplacesTheDrives()
{
    TestDatabase test;
    test.settings().setValue(QStringLiteral("backup/folder"), QStringLiteral("/media/prueba/USB"));
    // A configured folder becomes the only root.
    QCOMPARE(
        removableDrivesFromSettings(test.settings())->roots(), QStringList { QStringLiteral("/media/prueba/USB") });
    test.settings().setValue(QStringLiteral("backup/folder"), QString());
    // An empty folder setting falls back to the system's removable drives.
    QVERIFY(dynamic_cast<SystemRemovableDrives*>(removableDrivesFromSettings(test.settings()).get()));
}

void TestBackup::restoreRefusesWhatIsNotAWholeShopDatabase_data()
{
    // Each row names a kind of bad input and a phrase that the refusal's message must contain.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("backup cut in half") << QStringLiteral("half-backup") << QStringLiteral("incompleta o dañada");
    QTest::newRow("database file cut in half") << QStringLiteral("half-file") << QStringLiteral("incompleta o dañada");
    QTest::newRow("not a backup") << QStringLiteral("junk") << QStringLiteral("no es una copia de seguridad");
    QTest::newRow("backup of an empty foreign database")
        << QStringLiteral("foreign-backup") << QStringLiteral("no es una base de datos de la tienda");
    QTest::newRow("empty foreign database file")
        << QStringLiteral("foreign-file") << QStringLiteral("no es una base de datos de la tienda");
}

void TestBackup::restoreRefusesWhatIsNotAWholeShopDatabase()
{
    QFETCH(QString, source);
    QFETCH(QString, refusal);
    TestDatabase test;
    QTemporaryDir folder;
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    // A shop file with some pages to cut.
    execSql(test.db(),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
                       "INSERT INTO CLIENTES (ID, NOMBRES) VALUES (:I, 'CLIENTE ' || :I); I = I + 1; END END"));
    const QString whole = folder.filePath(QStringLiteral("entera.fdb"));
    writeBackup(test.databaseSettings(), whole);
    const QString foreign = folder.filePath(QStringLiteral("ajena.fdb"));
    // A database holding one unrelated table, used for the two foreign rows.
    Database::createFileFrom(
        settingsAt(foreign), { QStringLiteral("CREATE TABLE NOTAS (ID INTEGER, TEXTO VARCHAR(40))") });

    const QString candidate = folder.filePath(QStringLiteral("Backup_candidata.fdb"));
    if (source == QLatin1String("half-backup")) {
        const QByteArray bytes = readFile(whole);
        writeFile(candidate, bytes.left(bytes.size() / 2));
    } else if (source == QLatin1String("half-file")) {
        // Half of the schema template, a raw database file rather than a backup.
        const QByteArray bytes = readFile(TestDatabase::templatePath());
        writeFile(candidate, bytes.left(bytes.size() / 2));
    } else if (source == QLatin1String("junk")) {
        writeFile(candidate, QByteArray(64 * 1024, 'x'));
    } else if (source == QLatin1String("foreign-backup")) {
        writeBackup(settingsAt(foreign), candidate);
    } else {
        QVERIFY(QFile::copy(foreign, candidate));
    }
    // The program's connection is closed before the restore, as the restore requires.
    test.db().close();

    try {
        restoreBackup(test.databaseSettings(), candidate, test.clock().now());
        // Reached only if the restore did not throw.
        QFAIL("the restore was accepted");
    } catch (const std::exception& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(refusal), e.what());
    }
    // Nothing was replaced and nothing was left behind.
    QCOMPARE(rowsInFile(test.path(), QStringLiteral("CLIENTE")), 1);
    // The filter is case-sensitive, so a leftover copy of the target, which keeps the .FDB
    // extension, would appear here.
    QCOMPARE(filesIn(test.dir()).filter(QStringLiteral(".FDB")), QStringList { QStringLiteral("VA.FDB") });
    // The whole backup of the same file is accepted.
    restoreBackup(test.databaseSettings(), whole, test.clock().now());
    QCOMPARE(rowsInFile(test.path(), QStringLiteral("CLIENTES")), 3000);
}

void TestBackup::everyRestoreKeepsTheFileItReplaced()
{
    TestDatabase test;
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("Backup_vacia.fdb"));
    // The backup is taken before the client is seeded, so it restores with no clients.
    writeBackup(test.databaseSettings(), backup);
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    test.db().close();

    const RestoreOutcome first = restoreBackup(test.databaseSettings(), backup, test.clock().now());
    // The replaced file is kept next to the target, named from the target's base name,
    // "-anterior-", the clock's stamp and the original extension.
    QCOMPARE(first.previous, test.dir() + QStringLiteral("/VA-anterior-2026_12_13_10_00_00.FDB"));
    QCOMPARE(rowsInFile(test.path(), QStringLiteral("CLIENTE")), 0);
    {
        Database db(test.databaseSettings(), QStringLiteral("after-first"));
        db.open();
        seedClient(db, QStringLiteral("1002"), QStringLiteral("LUIS GOMEZ"));
        seedClient(db, QStringLiteral("1003"), QStringLiteral("EVA RUIZ"));
    }
    // A second restore in the same second keeps the newest entries too.
    const RestoreOutcome second = restoreBackup(test.databaseSettings(), backup, test.clock().now());
    // A second restore in the same second finds that name taken and adds "-2".
    QCOMPARE(second.previous, test.dir() + QStringLiteral("/VA-anterior-2026_12_13_10_00_00-2.FDB"));
    // Each kept file holds what the target held just before that restore.
    QCOMPARE(rowsInFile(first.previous, QStringLiteral("CLIENTE")), 1);
    QCOMPARE(rowsInFile(second.previous, QStringLiteral("CLIENTE")), 2);
    QCOMPARE(rowsInFile(test.path(), QStringLiteral("CLIENTE")), 0);
}

void TestBackup::restoreAcceptsAPlainCopyOfADatabaseFile()
{
    // Earlier versions copied the database file itself: such a copy is restored once it validates.
    TestDatabase test;
    QTemporaryDir folder;
    seedClient(test.db(), QStringLiteral("1001"), QStringLiteral("ANA PEREZ"));
    test.db().close();
    const QString copy = folder.filePath(QStringLiteral("Backup_2025_01_01_10_00_00.fdb"));
    QVERIFY(QFile::copy(test.path(), copy));
    // The target folder does not exist yet, and no file is replaced, so `previous` stays empty.
    const QString target = folder.filePath(QStringLiteral("nueva/VA.FDB"));
    const RestoreOutcome outcome = restoreBackup(settingsAt(target), copy, test.clock().now());
    QVERIFY(outcome.previous.isEmpty());
    QCOMPARE(rowsInFile(target, QStringLiteral("CLIENTE")), 1);
}

void TestBackup::pathsWithAccentsWork()
{
    TestDatabase test;
    QTemporaryDir root;
    // Accented characters appear in the folder, the database file and the drive, to cover
    // non-ASCII paths in both backup and restore.
    const QString folder = root.filePath(QStringLiteral("josé"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Tienda Ñandú.fdb");
    QVERIFY(QFile::copy(TestDatabase::templatePath(), path));
    // The template copy is made writable, as TestDatabase does for its own copies.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString drive = root.filePath(QStringLiteral("Memoria Ñandú"));
    QVERIFY(QDir().mkpath(drive));
    QString backup;
    {
        Database db(settingsAt(path), QStringLiteral("accents"));
        db.open();
        seedClient(db, QStringLiteral("1001"), QStringLiteral("JOSÉ NÚÑEZ"));
        ScriptedInteraction ui;
        const BackupOutcome outcome = BackupDatabase(db, FixedRemovableDrive(drive), test.clock(), ui);
        QCOMPARE(ui.messages(), QStringList { kSavedPrefix + outcome.path });
        backup = outcome.path;
    }
    QVERIFY(backup.contains(QStringLiteral("Memoria Ñandú")));
    const RestoreOutcome outcome = restoreBackup(settingsAt(path), backup, test.clock().now());
    // The kept file's name keeps the accented base name and the lowercase extension of the
    // original.
    QCOMPARE(outcome.previous, folder + QStringLiteral("/Tienda Ñandú-anterior-2026_12_13_10_00_00.fdb"));
    QCOMPARE(rowsInFile(path, QStringLiteral("CLIENTE")), 1);
}

void TestBackup::serviceOfADatabaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("database");
    // Without a host part, the service name is a plain service_mgr and the whole string is the
    // path.
    QTest::newRow("local file") << QStringLiteral("/datos/VA.fdb") << QStringLiteral("service_mgr")
                                << QStringLiteral("/datos/VA.fdb");
    QTest::newRow("host") << QStringLiteral("caja:/datos/VA.fdb") << QStringLiteral("caja:service_mgr")
                          << QStringLiteral("/datos/VA.fdb");
    // Everything before the first colon (host, optionally /port) is placed in front of
    // service_mgr.
    QTest::newRow("host and port") << QStringLiteral("caja/3051:/datos/VA.fdb")
                                   << QStringLiteral("caja/3051:service_mgr") << QStringLiteral("/datos/VA.fdb");
    // Only the first colon separates the host, so the drive letter's colon stays in the path.
    QTest::newRow("windows server") << QStringLiteral("192.168.1.5:C:\\VABD\\VA.fdb")
                                    << QStringLiteral("192.168.1.5:service_mgr") << QStringLiteral("C:\\VABD\\VA.fdb");
    // A bracketed IPv6 host is kept whole with its port.
    QTest::newRow("ipv6 and port") << QStringLiteral("[::1]/3051:/datos/VA.fdb")
                                   << QStringLiteral("[::1]/3051:service_mgr") << QStringLiteral("/datos/VA.fdb");
    // For a URL, the service keeps the scheme, host and port, and the path begins after the slash
    // that follows them.
    QTest::newRow("url") << QStringLiteral("inet://caja:3051//datos/VA.fdb")
                         << QStringLiteral("inet://caja:3051/service_mgr") << QStringLiteral("/datos/VA.fdb");
}

void TestBackup::serviceOfADatabaseName()
{
    QFETCH(QString, name);
    QFETCH(QString, service);
    QFETCH(QString, database);
    const FirebirdServices::Target target = FirebirdServices::targetOf(name);
    QCOMPARE(target.service, service);
    QCOMPARE(target.database, database);
}

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
