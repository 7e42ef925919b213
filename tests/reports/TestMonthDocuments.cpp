/*
 * Tests the monthly report documents against a fresh test database per test. Each test inserts
 * rows through the helpers below, then calls chooseMonth, builds a report with the fixed kPrinted
 * time, renders it to PDF in a temporary directory and checks the flattened text. The
 * order-sensitive checks use pdf::firstOutOfOrder, which the tests compare against an empty
 * string, so an empty result means every expected line appeared in order. The month comes from the
 * aux row, not the print time, so chooseMonth must run before the report is built. It can run
 * again on the same database to print a different month.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/MonthDocuments.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>

namespace {

// Fixed print time handed to every report so output never depends on the clock; its month differs
// from most chosen months, which lets the tests show that figures follow the aux row rather than
// the date of printing.
const QDateTime kPrinted(QDate(2027, 3, 15), QTime(9, 30));

// Writes the aux row that the month reports read; month and year are taken from the same day so
// the three fields always agree.
void chooseMonth(Database& db, const QDate& day)
{
    AuxValues aux;
    aux.mes = day.month();
    aux.ano = day.year();
    aux.fecha = day;
    writeAux(db, aux);
}

// Renders to a PDF file named by name inside dir, then extracts and flattens its text; tests reuse
// the same dir and name across several renders.
QString render(const ReportPtr& report, const QTemporaryDir& dir, const QString& name)
{
    return pdf::flat(pdf::text(pdf::render(*report, dir, name)));
}

// Adds one free-income row; both date columns get the same day, and MES/ANO are derived from it so
// month filters and the date never disagree.
void freeIncome(Database& db, int id, const QDate& fecha, int total)
{
    Query(db,
        QStringLiteral(
            "INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA, FECHAL, MES, ANO) VALUES (:id, 'Varios', :t, :f, "
            ":f2, :m, :a)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("t"), total)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("f2"), fecha)
        .bind(QStringLiteral("m"), fecha.month())
        .bind(QStringLiteral("a"), fecha.year())
        .exec();
}

// Adds a cash sale where VENTA and TOTAL are cost plus profit and CAPITAL holds only the profit;
// cap 100 000 with ganancia 30 000 stores a sale of 130 000 and a CAPITAL of 30 000.
void directSale(Database& db, int id, const QDate& fecha, int cap, int ganancia)
{
    Query(db,
        QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, MES, ANO) "
                       "VALUES (:id, 'Anillo', 1, :v, :v2, :cap, :g, :f, :m, :a)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("v"), cap + ganancia)
        .bind(QStringLiteral("v2"), cap + ganancia)
        .bind(QStringLiteral("cap"), cap)
        .bind(QStringLiteral("g"), ganancia)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("m"), fecha.month())
        .bind(QStringLiteral("a"), fecha.year())
        .exec();
}

// Adds an expense with the same id in ID and IDREG and MES/ANO derived from the date.
void expense(Database& db, int id, const QDate& fecha, int valor)
{
    Query(db,
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, MES, ANO) VALUES (:id, :id2, 'Luz', :v, "
                       ":f, :m, :a)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("id2"), id)
        .bind(QStringLiteral("v"), valor)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("m"), fecha.month())
        .bind(QStringLiteral("a"), fecha.year())
        .exec();
}

// Adds an open layaway plan whose GANACIA is venta minus costo, then payments rows of 1 000 each
// dated on the start day. Payment ids are id × 100 + n, so plan 1 with three payments gets 101,
// 102 and 103; ids stay unique only while payments stays below 100.
void plan(
    Database& db, int id, const QString& cliente, const QDate& inicio, int venta, int costo, int saldo, int payments)
{
    Query(db,
        QStringLiteral("INSERT INTO PLANSEPARE (ID, CLIENTEID, NOMBRECL, IDART, ARTICULO, COSTO, VENTA, MONTOTOTAL, "
                       "SALDO, ESTADO, FECHAINICIO, GANACIA, FECHAPAGO) VALUES (:id, 1, :n, '1', :art, :c, :v, 0, :s, "
                       "'Abierto', :f, :g, :f2)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("n"), cliente)
        .bind(QStringLiteral("art"), QString(QStringLiteral("Cadena ") + QString::number(id)))
        .bind(QStringLiteral("c"), costo)
        .bind(QStringLiteral("v"), venta)
        .bind(QStringLiteral("s"), saldo)
        .bind(QStringLiteral("f"), inicio)
        .bind(QStringLiteral("g"), venta - costo)
        .bind(QStringLiteral("f2"), inicio)
        .exec();
    // One payment row per count; zero payments leaves the plan without any payment rows.
    for (int n = 1; n <= payments; ++n)
        Query(db,
            QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                           "VALUES (:id, :r, :p, :f, 1000, 0, 0)"))
            .bind(QStringLiteral("id"), id * 100 + n)
            .bind(QStringLiteral("r"), id * 100 + n)
            .bind(QStringLiteral("p"), id)
            .bind(QStringLiteral("f"), inicio)
            .exec();
}

// A credit receipt as the receipt window writes it: the sale's whole profit on every receipt.
void receipt(Database& db, int id, int venta, const QDate& fecha, int pagado, int ganancia)
{
    // Every receipt uses the same client id and payment form, so seedClient with that id gives
    // them all one name.
    Query(db,
        QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, CEDULA, FECHA_PAGO, MONTO_PAGADO, FORMA_PAGO, "
                       "GANANCIA) VALUES (:id, :venta, '0012345678', :f, :pagado, 'CONTADO', :ganancia)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("venta"), venta)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("pagado"), pagado)
        .bind(QStringLiteral("ganancia"), ganancia)
        .exec();
}

// Adds a patrimony snapshot with fixed PATRIMONIO 1 and CAJA 2, which the patrimony test expects
// to print as $ 1,00 and $ 2,00.
void snapshot(Database& db, int id, const QDate& fecha, int cm, int total)
{
    Query(
        db, QStringLiteral("INSERT INTO SAID (ID, FECHA, CM, PATRIMONIO, CAJA, TOTAL) VALUES (:id, :f, :cm, 1, 2, :t)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("cm"), cm)
        .bind(QStringLiteral("t"), total)
        .exec();
}

} // namespace

// QtTest runs each private slot as a separate test case with its own database.
class TestMonthDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void consolidatedWithOnlyFreeIncome();
    void consolidatedTakesEveryFigureFromTheChosenMonth();
    void layawayMonthCountsEachPlanOnce();
    void creditProfitCountsOnceAcrossItsReceipts();
    void patrimonyPrintsOnlyTheChosenDay();
    void cashBoxHistoryIsTitledByItsFirstDay();
    void cashBoxHistoryPartsTheUserFromTheObservation();
};

// With free income the only data, every other figure must print as $ 0,00 rather than blank, and
// the 45 000 must reach both its own line and the total.
void TestMonthDocuments::consolidatedWithOnlyFreeIncome()
{
    TestDatabase test;
    freeIncome(test.db(), 1, QDate(2027, 1, 4), 45000);
    chooseMonth(test.db(), QDate(2027, 1, 15));
    QTemporaryDir dir;
    const QString text = render(consolidados(test.db(), test.settings(), kPrinted), dir, QStringLiteral("cons"));
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("Consolidados del Mes"), QStringLiteral("GANANCIA BRUTA GASTOS GANANCIA NETA"),
                     QStringLiteral("Pago Prorroga Gastos Total $ 0,00 $ 0,00 $ 45.000,00"),
                     QStringLiteral("Ventas Directas de Contado Cartera Castigada: $ 0,00 $ 0,00"),
                     QStringLiteral("Ingreso Libre $ 45.000,00"), QStringLiteral("Ventas a Credito: $ 0,00"),
                     QStringLiteral("Ventas Plan separe: $ 0,00") }),
        QString());
}

// Expected net for the chosen month: 30 000 profit minus 10 000 expenses gives 20 000.
void TestMonthDocuments::consolidatedTakesEveryFigureFromTheChosenMonth()
{
    TestDatabase test;
    // January: a cash sale with 30 000 profit and 10 000 of expenses; March (the month of printing): another sale.
    directSale(test.db(), 1, QDate(2027, 1, 8), 100000, 30000);
    // Dated inside the chosen month so it enters the expense column.
    expense(test.db(), 1, QDate(2027, 1, 9), 10000);
    directSale(test.db(), 2, QDate(2027, 3, 2), 100000, 500000);
    chooseMonth(test.db(), QDate(2027, 1, 15));
    QTemporaryDir dir;
    const QString text = render(consolidados(test.db(), test.settings(), kPrinted), dir, QStringLiteral("cons"));
    QVERIFY2(text.contains(QStringLiteral("Ventas Directas de Contado Cartera Castigada: $ 30.000,00 $ 0,00")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Total $ 0,00 $ 10.000,00 $ 20.000,00")), qPrintable(text));
    // The profit of the sale in the printing month must leave no trace in the chosen month's
    // sheet.
    QVERIFY2(!text.contains(QStringLiteral("500.000")), qPrintable(text));
}

// Two plans start in the chosen month and a third in the next. Rows repeat per payment, but totals
// must add each plan once.
void TestMonthDocuments::layawayMonthCountsEachPlanOnce()
{
    TestDatabase test;
    // Three payments, so this plan's client appears on three lines.
    plan(test.db(), 1, QStringLiteral("Rosa Díaz"), QDate(2027, 1, 5), 300000, 200000, 100000, 3);
    plan(test.db(), 2, QStringLiteral("Juan Ruiz"), QDate(2027, 1, 7), 50000, 30000, 20000, 1);
    // Starts outside the chosen month, so it must be left out entirely.
    plan(test.db(), 3, QStringLiteral("Otro Mes"), QDate(2027, 2, 7), 90000, 30000, 20000, 1);
    chooseMonth(test.db(), QDate(2027, 1, 20));
    QTemporaryDir dir;
    const QString text = render(planSepareMes(test.db(), test.settings(), kPrinted), dir, QStringLiteral("plan"));
    // One line per payment: the first plan three times.
    QCOMPARE(text.count(QStringLiteral("Rosa Díaz")), 3);
    QCOMPARE(text.count(QStringLiteral("Juan Ruiz")), 1);
    QVERIFY(!text.contains(QStringLiteral("Otro Mes")));
    // Totals add each plan once: sale 300 000 + 50 000 = 350 000, balance 100 000 + 20 000 = 120
    // 000, cost 200 000 + 30 000 = 230 000, profit 100 000 + 20 000 = 120 000.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("Rosa Díaz $ 300.000,00 $ 100.000,00 $ 200.000,00 $ 100.000,00"),
                     QStringLiteral("Cadena 1"),
                     QStringLiteral("Total Plan separe $ 350.000,00 $ 120.000,00 $ 230.000,00 $ 120.000,00") }),
        QString());
}

// Sale 1 (500 000, profit 200 000) is paid off in three receipts over two months; sale 2 (90 000, profit 30 000)
// has one receipt of 30 000 and still owes 60 000. Each receipt counts its share of the profit by the cash it
// brought: 40 000, 60 000 and 100 000 for sale 1, 10 000 for sale 2.
void TestMonthDocuments::creditProfitCountsOnceAcrossItsReceipts()
{
    TestDatabase test;
    // Registers a client under the id every receipt carries, so the receipt list has a name to
    // print.
    seedClient(test.db(), QStringLiteral("0012345678"), QStringLiteral("Rosa Díaz"));
    // Sale 1's price of 500 000 is the sum of its three receipts (100 000 + 150 000 + 250 000);
    // the expected shares equal profit × paid ÷ price, so 200 000 × 100 000 ÷ 500 000 = 40 000.
    receipt(test.db(), 1, 1, QDate(2027, 1, 10), 100000, 200000);
    receipt(test.db(), 2, 1, QDate(2027, 1, 20), 150000, 200000);
    receipt(test.db(), 3, 2, QDate(2027, 1, 25), 30000, 30000);
    receipt(test.db(), 4, 1, QDate(2027, 2, 5), 250000, 200000);
    // Sale 2 gets a credit row with price 90 000 and 60 000 still pending; its share is 30 000 ×
    // 30 000 ÷ 90 000 = 10 000.
    execSql(test.db(),
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, CEDULA, MONTO_TOTAL, COSTO_TOTAL, MONTO_PENDIENTE) "
                       "VALUES (2, '0012345678', 90000, 60000, 60000)"));
    QTemporaryDir dir;
    // Each entry pairs a chosen day with the credit line expected on the consolidated sheet and
    // the receipt-list lines in print order.
    const struct
    {
        QDate day;
        QString credito;
        QStringList receipts;
    } months[] = {
        { QDate(2027, 1, 15), QStringLiteral("Ventas a Credito: $ 110.000,00"),
            { QStringLiteral("1 Rosa Díaz $ 40.000,00 $ 100.000,00"),
                QStringLiteral("1 Rosa Díaz $ 60.000,00 $ 150.000,00"),
                QStringLiteral("2 Rosa Díaz $ 10.000,00 $ 30.000,00"),
                QStringLiteral("Total/Ventas Credito $ 110.000,00 $ 280.000,00") } },
        { QDate(2027, 2, 15), QStringLiteral("Ventas a Credito: $ 100.000,00"),
            { QStringLiteral("1 Rosa Díaz $ 100.000,00 $ 250.000,00"),
                QStringLiteral("Total/Ventas Credito $ 100.000,00 $ 250.000,00") } },
    };
    // The same database serves both months; only the aux row changes between them. First month: 40
    // 000 + 60 000 + 10 000 = 110 000 profit on 280 000 paid. Second month: 100 000 on 250 000.
    for (const auto& month : months) {
        chooseMonth(test.db(), month.day);
        const QString sheet = render(consolidados(test.db(), test.settings(), kPrinted), dir, QStringLiteral("cons"));
        QVERIFY2(sheet.contains(month.credito), qPrintable(sheet));
        const QString list
            = render(recibosCreditoMes(test.db(), test.settings(), kPrinted), dir, QStringLiteral("recibos"));
        QCOMPARE(pdf::firstOutOfOrder(list, month.receipts), QString());
    }
}

// Two snapshots on consecutive days; only the one on the chosen day may print.
void TestMonthDocuments::patrimonyPrintsOnlyTheChosenDay()
{
    TestDatabase test;
    snapshot(test.db(), 1, QDate(2027, 1, 14), 11111, 22222);
    snapshot(test.db(), 2, QDate(2027, 1, 15), 33333, 44444);
    chooseMonth(test.db(), QDate(2027, 1, 15));
    QTemporaryDir dir;
    // The file path is kept because the page size is read from the file as well as its text.
    const QString file = pdf::render(*patrimonio(test.db(), test.settings(), kPrinted), dir, QStringLiteral("sai"));
    const QString text = pdf::flat(pdf::text(file));
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("Informe de Patrimonio S.A.I"),
                     QStringLiteral("FECHA CAJA/ General.D.EFT S.A.I S.A.C. S.A.T.O"),
                     QStringLiteral("01-15-2027 $ 33.333,00 $ 1,00 $ 2,00 $ 44.444,00") }),
        QString());
    // The CM value of the previous day's snapshot must not appear.
    QVERIFY(!text.contains(QStringLiteral("11.111")));
    // 215.9 × 130 mm.
    QCOMPARE(pdf::info(file, QStringLiteral("Page size")).left(9), QStringLiteral("612 x 369"));

    // A day without a closing prints an empty report.
    chooseMonth(test.db(), QDate(2027, 1, 16));
    // The chosen day has no snapshot, so only the heading remains.
    const QString empty = render(patrimonio(test.db(), test.settings(), kPrinted), dir, QStringLiteral("sai2"));
    QVERIFY(empty.contains(QStringLiteral("Informe de Patrimonio S.A.I")));
    // No dollar sign means no data row was printed.
    QVERIFY(!empty.contains(QStringLiteral("$")));
}

// Two closings in the chosen month and one in the month before.
void TestMonthDocuments::cashBoxHistoryIsTitledByItsFirstDay()
{
    TestDatabase test;
    execSql(test.db(),
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                       "(1, '2027-03-02', 100000, 250000, 'ana')"));
    execSql(test.db(),
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                       "(2, '2027-03-03', 250000, 180000, 'luis')"));
    execSql(test.db(),
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                       "(3, '2027-02-27', 1, 2, 'febrero')"));
    chooseMonth(test.db(), QDate(2027, 3, 15));
    QTemporaryDir dir;
    const QString text = render(historialCaja(test.db(), test.settings(), kPrinted), dir, QStringLiteral("caja"));
    // The heading is the first closing's day in long format, not the chosen day.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("marzo 02, 2027"), QStringLiteral("Fecha USUARIO Inicio / Caja Cierre/ Caja"),
                     QStringLiteral("03-02-2027 ana $ 100.000,00 $ 250.000,00"),
                     QStringLiteral("03-03-2027 luis $ 250.000,00 $ 180.000,00"), QStringLiteral("Página 1 de 1") }),
        QString());
    // The user of the closing from the previous month must not appear.
    QVERIFY(!text.contains(QStringLiteral("febrero")));
}

// The closing stores "Usuario. " + employee and the observation with nothing between; the list parts them, by the
// longest employee name that fits, and leaves the stored text alone.
void TestMonthDocuments::cashBoxHistoryPartsTheUserFromTheObservation()
{
    TestDatabase test;
    // ANA and ANA MARIA share a prefix, which puts longest-match parting to the test.
    for (const QString& values : { QStringLiteral("'1', 'ANA', 'ana'"), QStringLiteral("'2', 'ANA MARIA', 'anam'"),
             QStringLiteral("'3', 'LUIS', 'luis'") })
        execSql(test.db(), QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO) VALUES (") + values + u')');
    const QStringList stored = { QStringLiteral("Usuario. ANA MARIAfaltan 5.000"), QStringLiteral("Usuario. ANAbien"),
        QStringLiteral("Usuario. LUIS"), QStringLiteral("Usuario. PEDROotro"), QStringLiteral("Usuario. LUIS  sobra") };
    // Dates run one day apart from the second of the month, so each stored text lands on a known
    // date line.
    for (int i = 0; i < stored.size(); ++i)
        Query(test.db(),
            QStringLiteral(
                "INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES (:id, :f, 1, 2, :u)"))
            .bind(QStringLiteral("id"), i + 1)
            .bind(QStringLiteral("f"), QDate(2027, 3, 2 + i))
            .bind(QStringLiteral("u"), stored.at(i))
            .exec();
    chooseMonth(test.db(), QDate(2027, 3, 15));
    QTemporaryDir dir;
    const QString text = render(historialCaja(test.db(), test.settings(), kPrinted), dir, QStringLiteral("caja"));
    // Traces: "ANA MARIAfaltan 5.000" parts after ANA MARIA, not ANA; "ANAbien" parts after ANA;
    // "LUIS" alone leaves no observation; "PEDROotro" matches no employee and prints unchanged.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("03-02-2027 Usuario. ANA MARIA faltan 5.000 $"),
                     QStringLiteral("03-03-2027 Usuario. ANA bien $"), QStringLiteral("03-04-2027 Usuario. LUIS $"),
                     QStringLiteral("03-05-2027 Usuario. PEDROotro $"),
                     QStringLiteral("03-06-2027 Usuario. LUIS sobra $") }),
        QString());
    // The stored value keeps its original form; parting happens only in the printed list.
    QCOMPARE(countRows(test.db(), QStringLiteral("HYCAJA"), QStringLiteral("USUARIO = 'Usuario. ANAbien'")), 1);
}

// Builds the application object and runs every private slot in order.
QTEST_MAIN(TestMonthDocuments)
#include "TestMonthDocuments.moc"
