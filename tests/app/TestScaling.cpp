/*
 * Checks how window geometry designed for 1024 x 768 is scaled to a screen: scaleFactorsFor
 * derives the factors from the screen size and scaleRect applies them to each coordinate.
 */
#include "app/Scaling.h"

#include <QtTest>

class TestScaling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scales_data();
    void scales();
    void halvesGoToTheEvenNeighbour();
};

void TestScaling::scales_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    QTest::newRow("1024 x 768 changes nothing")
        << QSize(1024, 768) << QRect(10, 20, 300, 150) << QRect(10, 20, 300, 150);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QRect(8, 9, 1024, 768) << QRect(10, 12, 1280, 1024);
    // Factors 1.25 and 1024/768: 3 → 3.75 → 4, 5 → 6.67 → 7, 101 → 126.25 → 126, 77 → 102.67 →
    // 103.
    QTest::newRow("1280 x 1024, odd sizes") << QSize(1280, 1024) << QRect(3, 5, 101, 77) << QRect(4, 7, 126, 103);
}

void TestScaling::scales()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    const ScaleFactors factors = scaleFactorsFor(screen);
    QCOMPARE(scaleRect(before, factors), after);
}

void TestScaling::halvesGoToTheEvenNeighbour()
{
    QCOMPARE(scaleCoordinate(2, 1.25), 2); // 2.5 → 2
    QCOMPARE(scaleCoordinate(6, 1.25), 8); // 7.5 → 8
    QCOMPARE(scaleCoordinate(10, 1.25), 12); // 12.5 → 12
}

QTEST_GUILESS_MAIN(TestScaling)
#include "TestScaling.moc"
