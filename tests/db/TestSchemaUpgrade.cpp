/*
 * Tests how SchemaUpgrade::prepare and Database::createFile handle files the program did not
 * build, or did not finish building. Shop files are made from shop-schema.sql through
 * Database::createFileFrom, seeded through a separate connection, and then reopened and upgraded.
 * The tests check the backup copy beside the file, widened columns, added indexes, keys and the
 * version row, and data migrations. They also check that incomplete and newer schemas are refused
 * and that a second prepare changes nothing. Helper queries read the engine's RDB$ catalog. main
 * doubles as a child process that creates a file and kills itself at a chosen stage, which the
 * last test uses to check that an interrupted creation leaves nothing under the database's name.
 */
#include "access/LoginPage.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"
#include "db/Transaction.h"
#include "inventory/Articles.h"
#include "inventory/RecyclingPage.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

DatabaseSettings settingsFor(const QString& path)
{
    // The same user and password for every file these tests make, so any helper can reopen any of
    // them.
    return DatabaseSettings { path, QStringLiteral("SYSDBA"), QStringLiteral("quillbeck") };
}

QStringList shopStatements()
{
    // Next to this source: found from the source path, or from the test program in build/tests.
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../../tests/db/shop-schema.sql");
    if (!QFileInfo::exists(path))
        path = QFINDTESTDATA("shop-schema.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("shop-schema.sql not found");
    // Schema::split turns the script into separate statements, which callers can then filter or
    // extend.
    return Schema::split(QString::fromUtf8(file.readAll()));
}

// A shop's file: the data model's plain tables, built by another program, with a few rows of its own.
QString makeShopFile(const QString& dir, const QStringList& statements = shopStatements())
{
    // The file is always named VA.FDB in the given directory.
    const QString path = QDir(dir).filePath(QStringLiteral("VA.FDB"));
    Database::createFileFrom(settingsFor(path), statements);
    return path;
}

int scalar(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    // Returns -1 when there is no row, so a missing row is not confused with a count of 0.
    return query.next() ? query.value(0).toInt() : -1;
}

int charLength(Database& db, const QString& table, const QString& column)
{
    // RDB$CHARACTER_LENGTH counts characters, not bytes. Returns -1 when the table or column is
    // not found.
    Query query(db,
        QStringLiteral("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                       "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = :t "
                       "AND rf.RDB$FIELD_NAME = :c"));
    query.bind(QStringLiteral("t"), table).bind(QStringLiteral("c"), column).exec();
    return query.next() ? query.value(0).toInt() : -1;
}

bool hasIndex(Database& db, const QString& name)
{
    Query query(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :n"));
    query.bind(QStringLiteral("n"), name).exec();
    return query.next();
}

bool hasTable(Database& db, const QString& name)
{
    Query query(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :n"));
    query.bind(QStringLiteral("n"), name).exec();
    return query.next();
}

// Stands in for the first start: create the file when it is missing, open it, check it.
void startOn(const QString& path)
{
    // Creates the file only when it is missing, then opens it and prepares it.
    if (!QFileInfo::exists(path))
        Database::createFile(settingsFor(path));
    Database db(settingsFor(path), QStringLiteral("start"));
    db.open();
    SchemaUpgrade::prepare(db);
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shopFileIsCopiedAndBroughtUpToDate();
    void shopUserSignsInAndHisPasswordIsHashed();
    void incompleteFileIsRefused_data();
    void incompleteFileIsRefused();
    void newerSchemaIsRefused();
    void theOpenBoxKeepsWhatTheDrawerPaidBeforeTheUpgrade();
    void articlesWithoutUnitsAreOneUnitAtTheirValue();
    void whatSchemaSqlAddsLaterIsMadeAtOpening();
    void createdFileHasForcedWritesAndItsVersion();
    void interruptedCreationNeverLeavesABrokenFile_data();
    void interruptedCreationNeverLeavesABrokenFile();
};

void TestSchemaUpgrade::shopFileIsCopiedAndBroughtUpToDate()
{
    QTemporaryDir dir;
    const QString path = makeShopFile(dir.path());
    {
        // The inner block closes the shop's connection before the upgrading connection opens the
        // file.
        Database shop(settingsFor(path), QStringLiteral("shop"));
        shop.open();
        Query(shop, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('0012345', 'Ana Peña')")).exec();
        Query(shop, QStringLiteral("INSERT INTO AUX (ID, REG) VALUES (7, 1)")).exec();
        // Both figures are below 2147483647, so they fit the shop's 32-bit columns.
        Query(shop, QStringLiteral("INSERT INTO SAID (ID, PATRIMONIO, TOTAL) VALUES (1, 2000000000, 2100000000)"))
            .exec();
    }

    Database db(settingsFor(path), QStringLiteral("upgraded"));
    db.open();
    const SchemaUpgrade::Outcome outcome = SchemaUpgrade::prepare(db);
    // A shop file has no version row, so preparing it counts as an upgrade.
    QVERIFY(outcome.upgraded);

    // The copy next to the file is the shop's file as it was.
    QVERIFY(QFileInfo(outcome.backupPath).absolutePath() == QFileInfo(path).absolutePath());
    {
        Database backup(settingsFor(outcome.backupPath), QStringLiteral("backup"));
        backup.open();
        // The backup has no version table and still has the shop's 20-character PASSWORD, so it
        // was copied before any change.
        QVERIFY(!hasTable(backup, QStringLiteral("VERSIONESQUEMA")));
        QCOMPARE(charLength(backup, QStringLiteral("USUARIO"), QStringLiteral("PASSWORD")), 20);
    }

    // What the program writes fits; what it relies on is there; the shop's rows are kept.
    QCOMPARE(charLength(db, QStringLiteral("USUARIO"), QStringLiteral("PASSWORD")), 255);
    QCOMPARE(charLength(db, QStringLiteral("CLIENTE"), QStringLiteral("NOMBRES")), 200);
    QCOMPARE(charLength(db, QStringLiteral("RETROVENTA"), QStringLiteral("DESCRIPCION")), 1000);
    // 3012345678 is above 2147483647, so CLIENTEID must have been widened beyond 32 bits.
    Query(db, QStringLiteral("INSERT INTO PLANSEPARE (ID, CLIENTEID) VALUES (1, 3012345678)")).exec();
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM PLANSEPARE WHERE CLIENTEID = 3012345678")), 1);
    Query(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PESO) VALUES (1, 12.125)")).exec();
    // PESO keeps three decimals, and ACTIVO, which is not given, must default to true.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM RETROVENTA WHERE PESO = 12.125 AND ACTIVO")), 1);
    for (const char* index : { "IX_RETROVENTA_REGISTRO_DESC", "IX_ABONOS_FECHA", "IX_BALANCE_N_REFERENCIA" })
        QVERIFY2(hasIndex(db, QString::fromLatin1(index)), index);
    // Keys the database fills: the shop's own trigger stays, a key nothing filled gets one.
    Query(db, QStringLiteral("INSERT INTO BALANCE (N) VALUES (1)")).exec();
    Query(db, QStringLiteral("INSERT INTO AUX (REG) VALUES (2)")).exec();
    // The shop's AUX row has ID 7, so the key the upgrade adds continues at 8 rather than starting
    // over.
    QCOMPARE(scalar(db, QStringLiteral("SELECT ID FROM AUX WHERE REG = 2")), 8);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM BALANCE WHERE ID IS NOT NULL")), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE NOMBRES = 'Ana Peña'")), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT VERSION FROM VERSIONESQUEMA")), Schema::kVersion);
    // The closing's snapshot and history hold sums past 32 bits; the shop's snapshots keep their figures.
    Query(db, QStringLiteral("INSERT INTO SAID (ID, PATRIMONIO, TOTAL) VALUES (2, 9999999990, 13000099987)")).exec();
    Query(db, QStringLiteral("INSERT INTO HYCAJA (ID, CAJAINICIO, CIERRECAJA) VALUES (1, 100000, 3000099997)")).exec();
    // The shop's SAID row keeps its exact figures after its columns are changed.
    QCOMPARE(scalar(db,
                 QStringLiteral("SELECT COUNT(*) FROM SAID WHERE ID = 1 AND PATRIMONIO = 2000000000 AND TOTAL "
                                "= 2100000000")),
        1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM SAID WHERE TOTAL = 13000099987")), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM HYCAJA WHERE CIERRECAJA = 3000099997")), 1);

    // The next opening finds the version row and changes nothing.
    QVERIFY(!SchemaUpgrade::prepare(db).upgraded);
}

void TestSchemaUpgrade::shopUserSignsInAndHisPasswordIsHashed()
{
    QTemporaryDir dir;
    const QString path = makeShopFile(dir.path());
    {
        Database shop(settingsFor(path), QStringLiteral("shop"));
        shop.open();
        Query(shop,
            QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) "
                           "VALUES ('1001', 'Gerente', 'gerente', 'clave123', 'admin')"))
            .exec();
    }
    TestDatabase test; // settings and clock only
    // Points the settings at the shop file, so Core opens and prepares it as it would at startup.
    test.settings().setValue(QStringLiteral("database/path"), path);
    Core core(test.settings(), test.clock());
    core.openDatabase();
    LoginPage& page = core.loginPage();
    page.setField(LoginPage::kUsuario, QStringLiteral("gerente"));
    page.setField(LoginPage::kPassword, QStringLiteral("clave123"));
    ScriptedInteraction ui;
    // The shop's password is still plain text, and signing in with it must succeed without errors.
    QVERIFY(page.run(LoginPage::kIngresar, ui));
    QCOMPARE(ui.errors(), QStringList());
    QVERIFY(core.session().signedIn);
    Query stored(core.database(), QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = '1001'"));
    stored.exec();
    QVERIFY(stored.next());
    // After sign-in the stored value is no longer the plain password.
    QVERIFY(stored.value(0).toString() != QLatin1String("clave123"));
}

void TestSchemaUpgrade::incompleteFileIsRefused_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("missing");
    const QStringList shop = shopStatements();
    QStringList noRetroventa;
    // Leaves out only the statements that create RETROVENTA.
    for (const QString& s : shop) {
        if (!s.startsWith(QLatin1String("CREATE TABLE RETROVENTA")))
            noRetroventa << s;
    }
    QTest::newRow("a table missing") << noRetroventa << QStringLiteral("RETROVENTA");
    QTest::newRow("a column missing") << (QStringList(shop) << QStringLiteral("ALTER TABLE RETROVENTA DROP ACTIVO"))
                                      << QStringLiteral("RETROVENTA.ACTIVO");
    QTest::newRow("a computed column missing")
        << (QStringList(shop) << QStringLiteral("ALTER TABLE CARTERA DROP DIAS")) << QStringLiteral("CARTERA.DIAS");
    // With no tables at all, the message must name CLIENTE.
    QTest::newRow("an empty database") << QStringList() << QStringLiteral("CLIENTE");
}

void TestSchemaUpgrade::incompleteFileIsRefused()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    const QString path = makeShopFile(dir.path(), statements);
    Database db(settingsFor(path), QStringLiteral("incomplete"));
    db.open();
    try {
        SchemaUpgrade::prepare(db);
        QFAIL("an incomplete file was accepted");
    } catch (const DbError& e) {
        // The error is of kind Schema. Its text says the database is incomplete and names the
        // missing table, or the missing TABLE.COLUMN.
        QCOMPARE(e.kind(), DbErrorKind::Schema);
        QVERIFY2(e.text().contains(QStringLiteral("está incompleta")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(missing), qPrintable(e.text()));
    }
    // Nothing was added to it, and no copy was needed.
    QVERIFY(!hasTable(db, QStringLiteral("VERSIONESQUEMA")));
    // Only VA.FDB is in the directory, so the check ran before any backup copy was made.
    QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral("*.FDB") }), QStringList { QStringLiteral("VA.FDB") });
}

// A shop's file with its box open since yesterday: the contracts and purchases since then count as paid out of
// the drawer (a 3-unit purchase as three units, a sold-out one as one), older ones and exported rows do not; a
// second opening adds nothing.
void TestSchemaUpgrade::theOpenBoxKeepsWhatTheDrawerPaidBeforeTheUpgrade()
{
    QTemporaryDir dir;
    const QString path = makeShopFile(dir.path());
    const QDate today = QDate::currentDate();
    {
        Database shop(settingsFor(path), QStringLiteral("shop"));
        shop.open();
        const auto exec
            = [&shop](const QString& sql, const QDate& day) { Query(shop, sql).bind(QStringLiteral("d"), day).exec(); };
        // The box was opened yesterday. Contract 10 from yesterday is counted, and contract 9 from
        // the day before is not.
        exec(QStringLiteral("INSERT INTO MCAJA (ID, FECHA, TIPOMOVIMIENTO, MONTO) VALUES (1, :d, 'apertura', 100000)"),
            today.addDays(-1));
        exec(QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHAI, CAP) VALUES (10, :d, 300000)"),
            today.addDays(-1));
        exec(
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHAI, CAP) VALUES (9, :d, 500000)"), today.addDays(-2));
        // Today's 3 units at 20000 are paid out as 60000. The sold-out row with CANTIDAD 0 below
        // is counted as one unit, 15000, and the row marked N = '1' is not counted.
        exec(QStringLiteral("INSERT INTO COMDIRECTA (ID, FECHA, MES1, CANTIDAD) VALUES (20, :d, 20000, 3)"), today);
        exec(
            QStringLiteral("INSERT INTO COMDIRECTA (ID, FECHA, MES1, CANTIDAD, SEPARE) VALUES (21, :d, 15000, 0, '1')"),
            today);
        exec(QStringLiteral("INSERT INTO COMDIRECTA (ID, FECHA, MES1, CANTIDAD, N) VALUES (22, :d, 70000, 1, '1')"),
            today);
        // Bought earlier, its cost raised while the box was open; another's raised before the opening.
        exec(QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, FECHA, MES1, CANTIDAD, ADICION, FECHAA) VALUES "
                            "(23, 23, '2020-01-01', 60000, 1, 10000, :d)"),
            today);
        exec(QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, FECHA, MES1, CANTIDAD, ADICION, FECHAA) VALUES "
                            "(24, 24, '2020-01-01', 60000, 1, 5000, :d)"),
            today.addDays(-3));
    }
    Database db(settingsFor(path), QStringLiteral("upgraded"));
    db.open();
    QVERIFY(SchemaUpgrade::prepare(db).upgraded);
    const auto payouts = [&db]() {
        Query query(db, QStringLiteral("SELECT ORIGEN, REFERENCIA, VALOR FROM EGRESOCAJA ORDER BY REFERENCIA"));
        query.exec();
        QStringList rows;
        // ORIGEN is trimmed so trailing spaces do not break the comparison.
        while (query.next())
            rows << query.value(0).toString().trimmed() + QLatin1Char('|') + query.value(1).toString()
                    + QLatin1Char('|') + query.value(2).toString();
        return rows;
    };
    // Ordered by REFERENCIA: contract 10, purchases 20 and 21, and the cost addition on 23.
    const QStringList expected { QStringLiteral("RETROVENTA|10|300000"), QStringLiteral("COMPRA|20|60000"),
        QStringLiteral("COMPRA|21|15000"), QStringLiteral("ADICIONCOSTO|23|10000") };
    QCOMPARE(payouts(), expected);
    // A second opening is not an upgrade and adds no payout rows.
    QVERIFY(!SchemaUpgrade::prepare(db).upgraded);
    QCOMPARE(payouts(), expected);
}

// Articles the shop's program moved out of custody carry no units and no unit cost. Once opened here, each is one
// unit costing its value: it can be written off at that value and its unit taken by a credit sale or a plan.
void TestSchemaUpgrade::articlesWithoutUnitsAreOneUnitAtTheirValue()
{
    QTemporaryDir dir;
    const QString path = makeShopFile(dir.path());
    {
        Database shop(settingsFor(path), QStringLiteral("shop"));
        shop.open();
        // 30 and 31 have no units and no unit cost and are marked N = '1'. 32 has 2 units at 50000
        // but no unit cost. 33 is complete.
        for (const char* sql :
            { "INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, VALOR, FECHA, EXPORTAR, N) VALUES (30, 30, 'RELOJ', "
              "90000, '2026-01-10', 'Y', '1')",
                "INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, VALOR, FECHA, EXPORTAR, N) VALUES (31, 31, 'CADENA', "
                "45000, '2026-01-10', 'Y', '1')",
                "INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, VALOR, FECHA) VALUES (32, 32, 'ARETES', 2, "
                "50000, '2026-01-10')",
                "INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, FECHA) VALUES (33, 33, 'ANILLO', "
                "3, 1000, 3000, '2026-01-10')" })
            Query(shop, QString::fromLatin1(sql)).exec();
    }
    TestDatabase test; // settings and clock only
    test.settings().setValue(QStringLiteral("database/path"), path);
    Core core(test.settings(), test.clock());
    core.openDatabase();
    Database& db = core.database();
    const auto article = [&db](int id) {
        Query query(db, QStringLiteral("SELECT CANTIDAD, MES1, VALOR FROM COMDIRECTA WHERE ID = :id"));
        query.bind(QStringLiteral("id"), id).exec();
        return query.next()
            ? QStringLiteral("%1|%2|%3").arg(toText(query.value(0)), toText(query.value(1)), toText(query.value(2)))
            : QStringLiteral("gone");
    };
    QCOMPARE(article(30), QStringLiteral("1|90000|90000"));
    // 50000 over 2 units gives a unit cost of 25000.
    QCOMPARE(article(32), QStringLiteral("2|25000|50000"));
    QCOMPARE(article(33), QStringLiteral("3|1000|3000")); // a complete row stays as it was

    // Written off at its value.
    Session& session = core.session();
    // The test makes the session a signed-in admin directly instead of going through the login
    // page.
    session.role = QStringLiteral("admin");
    session.signedIn = true;
    core.menu().activate();
    RecyclingPage& recycling = core.recycling();
    ScriptedInteraction ui;
    QVERIFY(recycling.run(RecyclingPage::kMostrar, ui));
    recycling.setField(RecyclingPage::kPagina, RecyclingPage::kCompras);
    const RowSet listed = recycling.list(RecyclingPage::kCompras);
    // Searches the listed purchases for article 30. The test fails if it is not offered.
    int row = -1;
    for (int i = 0; i < listed.size(); ++i)
        if (listed.value(i, QStringLiteral("ID")).toInt() == 30)
            row = i;
    QVERIFY2(row >= 0, "the article without units is not offered for a write-off");
    recycling.selectRow(RecyclingPage::kCompras, row);
    QVERIFY(recycling.run(RecyclingPage::kSeleccionar, ui));
    // The queued true answers the confirmation that the write-off asks for.
    ui.queueAnswer(true);
    QVERIFY(recycling.run(RecyclingPage::kExportar, ui));
    QCOMPARE(ui.errors(), QStringList());
    // Written off at its value, 90000, and removed from the inventory.
    QCOMPARE(scalar(db, QStringLiteral("SELECT VALOR FROM DESECHOS WHERE PRODUCTO = 'RELOJ'")), 90000);
    QCOMPARE(article(30), QStringLiteral("gone"));

    // Its one unit taken, as a credit sale or a plan takes it.
    {
        Transaction tx(db);
        // Takes the one unit of article 31 inside a committed transaction. The test expects no
        // value back.
        QVERIFY(!Articles::takeUnits(db, 31, 1, QDate(2026, 12, 13)).has_value());
        tx.commit();
    }
    QCOMPARE(article(31), QStringLiteral("gone"));
}

void TestSchemaUpgrade::newerSchemaIsRefused()
{
    TestDatabase test;
    // A version one above what the program knows must be refused with a "más reciente" error.
    Query(test.db(), QStringLiteral("UPDATE VERSIONESQUEMA SET VERSION = VERSION + 1")).exec();
    try {
        SchemaUpgrade::prepare(test.db());
        QFAIL("a newer schema was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbErrorKind::Schema);
        QVERIFY2(e.text().contains(QStringLiteral("más reciente")), qPrintable(e.text()));
    }
}

void TestSchemaUpgrade::whatSchemaSqlAddsLaterIsMadeAtOpening()
{
    // A file of this program built before schema.sql declared an index and a column of the program's own:
    // its version row carries the older schema's digest.
    TestDatabase test;
    Database& db = test.db();
    // Undoes parts of what schema.sql builds: an index and a column of the version table. It also
    // adds a table the program does not declare and gives the version row a different digest.
    Query::execDirect(db, QStringLiteral("DROP INDEX IX_ABONOS_FECHA"));
    Query::execDirect(db, QStringLiteral("ALTER TABLE VERSIONESQUEMA DROP FECHA"));
    Query::execDirect(db, QStringLiteral("CREATE TABLE OTRA (ID INTEGER)"));
    Query(db, QStringLiteral("UPDATE VERSIONESQUEMA SET HUELLA = 'anterior'")).exec();

    const SchemaUpgrade::Outcome outcome = SchemaUpgrade::prepare(db);
    // The digest differs from Schema::fingerprint(), so the file is upgraded and a backup is made.
    QVERIFY(outcome.upgraded);
    QVERIFY(!outcome.backupPath.isEmpty());
    QVERIFY(hasIndex(db, QStringLiteral("IX_ABONOS_FECHA")));
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM VERSIONESQUEMA WHERE FECHA IS NOT NULL")), 1);
    QVERIFY(hasTable(db, QStringLiteral("OTRA"))); // what the program does not know is left alone
    Query digest(db, QStringLiteral("SELECT HUELLA FROM VERSIONESQUEMA"));
    digest.exec();
    QVERIFY(digest.next());
    // After the upgrade the stored digest equals the current schema's fingerprint.
    QCOMPARE(digest.value(0).toString(), Schema::fingerprint());
}

void TestSchemaUpgrade::createdFileHasForcedWritesAndItsVersion()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VA.FDB"));
    Database::createFile(settingsFor(path));
    // The file under creationPath is gone once the creation has finished.
    QVERIFY(!QFileInfo::exists(Database::creationPath(path)));
    Database db(settingsFor(path), QStringLiteral("created"));
    db.open();
    // MON$FORCED_WRITES reads 1, so forced writes are on.
    QCOMPARE(scalar(db, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT VERSION FROM VERSIONESQUEMA")), Schema::kVersion);
    QVERIFY(!SchemaUpgrade::prepare(db).upgraded);
}

void TestSchemaUpgrade::interruptedCreationNeverLeavesABrokenFile_data()
{
    QTest::addColumn<QString>("stage");
    // Each name is a stage that createFile reports to its callback. The child dies when it reaches
    // the named stage.
    for (const char* stage : { "archivo", "sentencia 1", "sentencia 40", "esquema", "version", "escrituras" })
        QTest::newRow(stage) << QString::fromLatin1(stage);
}

void TestSchemaUpgrade::interruptedCreationNeverLeavesABrokenFile()
{
    QFETCH(QString, stage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VA.FDB"));

    // The first start, killed at this stage of the creation.
    QProcess child;
    // Runs this same program in its child mode with the target path and the stage, and waits up to
    // 60 seconds.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--crear-y-morir"), path, stage });
    QVERIFY(child.waitForFinished(60000));
    // A crash exit shows that the child reached the stage and killed itself.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(!QFileInfo::exists(path), "a half-built file took the database's name");

    // The next start creates the file again and opens it.
    startOn(path);
    Database db(settingsFor(path), QStringLiteral("after"));
    db.open();
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM RETROVENTA")), 0);
    QCOMPARE(scalar(db, QStringLiteral("SELECT VERSION FROM VERSIONESQUEMA")), Schema::kVersion);
    // No creation file is left beside the database, including the one from the killed child.
    QVERIFY(!QFileInfo::exists(Database::creationPath(path)));
}

int main(int argc, char** argv)
{
    // Child mode: exactly three arguments, with the flag first, then the path and the stage.
    if (argc == 4 && qstrcmp(argv[1], "--crear-y-morir") == 0) {
        QCoreApplication app(argc, argv);
        const QString stage = QString::fromLocal8Bit(argv[3]);
        Database::createFile(settingsFor(QString::fromLocal8Bit(argv[2])), [&stage](const QString& reached) {
            // SIGKILL ends the process at once, so none of the creation's own cleanup runs.
            if (reached == stage)
                std::raise(SIGKILL);
        });
        // Reached only when the stage never came up. The parent then sees a normal exit and fails.
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSchemaUpgrade test;
    // Sets the source path that QFINDTESTDATA uses. A custom main needs this, because none of the
    // QTEST_*_MAIN macros is used here.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestSchemaUpgrade.moc"
