/*
 * Tests the number allocator. nextId reports the next free number for a KeyColumn without taking
 * it. takeId takes that number and works only inside runWithNumbers, which wraps the body in a
 * transaction. Taken numbers are remembered by marks that outlive deleted rows, and a rolled-back
 * take frees its number again. Files without marks start above every number other tables still
 * reference. runWithNumbers runs its body a second time only when the taken number collides with
 * another terminal's save. Other errors, and conflicts on rows the body did not number, are thrown
 * after one attempt. The named ObtenerUltimoConsecutivo functions are checked against their own
 * key columns.
 */
#include "db/DbError.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QtTest>

// Lets KeyColumn be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(KeyColumn)

class TestNextId : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyTableGivesOne_data();
    void emptyTableGivesOne();
    void largestPlusOneDespiteGaps();
    void namedMembersReadTheirOwnKey();
    void aNumberIsNeverHandedOutTwice_data();
    void aNumberIsNeverHandedOutTwice();
    void aFileWithoutMarksStartsAboveEveryReference_data();
    void aFileWithoutMarksStartsAboveEveryReference();
    void skipsANumberHeldByAnotherKindOfRow();
    void takesOnlyInsideATransaction();
    void aCollisionWithAnotherTerminalIsSavedUnderTheNextNumber_data();
    void aCollisionWithAnotherTerminalIsSavedUnderTheNextNumber();
    void otherFailuresAreNotRetried();
    void aConflictOnAnotherRowIsNotRunAgain();
};

void TestNextId::emptyTableGivesOne_data()
{
    QTest::addColumn<KeyColumn>("key");
    // Every key in this list must give 1 on an empty database. Each row is tagged with the enum's
    // numeric value.
    const KeyColumn all[] = { KeyColumn::RetroventaRegistro, KeyColumn::AdicionId, KeyColumn::AdicionIdReg,
        KeyColumn::AbonosIdReg, KeyColumn::AbonosIdAbono, KeyColumn::ComdirectaId, KeyColumn::VentasDirectasIdReg,
        KeyColumn::CarteraId, KeyColumn::ClientesId, KeyColumn::CategoriaId, KeyColumn::PendienteSubidaId,
        KeyColumn::GastoIdReg, KeyColumn::GastoId, KeyColumn::SaidId, KeyColumn::HycajaId, KeyColumn::MovCajaMayorId,
        KeyColumn::BalanceMenorId, KeyColumn::PlanSepareId, KeyColumn::PagosPlanSepareId,
        KeyColumn::PagosPlanSepareIdRecibo, KeyColumn::IlibreId, KeyColumn::CatalogoIdArticulo,
        KeyColumn::VentasCreditoIdVenta, KeyColumn::RecibosCajaIdRecibo, KeyColumn::DesechosId };
    for (KeyColumn key : all)
        QTest::newRow(QByteArray::number(static_cast<int>(key)).constData()) << key;
}

void TestNextId::emptyTableGivesOne()
{
    QFETCH(KeyColumn, key);
    TestDatabase test;
    QCOMPARE(nextId(test.db(), key), 1);
}

void TestNextId::largestPlusOneDespiteGaps()
{
    TestDatabase test;
    // Inserted out of order with gaps. The largest is 41, so the next is 42, and the gaps 1–2,
    // 4–16 and 18–40 are never reused.
    for (int registro : { 3, 41, 17 })
        execSql(test.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (%1)").arg(registro));
    QCOMPARE(ObtenerUltimoConsecutivo(test.db()), 42);
}

void TestNextId::namedMembersReadTheirOwnKey()
{
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG) VALUES (7, 30)"));
    execSql(test.db(), QStringLiteral("INSERT INTO ADICION (ID, IDREG) VALUES (5, 12)"));
    // 8 comes from ABONOS.IDABONO 7 and 31 from ABONOS.IDREG 30. 6 and 13 come from ADICION's ID 5
    // and IDREG 12. ObtenerUltimoConsecutivo2 reads a key with no rows here, so it gives 1.
    QCOMPARE(ObtenerUltimoConsecutivo111(test.db()), 8);
    QCOMPARE(ObtenerUltimoConsecutivo11(test.db()), 31);
    QCOMPARE(ObtenerUltimoConsecutivo1(test.db()), 6);
    QCOMPARE(ObtenerUltimoConsecutivo1reg(test.db()), 13);
    QCOMPARE(ObtenerUltimoConsecutivo2(test.db()), 1);
}

namespace {

// Takes one number in a run of its own and returns it, with no row written for it.
int take(Database& db, KeyColumn key)
{
    int number = 0;
    runWithNumbers(db, [&] { number = takeId(db, key); });
    return number;
}

} // namespace

// A contract, an article or a payment deleted after its number was handed out: the next one never gets it
// again, so the rows still naming it (payments, sales, ledger rows) never follow a new record.
void TestNextId::aNumberIsNeverHandedOutTwice_data()
{
    QTest::addColumn<KeyColumn>("key");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("remove");
    QTest::newRow("contract") << KeyColumn::RetroventaRegistro << "INSERT INTO RETROVENTA (REGISTRO) VALUES (:n)"
                              << "DELETE FROM RETROVENTA WHERE REGISTRO = :n";
    // The article row binds :n to both ID and IDREG.
    QTest::newRow("article") << KeyColumn::ComdirectaId << "INSERT INTO COMDIRECTA (ID, IDREG) VALUES (:n, :n)"
                             << "DELETE FROM COMDIRECTA WHERE ID = :n";
    QTest::newRow("portfolio row") << KeyColumn::CarteraId << "INSERT INTO CARTERA (ID, IDREG) VALUES (:n, 1)"
                                   << "DELETE FROM CARTERA WHERE ID = :n";
    QTest::newRow("sale") << KeyColumn::VentasDirectasIdReg << "INSERT INTO VENTASDIRECTAS (IDREG) VALUES (:n)"
                          << "DELETE FROM VENTASDIRECTAS WHERE IDREG = :n";
}

void TestNextId::aNumberIsNeverHandedOutTwice()
{
    QFETCH(KeyColumn, key);
    QFETCH(QString, insert);
    QFETCH(QString, remove);
    TestDatabase test;
    Database& db = test.db();
    int first = 0;
    runWithNumbers(db, [&] {
        first = takeId(db, key);
        Query(db, insert).bind(QStringLiteral("n"), first).exec();
    });
    QCOMPARE(first, 1);
    // The row that used number 1 is deleted, but its mark remains, so 1 is not offered again.
    Query(db, remove).bind(QStringLiteral("n"), first).exec();
    QCOMPARE(nextId(db, key), 2);
    // nextId did not take 2, so the next take still gets 2.
    QCOMPARE(take(db, key), 2);
    // Taken but never saved (the operation failed after taking it): a rolled-back number is free again.
    try {
        // Number 2 was taken and committed without a row, so it stays used. This run takes 3 and
        // then throws, and the rollback leaves 3 free for the next take.
        runWithNumbers(db, [&] {
            takeId(db, key);
            throw DbError(QStringLiteral("fallo"));
        });
    } catch (const DbError&) {
    }
    QCOMPARE(take(db, key), 3);
}

// A shop's database from before the marks: the first number is above every one its rows still name.
void TestNextId::aFileWithoutMarksStartsAboveEveryReference_data()
{
    QTest::addColumn<KeyColumn>("key");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("expected");
    const QString contract = QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (3)");
    // The contract table's own largest value is 3, but CARTERA.IDREG 40 still names a contract, so
    // numbering starts at 41. The rows below follow the same pattern with other referencing
    // columns.
    QTest::newRow("contract in the portfolio")
        << KeyColumn::RetroventaRegistro
        << QStringList { contract, QStringLiteral("INSERT INTO CARTERA (ID, IDREG) VALUES (1, 40)") } << 41;
    QTest::newRow("contract sold from the inventory")
        << KeyColumn::RetroventaRegistro
        << QStringList { contract, QStringLiteral("INSERT INTO COMDIRECTA (ID, REGISTRO) VALUES (1, 33)") } << 34;
    QTest::newRow("paid-off contract's payments")
        << KeyColumn::RetroventaRegistro
        << QStringList { contract, QStringLiteral("INSERT INTO ABONOS (IDABONO, REG) VALUES (1, 50)") } << 51;
    QTest::newRow("deleted contract's ledger rows")
        << KeyColumn::RetroventaRegistro
        << QStringList { contract, QStringLiteral("INSERT INTO BALANCE (N, REFERENCIA) VALUES (0, 60)") } << 61;
    const QString article = QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG) VALUES (5, 5)");
    QTest::newRow("sold-out article's sale")
        << KeyColumn::ComdirectaId
        << QStringList { article, QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF) VALUES (1, 30)") } << 31;
    QTest::newRow("deleted article's cost addition")
        << KeyColumn::ComdirectaId
        << QStringList { article, QStringLiteral("INSERT INTO BALANCE (N, REFERENCIA) VALUES (2, 44)") } << 45;
    QTest::newRow("article under a contract's number")
        << KeyColumn::ComdirectaId
        << QStringList { article, QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG) VALUES (6, 70)") } << 71;
    QTest::newRow("payment's ledger rows")
        << KeyColumn::AbonosIdReg
        << QStringList { QStringLiteral("INSERT INTO BALANCE (N, REFERENCIA) VALUES (6, 12)") } << 13;
    // The cash row's account number does not affect the result. Only REFERENCIA 20 sets the start
    // at 21.
    QTest::newRow("deleted expense's cash row")
        << KeyColumn::GastoIdReg
        << QStringList { QStringLiteral("INSERT INTO BALANCE (N, NUMERO_CUENTA, REFERENCIA) VALUES (2, 110505, 20)") }
        << 21;
    QTest::newRow("free income's ledger rows")
        << KeyColumn::IlibreId << QStringList { QStringLiteral("INSERT INTO BALANCE (N, REFERENCIA) VALUES (4, 8)") }
        << 9;
}

void TestNextId::aFileWithoutMarksStartsAboveEveryReference()
{
    QFETCH(KeyColumn, key);
    QFETCH(QStringList, rows);
    QFETCH(int, expected);
    TestDatabase test;
    for (const QString& sql : rows)
        execSql(test.db(), sql);
    // The peek and the first take must agree. The second take must be one higher, which shows that
    // the first was marked.
    QCOMPARE(nextId(test.db(), key), expected);
    QCOMPARE(take(test.db(), key), expected);
    QCOMPARE(take(test.db(), key), expected + 1);
}

// A number another kind of row still holds is skipped even below the mark's reach: a contract number kept in
// the portfolio, a contract number that names an article.
void TestNextId::skipsANumberHeldByAnotherKindOfRow()
{
    TestDatabase test;
    Database& db = test.db();
    QCOMPARE(take(db, KeyColumn::RetroventaRegistro), 1);
    // Contract 1 is marked, and the portfolio holds 2 and 3, so the next contract number is 4, not
    // 2.
    execSql(db, QStringLiteral("INSERT INTO CARTERA (ID, IDREG) VALUES (1, 2)"));
    execSql(db, QStringLiteral("INSERT INTO CARTERA (ID, IDREG) VALUES (2, 3)"));
    QCOMPARE(nextId(db, KeyColumn::RetroventaRegistro), 4);
    QCOMPARE(take(db, KeyColumn::RetroventaRegistro), 4);

    QCOMPARE(take(db, KeyColumn::ComdirectaId), 1);
    // Article 1 is already taken, and this row's IDREG holds 2, so the next article number is 3.
    execSql(db, QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, REGISTRO) VALUES (1, 2, 2)"));
    QCOMPARE(take(db, KeyColumn::ComdirectaId), 3);
}

void TestNextId::takesOnlyInsideATransaction()
{
    TestDatabase test;
    // Taking a number outside runWithNumbers must throw.
    QVERIFY_THROWS_EXCEPTION(DbError, takeId(test.db(), KeyColumn::RetroventaRegistro));
}

// Two terminals: the other one saves between this one's start and its taking a number. The other terminal
// either keeps the marks (this program) or does not (a plain insert, as an older program would).
void TestNextId::aCollisionWithAnotherTerminalIsSavedUnderTheNextNumber_data()
{
    QTest::addColumn<bool>("otherKeepsMarks");
    QTest::newRow("other terminal keeps the marks") << true;
    QTest::newRow("other terminal inserts only") << false;
}

void TestNextId::aCollisionWithAnotherTerminalIsSavedUnderTheNextNumber()
{
    QFETCH(bool, otherKeepsMarks);
    TestDatabase test;
    Database& mine = test.db();
    Database other(test.databaseSettings(), QStringLiteral("other-terminal"));
    other.open();
    // Contract 1 is taken and saved before the race, so the other terminal's next number is 2.
    QCOMPARE(take(mine, KeyColumn::RetroventaRegistro), 1);
    execSql(mine, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (1)"));

    int attempts = 0;
    int saved = 0;
    runWithNumbers(mine, [&] {
        // Only on the first attempt does the other terminal save contract 2. This happens after
        // this attempt has started and before it takes its own number.
        if (++attempts == 1) {
            // This transaction's snapshot is older than what the other terminal commits now.
            Transaction tx(other);
            // Without marks, the other terminal writes 2 directly, as a program that only inserts
            // would.
            const int theirs = otherKeepsMarks ? takeId(other, KeyColumn::RetroventaRegistro) : 2;
            Query(other, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (:n)"))
                .bind(QStringLiteral("n"), theirs)
                .exec();
            tx.commit();
        }
        // The first attempt clashes with the committed 2. The second attempt takes and saves 3.
        saved = takeId(mine, KeyColumn::RetroventaRegistro);
        Query(mine, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (:n)"))
            .bind(QStringLiteral("n"), saved)
            .exec();
    });
    QCOMPARE(attempts, 2);
    QCOMPARE(saved, 3);
    // Rows 1, 2 and 3, with none lost and none duplicated.
    QCOMPARE(countRows(mine, QStringLiteral("RETROVENTA")), 3);
    // The other terminal also sees 3 as taken.
    QCOMPARE(nextId(other, KeyColumn::RetroventaRegistro), 4);
}

void TestNextId::otherFailuresAreNotRetried()
{
    TestDatabase test;
    Database& db = test.db();
    int attempts = 0;
    try {
        runWithNumbers(db, [&] {
            ++attempts;
            takeId(db, KeyColumn::RetroventaRegistro);
            // The 30-character CEDULA makes the insert fail with an error that is not a collision.
            Query(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA) VALUES (1, :c)"))
                .bind(QStringLiteral("c"), QString(30, QLatin1Char('9')))
                .exec();
        });
        QFAIL("the over-long identity was stored");
    } catch (const DbError&) {
    }
    // One attempt only. The rolled-back take leaves 1 as the next number.
    QCOMPARE(attempts, 1);
    QCOMPARE(nextId(db, KeyColumn::RetroventaRegistro), 1);
}

// Two terminals changing the same contract: running the writes again would overwrite the other terminal's
// change with what this one read before; the conflict is reported instead.
void TestNextId::aConflictOnAnotherRowIsNotRunAgain()
{
    TestDatabase test;
    Database& mine = test.db();
    execSql(mine, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CAPITAL) VALUES (1, 100)"));
    Database other(test.databaseSettings(), QStringLiteral("other-terminal"));
    other.open();
    int attempts = 0;
    try {
        // On the first attempt the other terminal commits CAPITAL 200 after this transaction has
        // started, so this terminal's update to 150 conflicts with it.
        runWithNumbers(mine, [&] {
            if (++attempts == 1) {
                Transaction tx(other);
                execSql(other, QStringLiteral("UPDATE RETROVENTA SET CAPITAL = 200 WHERE REGISTRO = 1"));
                tx.commit();
            }
            execSql(mine, QStringLiteral("UPDATE RETROVENTA SET CAPITAL = 150 WHERE REGISTRO = 1"));
        });
        QFAIL("the other terminal's change was overwritten");
    } catch (const DbError&) {
    }
    // The conflict reaches the caller after a single attempt, and the other terminal's 200 stays.
    QCOMPARE(attempts, 1);
    Query capital(mine, QStringLiteral("SELECT CAPITAL FROM RETROVENTA WHERE REGISTRO = 1"));
    capital.exec();
    QVERIFY(capital.next());
    QCOMPARE(capital.value(0).toInt(), 200);
}

QTEST_GUILESS_MAIN(TestNextId)
#include "TestNextId.moc"
