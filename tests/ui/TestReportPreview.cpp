/*
 * Checks that the report preview's geometry fits within the free area of the screen it is given,
 * across several screen sizes and a second screen offset to the right.
 */
#include "ui/ReportPreview.h"

#include <QtTest>

class TestReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitsTheFreeScreen_data();
    void fitsTheFreeScreen();
};

void TestReportPreview::fitsTheFreeScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    // The expected sizes follow min(1000, width − 16) by min(800, height − 40); for example, 800 ×
    // 600 gives 784 × 560. The 16 and 40 are the room left for the borders and title bar in the
    // containment check.
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QSize(1000, 728);
    QTest::newRow("1024 x 768 under a panel") << QRect(0, 0, 1024, 740) << QSize(1000, 700);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QSize(784, 560);
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QSize(1000, 800);
    // The same size as 1920 × 1080, but the containment check confirms the window is placed on the
    // offset screen.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(1000, 800);
}

void TestReportPreview::fitsTheFreeScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    const QRect geometry = previewGeometry(available);
    QCOMPARE(geometry.size(), size);
    // With its title bar (32) and borders (8) the window stays on the free area.
    QVERIFY(available.contains(geometry.adjusted(-8, -32, 8, 8)));
}

QTEST_MAIN(TestReportPreview)
#include "TestReportPreview.moc"
