/*
 * Tests the article stock steps against a fresh test database dated kToday. Each case seeds
 * article 7 and a bystander article 8, then runs one step inside a committed Transaction. It reads
 * row 7 of COMDIRECTA back and checks that row 8 is unchanged. takeUnits is checked for its
 * refusals (Missing or Short, with the units on hand) and for what it leaves behind: fewer units,
 * a row set aside, or a deleted row. The second test checks that VALOR stays CANTIDAD × MES1 after
 * taking, returning, restocking or editing a cell.
 */
#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/Articles.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// A fixed date given to TestDatabase, so "bought today" versus "bought earlier" is judged against
// it rather than the real clock.
const QDate kToday(2026, 12, 13);

} // namespace

class TestArticles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takeUnits_data();
    void takeUnits();
    void valueFollowsEveryChangeOfUnitsOrCost_data();
    void valueFollowsEveryChangeOfUnitsOrCost();
};

void TestArticles::takeUnits_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("cantidad");
    QTest::addColumn<QDate>("bought");
    QTest::addColumn<int>("units");
    // -1: no refusal; otherwise the reason.
    QTest::addColumn<int>("refusal");
    // The units the refusal reports as on hand; compared only when a refusal is expected.
    QTest::addColumn<int>("available");
    // The row afterwards: "gone", or "CANTIDAD SEPARE".
    QTest::addColumn<QString>("after");

    // none is the -1 that takeUnits reads as "no refusal"; the two reasons are enum values cast to
    // int so they fit an int column.
    const int none = -1;
    const int missing = static_cast<int>(StockRefusal::Reason::Missing);
    const int shortStock = static_cast<int>(StockRefusal::Reason::Short);
    QTest::newRow("enough stock") << true << 5 << kToday.addDays(-30) << 2 << none << 0 << "3 -";
    // CANTIDAD drops to 0 but the row stays with SEPARE 1 because the purchase date equals kToday;
    // one day earlier the row is deleted instead.
    QTest::newRow("the last units, bought today: set aside") << true << 2 << kToday << 2 << none << 0 << "0 1";
    QTest::newRow("the last units, bought earlier: gone")
        << true << 2 << kToday.addDays(-1) << 2 << none << 0 << "gone";
    // Asking for 2 of 1 is refused as Short, reports the 1 on hand, and leaves the row untouched.
    QTest::newRow("short stock") << true << 1 << kToday << 2 << shortStock << 1 << "1 -";
    // With article 7 never seeded the refusal is Missing with 0 available, and there is no row to
    // read back.
    QTest::newRow("row gone") << false << 0 << kToday << 1 << missing << 0 << "gone";
}

void TestArticles::takeUnits()
{
    QFETCH(bool, present);
    QFETCH(int, cantidad);
    QFETCH(QDate, bought);
    QFETCH(int, units);
    QFETCH(int, refusal);
    QFETCH(int, available);
    QFETCH(QString, after);

    TestDatabase test(kToday);
    Database& db = test.db();
    // present false leaves id 7 absent so the Missing case can be driven.
    if (present)
        seedArticle(db, { 7, QStringLiteral("Anillo"), cantidad, 1000, 2000, bought, {} });
    // Another article, to show that the step touches only its own row.
    seedArticle(db, { 8, QStringLiteral("Cadena"), 1, 500, 900, bought, {} });

    std::optional<StockRefusal> refused;
    {
        // The step runs inside a transaction that is committed before the row is queried, so the
        // checks see what the commit kept.
        Transaction tx(db);
        refused = Articles::takeUnits(db, 7, units, kToday);
        tx.commit();
    }
    QCOMPARE(refused.has_value(), refusal != -1);
    if (refused) {
        QCOMPARE(static_cast<int>(refused->reason), refusal);
        QCOMPARE(refused->available, available);
    }

    Query row(db, QStringLiteral("SELECT CANTIDAD, SEPARE FROM COMDIRECTA WHERE ID = 7"));
    row.exec();
    // Builds "CANTIDAD SEPARE" with "-" for a NULL SEPARE, or "gone" when row 7 no longer exists;
    // for example 5 units less 2 gives "3 -".
    const QString state = row.next() ? row.value(0).toString() + QLatin1Char(' ')
            + (row.value(1).isNull() ? QStringLiteral("-") : row.value(1).toString())
                                     : QStringLiteral("gone");
    QCOMPARE(state, after);
    QCOMPARE(
        countRows(db, QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 8 AND CANTIDAD = 1 AND SEPARE IS NULL")), 1);
}

void TestArticles::valueFollowsEveryChangeOfUnitsOrCost_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("after"); // CANTIDAD MES1 VALOR
    // Five units bought at 100.000, worth 500.000.
    QTest::newRow("a credit sale takes two") << "take 2"
                                             << "3 100000 300000";
    QTest::newRow("a plan takes one") << "take 1"
                                      << "4 100000 400000";
    QTest::newRow("a sale taken back returns two") << "give 2"
                                                   << "7 100000 700000";
    // restock adds one unit at 90000 and prices every unit at the new cost: 6 × 90.000 = 540.000.
    QTest::newRow("restocked with one at a new cost") << "restock 1"
                                                      << "6 90000 540000";
    // Writing CANTIDAD through setCell recomputes the value: 2 × 100.000 = 200.000.
    QTest::newRow("units typed into the grid") << "cell CANTIDAD 2"
                                               << "2 100000 200000";
    QTest::newRow("unit cost typed into the grid") << "cell MES1 80000"
                                                   << "5 80000 400000";
    QTest::newRow("another cell leaves the value") << "cell VENTA 150000"
                                                   << "5 100000 500000";
}

void TestArticles::valueFollowsEveryChangeOfUnitsOrCost()
{
    QFETCH(QString, change);
    QFETCH(QString, after);
    TestDatabase test(kToday);
    Database& db = test.db();
    seedArticle(db, { 7, QStringLiteral("Televisor"), 5, 100000, 150000, kToday.addDays(-3), {} });
    seedArticle(db, { 8, QStringLiteral("Cadena"), 2, 500, 900, kToday.addDays(-3), {} });
    // change is "verb amount" or "cell COLUMN amount", so words[1] is the amount for take, give
    // and restock, and the column for cell.
    const QStringList words = change.split(QLatin1Char(' '));
    {
        Transaction tx(db);
        if (words[0] == QLatin1String("take"))
            QVERIFY(!Articles::takeUnits(db, 7, words[1].toInt(), kToday));
        else if (words[0] == QLatin1String("give"))
            Articles::addUnits(db, 7, words[1].toInt());
        else if (words[0] == QLatin1String("restock"))
            QVERIFY(Articles::restock(db, 7, words[1].toInt(), 90000, 140000, kToday));
        else
            Articles::setCell(db, words[1], 7, words[2].toInt());
        tx.commit();
    }
    Query row(db, QStringLiteral("SELECT CANTIDAD, MES1, VALOR FROM COMDIRECTA WHERE ID = 7"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(row.value(0).toInt()).arg(row.value(1).toInt()).arg(row.value(2).toInt()),
        after);
    // Article 8 keeps 2 × 500 = 1.000, which shows the step recomputed only its own row.
    QCOMPARE(countRows(db, QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 8 AND VALOR = 1000")), 1);
}

// Only a core application is created; these steps need no GUI.
QTEST_GUILESS_MAIN(TestArticles)
#include "TestArticles.moc"
