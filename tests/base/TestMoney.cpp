/*
 * Checks the money helpers. Typed amounts are regrouped with a dot every three digits, and only
 * whole amounts up to plus or minus kMaxAmount with proper groups are read. 32-bit arithmetic
 * throws instead of wrapping, and display formats use $ and two decimals after a comma.
 */
#include "base/Errors.h"
#include "base/Money.h"

#include <QtTest>
#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amountEntry_data();
    void amountEntry();
    void readAmount_data();
    void readAmount();
    void checkedArithmeticStopsAtTheEdge();
    void displayPatterns();
};

void TestMoney::amountEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one digit") << "1"
                               << "1";
    QTest::newRow("four digits") << "1234"
                                 << "1.234";
    QTest::newRow("seven digits") << "1234567"
                                  << "1.234.567";
    // Dots are dropped and the digits regrouped from the right: 12345 becomes "12.345".
    QTest::newRow("regrouped after an insertion") << "1.2345"
                                                  << "12.345";
    QTest::newRow("after deleting a digit") << "1.23"
                                            << "123";
    QTest::newRow("everything deleted") << ""
                                        << "";
    // Text with a non-digit is not regrouped; it only loses its dots.
    QTest::newRow("not a number keeps the text without dots") << "12a.5"
                                                              << "12a5";
    QTest::newRow("leading zeros drop") << "007"
                                        << "7";
}

void TestMoney::amountEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(formatAmountEntry(typed), shown);
}

void TestMoney::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("grouped") << "1.234.567" << true << 1234567;
    QTest::newRow("plain") << "250000" << true << 250000;
    QTest::newRow("largest") << "999.999.999" << true << kMaxAmount;
    QTest::newRow("one past the largest") << "1.000.000.000" << false << 0;
    QTest::newRow("most negative") << "-999.999.999" << true << -kMaxAmount;
    QTest::newRow("one past the most negative") << "-1.000.000.000" << false << 0;
    QTest::newRow("largest of 32 bits") << "2.147.483.647" << false << 0;
    QTest::newRow("past 32 bits") << "2.147.483.648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "12abc" << false << 0;
    // Amounts are whole, so a comma decimal is refused.
    QTest::newRow("decimals") << "12,5" << false << 0;
    // After the first group of one to three digits, every group must have exactly three.
    QTest::newRow("a group of one") << "1.5" << false << 0;
    QTest::newRow("a group of two") << "1.50" << false << 0;
    QTest::newRow("a group of four") << "1.5000" << false << 0;
    QTest::newRow("a long first group") << "1234.567" << false << 0;
    QTest::newRow("a dot at the end") << "1.500." << false << 0;
    QTest::newRow("negative grouped") << "-1.500" << true << -1500;
}

void TestMoney::readAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // Valid rows must read exactly; invalid rows must throw ConversionError, and their value
    // column is unused.
    if (valid)
        QCOMPARE(::readAmount(text), value);
    else
        QVERIFY_THROWS_EXCEPTION(ConversionError, ::readAmount(text));
}

void TestMoney::checkedArithmeticStopsAtTheEdge()
{
    const qint32 max = std::numeric_limits<qint32>::max();
    QCOMPARE(checkedAdd(max - 1, 1), max);
    QVERIFY_THROWS_EXCEPTION(OverflowError, checkedAdd(max, 1));
    QVERIFY_THROWS_EXCEPTION(OverflowError, checkedSub(std::numeric_limits<qint32>::min(), 1));
    // 4 × 250000000 = 1000000000 fits; 10 × 250000000 = 2500000000 exceeds 2147483647.
    QCOMPARE(checkedMul(4, 250000000), 1000000000);
    QVERIFY_THROWS_EXCEPTION(OverflowError, checkedMul(10, 250000000));
    // 155555 × 10 = 1555550, and 1555550 / 100 = 15555.5, which drops to 15555.
    QCOMPARE(checkedDiv(checkedMul(155555, 10), 100), 15555); // integer division truncates
    // Division by zero throws ConversionError, not OverflowError.
    QVERIFY_THROWS_EXCEPTION(ConversionError, checkedDiv(1, 0));
}

void TestMoney::displayPatterns()
{
    // The list format puts $ directly before the digits and the minus before $, while the total
    // format adds a space after $.
    QCOMPARE(formatMoneyList(1500000), QStringLiteral("$1.500.000,00"));
    QCOMPARE(formatMoneyList(0), QStringLiteral("$0,00"));
    QCOMPARE(formatMoneyList(-2500), QStringLiteral("-$2.500,00"));
    QCOMPARE(formatMoneyTotal(1500000), QStringLiteral("$ 1.500.000,00"));
    QCOMPARE(groupThousands(999), QStringLiteral("999"));
    QCOMPARE(groupThousands(1000), QStringLiteral("1.000"));
}

QTEST_GUILESS_MAIN(TestMoney)
#include "TestMoney.moc"
