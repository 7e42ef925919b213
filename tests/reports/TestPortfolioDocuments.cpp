/*
 * Tests the portfolio documents: the custody inventory, red marking of past grace dates, the
 * delinquent portfolio and the monthly written-off list. Each test seeds rows into a fresh test
 * database and renders the report with kPrinted. The file is named after the report title, and the
 * checks run on the flattened PDF text. The colour test rasterizes the first page and counts
 * strongly red pixels. That test places grace dates one day on each side of kPrinted, so the print
 * time acts as today.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/BandReport.h"
#include "reports/PortfolioDocuments.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>

namespace {

const QDateTime kPrinted(QDate(2026, 12, 13), QTime(9, 30));

// Adds a buy-back contract; the inventory test shows contracts with PAGO 's' left out while 'n'
// ones are listed.
void contract(Database& db, int registro, const QString& descripcion, const QDate& fechai, const QDate& gracia,
    qint32 capital, const QString& pago)
{
    Query(db,
        QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, DESCRIPCION, FECHAI, FECHAGRACIA, CAPITAL, PAGO) "
                       "VALUES (:r, :d, :fi, :fg, :c, :p)"))
        .bind(QStringLiteral("r"), registro)
        .bind(QStringLiteral("d"), descripcion)
        .bind(QStringLiteral("fi"), fechai)
        .bind(QStringLiteral("fg"), gracia)
        .bind(QStringLiteral("c"), capital)
        .bind(QStringLiteral("p"), pago)
        .exec();
}

// Names the PDF after the report title with spaces turned into underscores, so each report writes
// its own file in the shared dir.
QString render(const ReportPtr& report, const QTemporaryDir& dir)
{
    return pdf::flat(pdf::text(pdf::render(*report, dir, report->title().replace(QLatin1Char(' '), QLatin1Char('_')))));
}

// Red ink on the first page: a grace date already past.
int redPixels(const ReportPtr& report, const QTemporaryDir& dir)
{
    // A pixel counts as red only when its red channel is high and green and blue are both low, so
    // black text and grey lines never count.
    const QImage page = pdf::pageImage(pdf::render(*report, dir, QStringLiteral("colour")), 1, dir, 100);
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            if (pixel.red() > 140 && pixel.green() < 90 && pixel.blue() < 90)
                ++red;
        }
    }
    return red;
}

} // namespace

class TestPortfolioDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void custodyInventory();
    void pastGraceDatesInRed_data();
    void pastGraceDatesInRed();
    void delinquentPortfolio();
    void writtenOffOfTheMonth();
};

void TestPortfolioDocuments::custodyInventory()
{
    TestDatabase test;
    QTemporaryDir dir;
    // Inserted before registro 3, yet expected second, so row order does not follow insertion.
    contract(test.db(), 7, QStringLiteral("Cadena de oro"), QDate(2026, 9, 1), QDate(2027, 1, 6), 1000000, "n");
    contract(test.db(), 3, QStringLiteral("Televisor"), QDate(2026, 8, 1), QDate(2026, 12, 6), 500000, "n");
    // Redeemed contract: must be missing, and its 90 000 must stay out of the total.
    contract(test.db(), 9, QStringLiteral("Bicicleta redimida"), QDate(2026, 7, 1), QDate(2026, 11, 6), 90000, "s");
    const QString text = render(inventarioRetroventa(test.db(), test.settings(), kPrinted), dir);
    // Rows are numbered from 1; the total is 500 000 + 1 000 000 = 1 500 000, and grace dates
    // print as month-day-year.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Inventario de Retroventa"), QStringLiteral("Activas"), QStringLiteral("Idreg Articulos"),
            QStringLiteral("Fecha/Limite Valor/Compra"), QStringLiteral("1 3 Televisor 12-06-2026 $ 500.000,00"),
            QStringLiteral("2 7 Cadena de oro 01-06-2027 $ 1.000.000,00"), QStringLiteral("Total Inventario"),
            QStringLiteral("$ 1.500.000,00") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    QVERIFY(!text.contains(QStringLiteral("redimida")));
}

// One row per side of the print day: the day before must be red, the day after must not.
void TestPortfolioDocuments::pastGraceDatesInRed_data()
{
    QTest::addColumn<QDate>("gracia");
    QTest::addColumn<bool>("red");
    QTest::newRow("grace date past") << QDate(2026, 12, 12) << true;
    QTest::newRow("grace date ahead") << QDate(2026, 12, 14) << false;
}

void TestPortfolioDocuments::pastGraceDatesInRed()
{
    QFETCH(QDate, gracia);
    QFETCH(bool, red);
    TestDatabase test;
    QTemporaryDir dir;
    contract(test.db(), 1, QStringLiteral("Anillo"), QDate(2026, 8, 1), gracia, 100000, "n");
    // More than 20 red pixels is read as red ink; the expected flag comes from the data row.
    QCOMPARE(redPixels(inventarioRetroventa(test.db(), test.settings(), kPrinted), dir) > 20, red);
}

void TestPortfolioDocuments::delinquentPortfolio()
{
    TestDatabase test;
    QTemporaryDir dir;
    execSql(test.db(),
        QStringLiteral("INSERT INTO CARTERA (ID, IDREG, DESCRIPCION, FECHAI, CAPITAL, CLIENTE) "
                       "VALUES (1, 25, 'Cadena', '2026-07-02', 800000, 'Ana')"));
    execSql(test.db(),
        QStringLiteral("INSERT INTO CARTERA (ID, IDREG, DESCRIPCION, FECHAI, CAPITAL, CLIENTE) "
                       "VALUES (2, 31, 'Reloj', '2026-06-20', 450000, 'Cancelado')"));
    const QString text = render(carteraVencida(test.db(), test.settings(), kPrinted), dir);
    // Order follows FECHAI: IDREG 31 from June comes before IDREG 25 from July even though its ID
    // is higher. The row whose client is Cancelado is still listed, and the total is 450 000 + 800
    // 000 = 1 250 000.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Inventario de Cartera"), QStringLiteral("Articulos Vensidos"),
            QStringLiteral("Idreg Articulos"), QStringLiteral("Fecha Valor/Capital"),
            QStringLiteral("1 31 Reloj 06-20-2026 $ 450.000,00"), QStringLiteral("2 25 Cadena 07-02-2026 $ 800.000,00"),
            QStringLiteral("Total Inventario"), QStringLiteral("$ 1.250.000,00") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
}

void TestPortfolioDocuments::writtenOffOfTheMonth()
{
    TestDatabase test;
    QTemporaryDir dir;
    execSql(test.db(), QStringLiteral("INSERT INTO DESECHOS VALUES (4, 'Licuadora', 30000, '2026-12-02')"));
    execSql(test.db(), QStringLiteral("INSERT INTO DESECHOS VALUES (5, 'Radio', 12000, '2026-12-01')"));
    execSql(test.db(), QStringLiteral("INSERT INTO DESECHOS VALUES (3, 'Plancha', 9000, '2026-11-30')"));
    // Same month, earlier year: must be excluded, so the filter checks the year as well as the
    // month.
    execSql(test.db(), QStringLiteral("INSERT INTO DESECHOS VALUES (2, 'Horno', 7000, '2025-12-10')"));
    // Only month and year are set here, and that is enough for this report.
    AuxValues aux;
    aux.mes = 12;
    aux.ano = 2026;
    writeAux(test.db(), aux);
    const QString text = render(carteraCastigada(test.db(), test.settings(), kPrinted), dir);
    // Radio on the first comes before Licuadora on the second, and the total is 12 000 + 30 000 =
    // 42 000.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("CARTERA CASTIGADA"), QStringLiteral("Mes: 12/2026"),
            QStringLiteral("Factura: Clientes Total"), QStringLiteral("1 5 Radio $ 12.000,00"),
            QStringLiteral("2 4 Licuadora $ 30.000,00"), QStringLiteral("Total/Ventas Credito"),
            QStringLiteral("$ 42.000,00") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    QVERIFY(!text.contains(QStringLiteral("Plancha")));
    QVERIFY(!text.contains(QStringLiteral("Horno")));
}

QTEST_MAIN(TestPortfolioDocuments)
#include "TestPortfolioDocuments.moc"
