/*
 * Tests `ContractList`, which reads a table's rows in batches of 100 under a `ContractQuery`
 * filter and order, and tells on refresh whether a shown row changed. It also tests
 * `numberPrefixCondition` and that the indexes behind the lists exist. Each check compares against
 * a reference read with raw SQL through `selectNumbers`, so the list's answers are set against the
 * database itself. `seed` makes a fresh 251-row table for the paging tests. `m_numbers` is built
 * once in `initTestCase` and only read by the prefix and index tests.
 */
#include "contracts/ContractList.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

namespace {

// The columns asked of the list; `run` must hand back exactly these.
const QStringList kColumns { QStringLiteral("REGISTRO"), QStringLiteral("DESCRIPCION"), QStringLiteral("FECHAI") };
// The open-contracts query: it excludes rows whose pago is 's' and orders the newest first.
const ContractQuery kOpen { QStringLiteral("pago<>'s'"), {}, ContractQuery::Order::NewestFirst };

// Inserts one contract with the description "Articulo N", so a row can be checked by its text;
// PAGO defaults to the open 'n'.
void contract(Database& db, int registro, const QDate& fechai, const QString& pago = QStringLiteral("n"))
{
    Query(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHAI, DESCRIPCION, PAGO) VALUES (:r, :f, :d, :p)"))
        .bind(QStringLiteral("r"), registro)
        .bind(QStringLiteral("f"), fechai)
        .bind(QStringLiteral("d"), QStringLiteral("Articulo %1").arg(registro))
        .bind(QStringLiteral("p"), pago)
        .exec();
}

// The REGISTRO of each row, in the order of the row set.
QList<int> numbers(const RowSet& rows)
{
    QList<int> list;
    for (int row = 0; row < rows.size(); ++row)
        list << rows.value(row, QStringLiteral("REGISTRO")).toInt();
    return list;
}

// Runs the SQL directly, binding each map entry by name, and collects the first column as
// integers; it is the reference the list is compared with.
QList<int> selectNumbers(Database& db, const QString& sql, const QVariantMap& binds = {})
{
    Query query(db, sql);
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    QList<int> list;
    while (query.next())
        list << query.value(0).toInt();
    return list;
}

// 250 open contracts over 25 days (ten a day, so that days tie) and a redeemed one in the middle.
void seed(Database& db)
{
    // All 251 rows go in under one transaction that is committed at the end.
    Transaction tx(db);
    // The day offset is (r*7) mod 25. Since 7 and 25 share no factor, each of the offsets 0 to 24
    // comes up exactly ten times over 250 rows. For example, r=3 gives 21 (November 22) and r=150
    // gives 0 (November 1).
    for (int r = 1; r <= 250; ++r)
        contract(db, r, QDate(2026, 11, 1).addDays((r * 7) % 25));
    // Dated inside the seeded range but paid ('s'), so the open filter must skip it.
    contract(db, 900, QDate(2026, 11, 10), QStringLiteral("s"));
    tx.commit();
}

} // namespace

class TestContractList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests: the numbers cover zero, both ends of `int`, values next to them,
    // negatives, and shared prefixes such as 12, 120, 1200 and 12000.
    void initTestCase();
    void loadsNewestFirstInBatches();
    void rereadsOnlyWhenAShownRowChanged_data();
    void rereadsOnlyWhenAShownRowChanged();
    void numberPrefixMatchesTheNumbersText_data();
    void numberPrefixMatchesTheNumbersText();
    void theListsFiltersAndOrderHaveIndexes_data();
    void theListsFiltersAndOrderHaveIndexes();

private:
    // Read-only: contracts numbered around every edge of the integer range.
    std::unique_ptr<TestDatabase> m_numbers;
};

void TestContractList::initTestCase()
{
    m_numbers = std::make_unique<TestDatabase>();
    for (const int r : { 0, 1, 9, 12, 19, 120, 129, 1200, 1299, 12000, 121, 2, 21, 214748364, 2147483647, 2147483646,
             2147483639, 999999999, -1, -12, -21, -214, -2147483647, std::numeric_limits<int>::min(), 5 })
        contract(m_numbers->db(), r, QDate(2026, 12, 1));
}

// The reference sorts by REGISTRO after FECHAI to break the ties of ten rows a day. The list must
// give the same order, 100 rows at a time.
void TestContractList::loadsNewestFirstInBatches()
{
    TestDatabase test;
    seed(test.db());
    const QList<int> all = selectNumbers(test.db(),
        QStringLiteral("SELECT REGISTRO FROM RETROVENTA WHERE pago<>'s' ORDER BY FECHAI DESC, REGISTRO DESC"));
    QCOMPARE(all.size(), 250);

    ContractList list(test.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO"), kColumns);
    RowSet rows = list.run(kOpen);
    QCOMPARE(rows.columns, kColumns); // the change marks stay inside the list
    QCOMPARE(numbers(rows), all.mid(0, 100));
    QCOMPARE(rows.value(0, QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("Articulo %1").arg(all.first()));
    QVERIFY(list.canLoadMore());
    // `loadMore` returns every row loaded so far, not just the new batch: 200 rows, then all 250.
    QCOMPARE(numbers(list.loadMore()), all.mid(0, 200));
    QVERIFY(list.canLoadMore());
    QCOMPARE(numbers(list.loadMore()), all);
    QVERIFY(!list.canLoadMore());
    // Past the end, `loadMore` returns the same 250 rows again.
    QCOMPARE(numbers(list.loadMore()), all);

    // Stored order: no sort, every row, in batches all the same.
    rows = list.run({ {}, {}, ContractQuery::Order::Stored });
    // The stored order still stops at the first 100 rows.
    QCOMPARE(rows.size(), 100);
    QVERIFY(list.canLoadMore());
}

// Columns: a statement run after the first read, if any, and whether `refresh` must then read the
// list again.
void TestContractList::rereadsOnlyWhenAShownRowChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reread");
    QTest::newRow("nothing") << QString() << false;
    // Row 150 is dated November 1, the oldest day, so it lies beyond the first 100 rows.
    QTest::newRow("a row beyond the batch") << "UPDATE RETROVENTA SET CATEGORIA = 'X' WHERE REGISTRO = 150" << false;
    // Row 900 is paid, so the open filter hides it.
    QTest::newRow("a redeemed row") << "UPDATE RETROVENTA SET CATEGORIA = 'X' WHERE REGISTRO = 900" << false;
    QTest::newRow("a shown row edited") << "UPDATE RETROVENTA SET CATEGORIA = 'X' WHERE REGISTRO = 3" << true;
    QTest::newRow("a shown row rewritten as it was")
        << "UPDATE RETROVENTA SET DESCRIPCION = DESCRIPCION WHERE REGISTRO = 3" << true;
    QTest::newRow("a shown row redeemed") << "UPDATE RETROVENTA SET PAGO = 's' WHERE REGISTRO = 3" << true;
    QTest::newRow("a shown row deleted") << "DELETE FROM RETROVENTA WHERE REGISTRO = 3" << true;
    // Dated after every seeded row, so it would enter the top of the first batch.
    QTest::newRow("a newer contract")
        << "INSERT INTO RETROVENTA (REGISTRO, FECHAI, PAGO) VALUES (251, DATE '2026-12-12', 'n')" << true;
    // Dated before every seeded row, so it falls beyond the first batch.
    QTest::newRow("an older contract")
        << "INSERT INTO RETROVENTA (REGISTRO, FECHAI, PAGO) VALUES (252, DATE '2020-01-01', 'n')" << false;
}

// Row 3 is dated November 22; the first 100 rows are the ten newest days, November 16 to 25, so
// row 3 is in them and row 150 is not.
void TestContractList::rereadsOnlyWhenAShownRowChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, reread);
    TestDatabase test;
    seed(test.db());
    // Rows 3 and 150: the first batch holds the one and not the other.
    ContractList list(test.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO"), kColumns);
    const RowSet first = list.run(kOpen);
    QVERIFY(numbers(first).contains(3));
    QVERIFY(!numbers(first).contains(150));
    if (!change.isEmpty())
        execSql(test.db(), change);

    // `refresh` returns a row set only when it read again, and nothing when the shown rows are
    // current.
    const std::optional<RowSet> again = list.refresh();
    QCOMPARE(again.has_value(), reread);
    if (again) {
        // A re-read shows the current first 100 rows, not the rows shown before.
        QCOMPARE(numbers(*again),
            selectNumbers(test.db(),
                QStringLiteral("SELECT FIRST 100 REGISTRO FROM RETROVENTA WHERE pago<>'s' ORDER BY FECHAI DESC, "
                               "REGISTRO DESC")));
        QVERIFY(!list.refresh().has_value()); // and once read, it is current
    }
}

// Prefixes that test every edge: values just past the `int` range, leading zeros, a bare or
// negative zero, a minus sign, non-digits, too many digits, a leading blank and a pattern
// character. Each row is named by its prefix.
void TestContractList::numberPrefixMatchesTheNumbersText_data()
{
    QTest::addColumn<QString>("prefix");
    for (const char* prefix : { "1", "12", "120", "2", "21474", "2147483647", "2147483648", "214748364", "9", "0", "00",
             "05", "-", "-1", "-21", "-2147483648", "-0", "1a", "12345678901", " 1", "%" })
        QTest::newRow(prefix) << QString::fromLatin1(prefix);
}

// `numberPrefixCondition` returns SQL text and adds its parameters to `binds`. The rows it selects
// must equal those whose number, as text, starts with the prefix. Both lists are sorted because
// neither query orders its rows.
void TestContractList::numberPrefixMatchesTheNumbersText()
{
    QFETCH(QString, prefix);
    Database& db = m_numbers->db();
    QVariantMap binds;
    const QString condition = numberPrefixCondition(QStringLiteral("REGISTRO"), prefix, binds);
    QList<int> got = selectNumbers(db, QStringLiteral("SELECT REGISTRO FROM RETROVENTA WHERE ") + condition, binds);
    QList<int> asText = selectNumbers(db,
        QStringLiteral("SELECT REGISTRO FROM RETROVENTA WHERE CAST(REGISTRO AS VARCHAR(12)) STARTING WITH :p"),
        { { QStringLiteral("p"), prefix } });
    std::sort(got.begin(), got.end());
    std::sort(asText.begin(), asText.end());
    QCOMPARE(got, asText);
    QVERIFY(!condition.contains(QLatin1String("CAST"))); // key ranges, which the primary key's index reads
}

// Columns: the table, the index's columns joined by commas, and whether the index is descending.
void TestContractList::theListsFiltersAndOrderHaveIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields"); // the index's columns, in order
    QTest::addColumn<bool>("descending");
    QTest::newRow("custody, newest first") << "RETROVENTA"
                                           << "FECHAI,REGISTRO" << true;
    QTest::newRow("custody by name") << "RETROVENTA"
                                     << "NOMBRES" << false;
    QTest::newRow("custody by identity") << "RETROVENTA"
                                         << "CEDULA" << false;
    QTest::newRow("export window") << "RETROVENTA"
                                   << "PAGO" << false;
    QTest::newRow("portfolio, newest first") << "CARTERA"
                                             << "FECHAI,ID" << true;
    QTest::newRow("portfolio by name") << "CARTERA"
                                       << "CLIENTE" << false;
    QTest::newRow("portfolio by identity") << "CARTERA"
                                           << "CEDULA" << false;
}

// Reads the index definitions from the Firebird system tables, where an index type of 1 means
// descending. It builds each index's column list in segment order. Exactly one index must match
// the columns and direction, and its name must start with "IX_".
void TestContractList::theListsFiltersAndOrderHaveIndexes()
{
    QFETCH(QString, table);
    QFETCH(QString, fields);
    QFETCH(bool, descending);
    Query query(m_numbers->db(),
        QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME), COALESCE(i.RDB$INDEX_TYPE, 0) FROM "
                       "RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE "
                       "i.RDB$RELATION_NAME = :t ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    query.bind(QStringLiteral("t"), table).exec();
    QMap<QString, QStringList> columns;
    QMap<QString, bool> down;
    while (query.next()) {
        columns[query.value(0).toString()] << query.value(1).toString();
        // This is written once per segment, but every segment of an index has the same type.
        down[query.value(0).toString()] = query.value(2).toInt() == 1;
    }
    QStringList found;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        if (it.value().join(QLatin1Char(',')) == fields && down.value(it.key()) == descending)
            found << it.key();
    }
    // On failure the message lists the names of the matching indexes.
    QVERIFY2(found.size() == 1, qPrintable(found.join(QLatin1Char(' '))));
    QVERIFY(found.first().startsWith(QLatin1String("IX_")));
}

QTEST_GUILESS_MAIN(TestContractList)
#include "TestContractList.moc"
