#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/Articles.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);

} // namespace

class TestArticles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takeUnits_data();
    void takeUnits();
};

void TestArticles::takeUnits_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("cantidad");
    QTest::addColumn<QDate>("bought");
    QTest::addColumn<int>("units");
    // -1: no refusal; otherwise the reason.
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("available");
    // The row afterwards: "gone", or "CANTIDAD SEPARE".
    QTest::addColumn<QString>("after");

    const int none = -1;
    const int missing = static_cast<int>(StockRefusal::Reason::Missing);
    const int shortStock = static_cast<int>(StockRefusal::Reason::Short);
    QTest::newRow("enough stock") << true << 5 << kToday.addDays(-30) << 2 << none << 0 << "3 -";
    QTest::newRow("the last units, bought today: set aside") << true << 2 << kToday << 2 << none << 0 << "0 1";
    QTest::newRow("the last units, bought earlier: gone")
        << true << 2 << kToday.addDays(-1) << 2 << none << 0 << "gone";
    QTest::newRow("short stock") << true << 1 << kToday << 2 << shortStock << 1 << "1 -";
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
    if (present)
        seedArticle(db, { 7, QStringLiteral("Anillo"), cantidad, 1000, 2000, bought, {} });
    // Another article, to show that the step touches only its own row.
    seedArticle(db, { 8, QStringLiteral("Cadena"), 1, 500, 900, bought, {} });

    std::optional<StockRefusal> refused;
    {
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
    const QString state = row.next() ? row.value(0).toString() + QLatin1Char(' ')
            + (row.value(1).isNull() ? QStringLiteral("-") : row.value(1).toString())
                                     : QStringLiteral("gone");
    QCOMPARE(state, after);
    QCOMPARE(
        countRows(db, QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 8 AND CANTIDAD = 1 AND SEPARE IS NULL")), 1);
}

QTEST_GUILESS_MAIN(TestArticles)
#include "TestArticles.moc"
