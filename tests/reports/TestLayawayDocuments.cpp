/*
 * Checks the PDFs built for layaway plans: a plan receipt, the receipt listing one plan's
 * payments, the inventory of open plans and the plans opened on one day. Each test seeds the same
 * three clients and three plans into a fresh TestDatabase. The reports take no plan id or date as
 * an argument; the test first writes idplan or fecha into the AUX row. Each PDF is rendered into a
 * temporary directory and its flattened text is searched for expected strings in order. The two
 * receipts also have their page size checked.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/BandReport.h"
#include "reports/LayawayDocuments.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>

namespace {

// Fixed print time for every report, so the printed dates are the same on every run.
const QDateTime kPrinted(QDate(2026, 12, 13), QTime(9, 30));

// Inserts one plan with IDART always '1'. MONTOTOTAL holds the first payment and GANACIA is venta
// - costo, e.g. 600000 - 400000 = 200000 for plan 2.
void plan(Database& db, int id, qint64 cliente, const QString& nombre, const QString& articulo, int costo, int venta,
    int primero, int saldo, const QString& estado, const QDate& inicio)
{
    Query(db,
        QStringLiteral("INSERT INTO PLANSEPARE (ID, CLIENTEID, NOMBRECL, IDART, ARTICULO, COSTO, VENTA, MONTOTOTAL, "
                       "SALDO, ESTADO, FECHAINICIO, GANACIA) VALUES (:id, :c, :n, '1', :a, :costo, :venta, :primero, "
                       ":saldo, :estado, :inicio, :ganancia)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("c"), cliente)
        .bind(QStringLiteral("n"), nombre)
        .bind(QStringLiteral("a"), articulo)
        .bind(QStringLiteral("costo"), costo)
        .bind(QStringLiteral("venta"), venta)
        .bind(QStringLiteral("primero"), primero)
        .bind(QStringLiteral("saldo"), saldo)
        .bind(QStringLiteral("estado"), estado)
        .bind(QStringLiteral("inicio"), inicio)
        .bind(QStringLiteral("ganancia"), venta - costo)
        .exec();
}

// Inserts one payment whose IDRECIBO equals its ID and whose SALDO is anterior - monto, e.g.
// 150000 - 50000 = 100000.
void payment(Database& db, int id, int idplan, const QDate& fecha, int monto, int anterior)
{
    Query(db,
        QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                       "VALUES (:id, :id2, :p, :f, :m, :a, :s)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("id2"), id)
        .bind(QStringLiteral("p"), idplan)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("m"), monto)
        .bind(QStringLiteral("a"), anterior)
        .bind(QStringLiteral("s"), anterior - monto)
        .exec();
}

// Renders the report to a PDF called name in dir and returns its text flattened into one string.
QString render(const ReportPtr& report, const QTemporaryDir& dir, const QString& name)
{
    return pdf::flat(pdf::text(pdf::render(*report, dir, name)));
}

// Two clients, three plans: one closed, two opened on the 13th. A third client, with a letter in the identity and
// no plan, is in every document's client table all the same.
void seedPlans(Database& db)
{
    seedClient(db, QStringLiteral("0012345678"), QStringLiteral("María Peña"));
    seedClient(db, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"));
    seedClient(db, QStringLiteral("AB123456"), QStringLiteral("Ana Bolaños"));
    // Plan 1 stores the client as the number 12345678, while the client's cédula text has leading
    // zeros; the receipt prints the number.
    plan(db, 1, 12345678, QStringLiteral("María Peña"), QStringLiteral("Televisor"), 100000, 150000, 50000, 100000,
        QStringLiteral("Abierto"), QDate(2026, 12, 13));
    plan(db, 2, 98765432, QStringLiteral("Luis Rojas"), QStringLiteral("Nevera"), 400000, 600000, 300000, 300000,
        QStringLiteral("Abierto"), QDate(2026, 12, 13));
    // A closed plan with no balance, opened on the 1st: it must stay out of the open-plan
    // inventory and out of the 13th's list.
    plan(db, 3, 98765432, QStringLiteral("Luis Rojas"), QStringLiteral("Cerrado"), 10000, 20000, 20000, 0,
        QStringLiteral("Cerrado"), QDate(2026, 12, 1));
}

} // namespace

class TestLayawayDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void planReceipt();
    void paymentsReceiptListsEveryPaymentOldestFirst();
    void openPlansInventory();
    void plansOfTheDay();
};

void TestLayawayDocuments::planReceipt()
{
    TestDatabase test;
    QTemporaryDir dir;
    seedPlans(test.db());
    AuxValues aux;
    // The receipt takes its plan only from AUX, so this must be written before reciboPlan is
    // called.
    aux.idplan = 1;
    writeAux(test.db(), aux);
    const ReportPtr report = reciboPlan(test.db(), test.settings(), kPrinted);
    const QString text = render(report, dir, QStringLiteral("recibo"));
    // "Total Pagado" is plan 1's MONTOTOTAL, the 50000 first payment, and the balance is 150000 -
    // 50000 = 100000.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Recibo de Caja - Plan Separe."), QStringLiteral("diciembre 13, 2026"),
            QStringLiteral("ID_RECIBO: 1"), QStringLiteral("Identificacion 12345678"),
            QStringLiteral("Cliente: María Peña"), QStringLiteral("Articulo: Televisor"),
            QStringLiteral("Valor articulo: $ 150.000,00"), QStringLiteral("Total Pagado:: $ 50.000,00"),
            QStringLiteral("Saldo Restante: $ 100.000,00"),
            QStringLiteral("¡Gracias por su pago, Estamos para servirle.!") });
    // On failure the message shows the missing string followed by the whole text, to make the
    // mismatch easy to read.
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    const QString pdfFile = dir.filePath(QStringLiteral("recibo.pdf"));
    // The receipt page is 612 points wide and 397 high.
    QVERIFY2(pdf::info(pdfFile, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 397")),
        qPrintable(pdf::info(pdfFile, QStringLiteral("Page size"))));
}

void TestLayawayDocuments::paymentsReceiptListsEveryPaymentOldestFirst()
{
    TestDatabase test;
    QTemporaryDir dir;
    seedPlans(test.db());
    // The opening payment and a second one on the same day, entered in the other order, and one a day later.
    payment(test.db(), 8, 1, QDate(2026, 12, 14), 30000, 70000);
    payment(test.db(), 6, 1, QDate(2026, 12, 13), 30000, 100000);
    payment(test.db(), 5, 1, QDate(2026, 12, 13), 50000, 150000);
    // Belongs to plan 2; the "600.000" check below shows it is left out of plan 1's receipt.
    payment(test.db(), 7, 2, QDate(2026, 12, 13), 300000, 600000);
    AuxValues aux;
    aux.idplan = 1;
    writeAux(test.db(), aux);
    const ReportPtr report = pagosPlan(test.db(), test.settings(), kPrinted);
    const QString text = render(report, dir, QStringLiteral("pagos"));
    // Rows are expected in the order of payments 5, 6 and 8, by date and then by id, each with
    // previous balance, payment and new balance. The receipt number is 5, the first payment's;
    // dates print as month-day-year.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Recibo de Caja - Plan Separe."), QStringLiteral("Recibo No: 5"), QStringLiteral("María Peña"),
            QStringLiteral("Valor Articulo: $ 150.000,00"), QStringLiteral("Pago Inicial: $ 50.000,00"),
            QStringLiteral("ARTICULO FECHA/PAGO Pago/Ante Pago SALDO"),
            QStringLiteral("Televisor 12-13-2026 $ 150.000,00 $ 50.000,00 $ 100.000,00"),
            QStringLiteral("Televisor 12-13-2026 $ 100.000,00 $ 30.000,00 $ 70.000,00"),
            QStringLiteral("Televisor 12-14-2026 $ 70.000,00 $ 30.000,00 $ 40.000,00"),
            QStringLiteral("¡Gracias por su pago, Estamos para servirle.!") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    // 600000 appears only in plan 2 and its payment, so its absence shows both are filtered out.
    QVERIFY(!text.contains(QStringLiteral("600.000")));
    const QString pdfFile = dir.filePath(QStringLiteral("pagos.pdf"));
    // This receipt is taller than the plan receipt: 425 points against 397.
    QVERIFY2(pdf::info(pdfFile, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 425")),
        qPrintable(pdf::info(pdfFile, QStringLiteral("Page size"))));
}

void TestLayawayDocuments::openPlansInventory()
{
    TestDatabase test;
    QTemporaryDir dir;
    seedPlans(test.db());
    // Rows give sale value and balance of open plans only: 600000 + 150000 = 750000 and 300000 +
    // 100000 = 400000 in the totals.
    const QString text = render(inventarioPlanSepare(test.db(), test.settings(), kPrinted), dir, QStringLiteral("inv"));
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Inventario de Plan Separe"), QStringLiteral("No. Articulos Valor/Venta Saldo"),
            QStringLiteral("1 Nevera 600.000,00 300.000,00"), QStringLiteral("2 Televisor 150.000,00 100.000,00"),
            QStringLiteral("Total Inventario $ 750.000,00 $ 400.000,00") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    // Plan 3 is closed, so its 20000 price must not be listed.
    QVERIFY(!text.contains(QStringLiteral("20.000,00")));
}

void TestLayawayDocuments::plansOfTheDay()
{
    TestDatabase test;
    QTemporaryDir dir;
    seedPlans(test.db());
    AuxValues aux;
    aux.fecha = QDate(2026, 12, 13);
    writeAux(test.db(), aux);
    const QString text = render(planesDelDia(test.db(), test.settings(), kPrinted), dir, QStringLiteral("dia"));
    // Capital is COSTO, Ganancia is GANACIA and Pago/Inicial is MONTOTOTAL; for Luis that gives
    // 400000, 200000 and 300000. The totals are 500000, 250000 and 350000, and plan 3 of the 1st
    // adds nothing.
    const QString missing = pdf::firstOutOfOrder(text,
        { QStringLiteral("Consulta de Ingreso del Dia"), QStringLiteral("Día: diciembre 13, 2026"),
            QStringLiteral("No. Registro Clientes Capital Ganancia Pago/Inicial"),
            QStringLiteral("1 2 Luis Rojas $ 400.000,00 $ 200.000,00 $ 300.000,00"),
            QStringLiteral("2 1 María Peña $ 100.000,00 $ 50.000,00 $ 50.000,00"),
            QStringLiteral("Total $ 500.000,00 $ 250.000,00 $ 350.000,00") });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
}

QTEST_MAIN(TestLayawayDocuments)
#include "TestLayawayDocuments.moc"
