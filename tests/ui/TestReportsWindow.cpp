/*
 * Checks the reports window's asset chart. Snapshots are seeded into the SAID table, and the test
 * clicks the consult button and reads the chart's series, bar sets and axes. The first test
 * expects one bar series with three sets (assets, cash, total) and one category per month. The
 * second test expects every visible text in the chart's scene to show amounts with "$" and
 * thousands grouped by ".".
 */
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "reports/ReportsPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/ReportsWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Inserts one snapshot row with CM fixed at 0 and the given date and amounts.
void snapshot(Database& db, int id, const QDate& fecha, int patrimonio, int caja, int total)
{
    Query(
        db, QStringLiteral("INSERT INTO SAID (ID, FECHA, CM, PATRIMONIO, CAJA, TOTAL) VALUES (:id, :f, 0, :p, :c, :t)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("p"), patrimonio)
        .bind(QStringLiteral("c"), caja)
        .bind(QStringLiteral("t"), total)
        .exec();
}

// Copies a bar set's values in index order so they can be compared as a list.
QList<qreal> values(const QBarSet* set)
{
    QList<qreal> result;
    for (int i = 0; i < set->count(); ++i)
        result << set->at(i);
    return result;
}

} // namespace

class TestReportsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theChartShowsThreeSeriesByMonth();
    void theChartsAmountsAreGroupedByThousands();
};

void TestReportsWindow::theChartShowsThreeSeriesByMonth()
{
    TestDatabase test(QDate(2027, 3, 15));
    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    // Two January snapshots (days 10 and 20), one in February and one in March, with "today" set
    // to 2027-03-15.
    snapshot(core.database(), 1, QDate(2027, 1, 10), 1000, 100, 1100);
    snapshot(core.database(), 2, QDate(2027, 1, 20), 2000, 200, 2200);
    snapshot(core.database(), 3, QDate(2027, 2, 5), 3000, 300, 3300);
    snapshot(core.database(), 4, QDate(2027, 3, 1), 4000, 400, 4400);

    ReportsWindow window(core.reports());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.entries()->count(), 15);
    QCOMPARE(window.chart()->title(), QStringLiteral("Cunsultar Patrimonio"));

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("consultarPatrimonioButton")), Qt::LeftButton);
    const QList<QAbstractSeries*> all = window.chart()->series();
    QCOMPARE(all.size(), 1);
    auto* series = qobject_cast<QBarSeries*>(all.constFirst());
    QVERIFY(series);
    const QList<QBarSet*> sets = series->barSets();
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets.at(0)->label(), QStringLiteral("Patrimonio"));
    // January shows 2000, the later of its two snapshots, rather than the sum 3000, so each month
    // takes one snapshot.
    QCOMPARE(values(sets.at(0)), (QList<qreal> { 2000, 3000, 4000 }));
    QCOMPARE(sets.at(1)->label(), QStringLiteral("Caja"));
    QCOMPARE(values(sets.at(1)), (QList<qreal> { 200, 300, 400 }));
    QCOMPARE(sets.at(2)->label(), QStringLiteral("Total"));
    QCOMPARE(values(sets.at(2)), (QList<qreal> { 2200, 3300, 4400 }));
    auto* months = qobject_cast<QBarCategoryAxis*>(window.chart()->axes(Qt::Horizontal).constFirst());
    QVERIFY(months);
    // One category per month in the data, named in Spanish.
    QCOMPARE(months->categories(),
        (QStringList { QStringLiteral("enero"), QStringLiteral("febrero"), QStringLiteral("marzo") }));
}

// The value axis reads as the program's money: "$" and "." between thousands, never a bare "2800000".
void TestReportsWindow::theChartsAmountsAreGroupedByThousands()
{
    TestDatabase test(QDate(2027, 3, 15));
    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    snapshot(core.database(), 1, QDate(2027, 3, 1), 2800000, 1400000, 4200000);

    ReportsWindow window(core.reports());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("consultarPatrimonioButton")), Qt::LeftButton);
    // Gathers the text of every visible text item in the chart's scene, which includes the axis
    // labels.
    auto labels = [&window]() {
        QStringList texts;
        for (QGraphicsItem* item : window.chart()->scene()->items())
            if (auto* textItem = dynamic_cast<QGraphicsTextItem*>(item); textItem && textItem->isVisible())
                texts << textItem->toPlainText();
        return texts;
    };
    // Polled because the axis labels may be laid out only after the chart has been drawn; on
    // failure the labels found are printed.
    QTRY_VERIFY2(labels().contains(QStringLiteral("$4.200.000")), qPrintable(labels().join(QLatin1Char('|'))));
    for (const QString& text : labels())
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[0-9]{4}"))), qPrintable(text));
}

QTEST_MAIN(TestReportsWindow)
#include "TestReportsWindow.moc"
