/*
 * Checks the PDFs built for credit sales: the invoice for one sale, the portfolio of balances
 * still owed, and the list of one day's sales. Each test builds its own TestDatabase and seeds the
 * same two clients and three sales. Where a report picks its rows from the AUX row, the test sets
 * that row with writeAux before building the report. The report is then rendered to a temporary
 * PDF, and its flattened text is searched for expected strings in order.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/CreditDocuments.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>

namespace {

// Fixed print time given to every report, so no printed date depends on the clock; it falls on the
// same day as sales 1 and 2.
const QDateTime kPrinted(QDate(2026, 12, 13), QTime(9, 30));

// Inserts one pending credit sale with quantity always 2, product "Nevera <id>", the cédula in
// both ID_CLIENTE and CEDULA, and VENTA = total / 2 as the unit price; total 400000 gives a unit
// price of 200000.
void sale(Database& db, int id, const QString& cedula, const QString& nombre, const QDate& fecha, int total, int costo,
    int pendiente)
{
    Query(db,
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, ID_CLIENTE, CEDULA, CLIENTES, FECHA_VENTA, PRODUCTO, "
                       "CANTIDAD, MONTO_TOTAL, COSTO_TOTAL, VENTA, MONTO_PENDIENTE, ESTADO) VALUES (:id, :c, :c2, :n, "
                       ":f, :p, 2, :t, :costo, :venta, :pendiente, 'Pendiente')"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("c2"), cedula)
        .bind(QStringLiteral("n"), nombre)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("p"), QString(QStringLiteral("Nevera ") + QString::number(id)))
        .bind(QStringLiteral("t"), total)
        .bind(QStringLiteral("costo"), costo)
        .bind(QStringLiteral("venta"), total / 2)
        .bind(QStringLiteral("pendiente"), pendiente)
        .exec();
}

// Writes the report to a PDF called name inside dir and returns its text flattened into one
// string, so a search can match across layout lines.
QString render(const ReportPtr& report, const QTemporaryDir& dir, const QString& name)
{
    return pdf::flat(pdf::text(pdf::render(*report, dir, name)));
}

// Two clients, three sales: two sold on the 13th, one on the 1st (partly paid).
void seedSales(Database& db)
{
    seedClient(db, QStringLiteral("0012345678"), QStringLiteral("María Peña"));
    seedClient(db, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"));
    sale(
        db, 1, QStringLiteral("0012345678"), QStringLiteral("María Peña"), QDate(2026, 12, 13), 900000, 600000, 900000);
    sale(db, 2, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), QDate(2026, 12, 13), 400000, 250000, 300000);
    // The only sale outside the 13th, with 50000 of its 200000 still owed.
    sale(db, 3, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), QDate(2026, 12, 1), 200000, 100000, 50000);
}

} // namespace

class TestCreditDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void invoiceOfTheSaleItIsGiven();
    void portfolioOfEverySaleStillOwed();
    void salesOfTheDayAddUpTheColumnsTheyStandUnder();
};

// The sale named, whatever AUX points at: another window or terminal may have written it since.
void TestCreditDocuments::invoiceOfTheSaleItIsGiven()
{
    // The four business settings are the invoice header, and they are expected first, in this
    // order.
    TestDatabase test;
    test.settings().setValue(QStringLiteral("business/name"), QStringLiteral("JOYERÍA EL DORADO"));
    test.settings().setValue(QStringLiteral("business/taxId"), QStringLiteral("NIT 900.123.456-7"));
    test.settings().setValue(QStringLiteral("business/address"), QStringLiteral("Calle 10 # 5-20"));
    test.settings().setValue(QStringLiteral("business/phone"), QStringLiteral("604 555 1234"));
    seedSales(test.db());
    AuxValues aux;
    // AUX points at sale 1 while the invoice is asked for sale 2; the "Nevera 1" check below shows
    // the argument is what counts.
    aux.reg = 1;
    writeAux(test.db(), aux);
    QTemporaryDir dir;
    const QString file
        = pdf::render(*facturaCredito(test.db(), test.settings(), kPrinted, 2), dir, QStringLiteral("fc"));
    const QString text = pdf::flat(pdf::text(file));
    // firstOutOfOrder gives an empty string when every item appears in this order, so QCOMPARE
    // prints the offending item on failure. The last row is 2 units of "Nevera 2" at 400000 / 2 =
    // 200000 each, 400000 in all.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("JOYERÍA EL DORADO"), QStringLiteral("NIT 900.123.456-7"),
                     QStringLiteral("Calle 10 # 5-20"), QStringLiteral("604 555 1234"), QStringLiteral("Factura No: 2"),
                     QStringLiteral("CREDITO"), QStringLiteral("Fecha: diciembre 13, 2026"),
                     QStringLiteral("Cliente: Luis Rojas"), QStringLiteral("Documento: 98765432"),
                     QStringLiteral("Cantidad"), QStringLiteral("Desccripcion."), QStringLiteral("P.Unit"),
                     QStringLiteral("Total"), QStringLiteral("2 Nevera 2 $ 200.000,00 $ 400.000,00") }),
        QString());
    QVERIFY(!text.contains(QStringLiteral("Nevera 1")));
    // 159.7 × 215.9 mm.
    QCOMPARE(pdf::info(file, QStringLiteral("Page size")).left(13), QStringLiteral("453 x 612 pts"));
}

void TestCreditDocuments::portfolioOfEverySaleStillOwed()
{
    TestDatabase test;
    seedSales(test.db());
    QTemporaryDir dir;
    // The portfolio total is the sum of MONTO_PENDIENTE: 50000 + 900000 + 300000 = 1250000, not
    // the 1500000 of the sale totals.
    const QString text = render(carteraPorCobrar(test.db(), test.settings(), kPrinted), dir, QStringLiteral("cartera"));
    // Oldest sale first, its days since the sale beside its number.
    QCOMPARE(
        pdf::firstOutOfOrder(text,
            { QStringLiteral("Ventas a Credito"), QStringLiteral("Factura: Dias"), QStringLiteral("Clientes"),
                QStringLiteral("Total/Saldo"), QStringLiteral("1 3"), QStringLiteral("Luis Rojas $ 50.000,00"),
                QStringLiteral("2 1"), QStringLiteral("María Peña $ 900.000,00"), QStringLiteral("3 2"),
                QStringLiteral("Luis Rojas $ 300.000,00"), QStringLiteral("Total/Ventas Credito $ 1.250.000,00") }),
        QString());
}

void TestCreditDocuments::salesOfTheDayAddUpTheColumnsTheyStandUnder()
{
    TestDatabase test;
    seedSales(test.db());
    AuxValues aux;
    // Only sales dated on this day (1 and 2) belong in the report; sale 3, dated the 1st, must not
    // appear.
    aux.fecha = QDate(2026, 12, 13);
    writeAux(test.db(), aux);
    QTemporaryDir dir;
    const QString text = render(creditosDelDia(test.db(), test.settings(), kPrinted), dir, QStringLiteral("dia"));
    // Each row holds the total, the cost, the gain as total minus cost (900000 - 600000 = 300000)
    // and the amount owed. The totals are 900000 + 400000 = 1300000, 850000, 450000 and 1200000.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("Consulta de Ventas a Credito del Dia"), QStringLiteral("Día: diciembre 13, 2026"),
                     QStringLiteral("Registro"), QStringLiteral("Clientes"), QStringLiteral("Valor/Total"),
                     QStringLiteral("Capital"), QStringLiteral("Ganacia"), QStringLiteral("Saldo"),
                     QStringLiteral("1 1 María Peña $ 900.000,00 $ 600.000,00 $ 300.000,00 $ 900.000,00"),
                     QStringLiteral("2 2 Luis Rojas $ 400.000,00 $ 250.000,00 $ 150.000,00 $ 300.000,00"),
                     // Under "Valor/Total" the sum of that column, not of the unit prices.
                     QStringLiteral("Total $ 1.300.000,00 $ 850.000,00 $ 450.000,00 $ 1.200.000,00") }),
        QString());
    QVERIFY(!text.contains(QStringLiteral("Nevera 3")));
    // "$ 200.000,00" is both sale 2's unit price and sale 3's total, so its absence rules out
    // both.
    QVERIFY(!text.contains(QStringLiteral("$ 200.000,00")));
}

QTEST_MAIN(TestCreditDocuments)
#include "TestCreditDocuments.moc"
