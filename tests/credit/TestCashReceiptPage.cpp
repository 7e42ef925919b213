/*
 * Tests the cash receipt page, which takes a payment against a client's pending credit sale,
 * records it as a receipt with two ledger rows, lowers or clears the sale's pending amount, and
 * prints the receipt. Each test builds a Fixture over a fresh database on a fixed date, with two
 * clients and an admin session, and seeds sales straight into VENTAS_CREDITO. It then drives the
 * page through its named operations in the order open, choose client, choose sale, pay and print,
 * while ScriptedInteraction records messages, errors, focus and reports. Checks compare database
 * rows, form fields and a text snapshot of every table a receipt writes, so refusals and failed
 * saves can be shown to leave nothing behind.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "credit/CashReceiptPage.h"
#include "credit/CreditListPage.h"
#include "db/Query.h"
#include "reports/PdfText.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// The test clock reports this fixed day: seeded sales are dated ten days before it, and receipts
// are expected to carry it as FECHA_PAGO '2026-12-13'.
const QDate kToday(2026, 12, 13);
const QString kMaria = QStringLiteral("0012345678");

// Each test builds its own Fixture, so no rows, selections or recorded messages carry over from
// one test or data row to the next.
struct Fixture
{
    // The database is opened before the clients are seeded, and the session is marked signed in as
    // admin so that the page's operations are allowed to run.
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(db(), kMaria, QStringLiteral("María Peña"));
        seedClient(db(), QStringLiteral("98765432"), QStringLiteral("Luis Rojas"));
        Session& session = core.session();
        session.role = QStringLiteral("admin");
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    CashReceiptPage& page() { return core.cashReceipt(); }

    // A credit sale as the credit sale window writes it.
    void sale(int id, const QString& cedula, const QString& nombre, qint32 total, qint32 costo)
    {
        // Writes MONTO_PENDIENTE and VENTA both equal to the total with ESTADO 'Pendiente', so a
        // seeded sale starts wholly unpaid: sale(1, ..., 450000, 300000) leaves 450 000 pending
        // against a 300 000 cost, and its product is named "Televisor 1".
        Query(db(),
            QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, ID_CLIENTE, CEDULA, CLIENTES, FECHA_VENTA, "
                           "PRODUCTO, CANTIDAD, MONTO_TOTAL, COSTO_TOTAL, VENTA, MONTO_PENDIENTE, ESTADO) VALUES (:id, "
                           ":cedula, :cedula2, :nombre, :fecha, :producto, 1, :total, :costo, :venta, :pendiente, "
                           "'Pendiente')"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("cedula2"), cedula)
            .bind(QStringLiteral("nombre"), nombre)
            .bind(QStringLiteral("fecha"), kToday.addDays(-10))
            .bind(QStringLiteral("producto"), QString(QStringLiteral("Televisor ") + QString::number(id)))
            .bind(QStringLiteral("total"), total)
            .bind(QStringLiteral("costo"), costo)
            .bind(QStringLiteral("venta"), total)
            .bind(QStringLiteral("pendiente"), total)
            .exec();
    }

    void open()
    {
        // The menu is activated before kMostrar runs, and the messages from opening are cleared so
        // that later checks see only what followed.
        core.menu().activate();
        QVERIFY(page().run(CashReceiptPage::kMostrar, ui));
        ui.clear();
    }

    int rowWhere(const Page& p, const QString& list, const QString& column, const QString& value)
    {
        // Compares the trimmed text of the column and returns the first matching row, or -1 when
        // none matches; that -1 is passed to selectRow unchanged.
        const RowSet rows = p.list(list);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, column)).trimmed() == value)
                return row;
        return -1;
    }

    void chooseClient(const QString& cedula)
    {
        page().selectRow(
            CashReceiptPage::kClientes, rowWhere(page(), CashReceiptPage::kClientes, QStringLiteral("CEDULA"), cedula));
        QVERIFY(page().run(CashReceiptPage::kElegirCliente, ui));
    }

    void chooseSale(int id)
    {
        page().selectRow(CashReceiptPage::kVentas,
            rowWhere(page(), CashReceiptPage::kVentas, QStringLiteral("ID_VENTA"), QString::number(id)));
        QVERIFY(page().run(CashReceiptPage::kSeleccionar, ui));
    }

    // In these tests a refused payment still returns true and leaves a message, while a save that
    // fails returns false and leaves one error.
    bool pay(const QString& pago)
    {
        page().setField(CashReceiptPage::kPago, pago);
        ui.clear();
        return page().run(CashReceiptPage::kGuardar, ui);
    }

    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        // Returns the first column of the first row, or a null QVariant when the query yields no
        // row.
        return query.next() ? query.value(0) : QVariant();
    }

    // Every table a receipt writes, as text, to compare before and after.
    QString tables()
    {
        QStringList parts;
        for (const QString& sql : {
                 // Each table is folded into one string with LIST, and the five strings are joined
                 // with '|', so any row added, removed or changed in these tables changes the
                 // snapshot; COALESCE keeps a null REG or ULTIMO in the list as -1.
                 QStringLiteral("SELECT LIST(ID_VENTA || ':' || MONTO_PENDIENTE || ':' || VENTA) FROM VENTAS_CREDITO"),
                 QStringLiteral("SELECT LIST(ID_RECIBO || ':' || MONTO_PAGADO) FROM RECIBOS_CAJA"),
                 QStringLiteral("SELECT COUNT(*) FROM BALANCE"),
                 QStringLiteral("SELECT LIST(COALESCE(REG, -1)) FROM AUX"),
                 QStringLiteral("SELECT LIST(COALESCE(ULTIMO, -1)) FROM CONSECUTIVOS"),
             })
            parts << value(sql).toString();
        return parts.join(QLatin1Char('|'));
    }

    // The receipt in AUX as the print button previews it, as flat text.
    QString printed(const QString& name)
    {
        ui.clear();
        // Returns an empty string unless printing succeeds with exactly one report; that report is
        // rendered to a PDF under the given name in the temporary directory, and its text is
        // flattened for ordered matching.
        if (!page().run(CashReceiptPage::kImprimir, ui) || ui.reports().size() != 1)
            return {};
        return pdf::flat(pdf::text(pdf::render(*ui.reports().first(), dir, name)));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
    QTemporaryDir dir;
};

} // namespace

class TestCashReceiptPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aPartialReceiptThenTheSettlingOneBothPrinted();
    void refusalsInTheirOrderWriteNothing_data();
    void refusalsInTheirOrderWriteNothing();
    void aStaleSaldoIsCheckedAgainstTheSaleAsItStands();
    void aFailureInsideTheSaveLeavesEveryTableAsBefore();
    void twoClientsWithOneNameEachReachTheirOwnSales();
    void theReceiptNumberIsTakenAtSaveTime();
};

void TestCashReceiptPage::aPartialReceiptThenTheSettlingOneBothPrinted()
{
    Fixture f;
    f.sale(1, kMaria, QStringLiteral("María Peña"), 450000, 300000);
    f.open();
    // A fresh database shows receipt number 1 before anything is saved.
    QCOMPARE(f.page().field(CashReceiptPage::kRecibo), QStringLiteral("1"));
    // The only client is chosen and her sale listed as the window opens.
    QCOMPARE(f.page().selectedRow(CashReceiptPage::kClientes), 0);
    QCOMPARE(f.page().list(CashReceiptPage::kVentas).size(), 1);
    QCOMPARE(f.page().list(CashReceiptPage::kVentas).value(0, QStringLiteral("ID_VENTA")).toInt(), 1);
    // The sale can be chosen before any client is chosen, because opening the window already
    // selected the only client.
    f.chooseSale(1);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Artículo seleccionado: Televisor 1") });
    f.ui.clear();
    f.chooseClient(kMaria);
    f.chooseSale(1);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Artículo seleccionado: Televisor 1") });
    QCOMPARE(f.page().field(CashReceiptPage::kSaldo), QStringLiteral("450000"));
    // The payment field starts as the whole pending amount in grouped form, so a saldo of 450000
    // is shown as "450.000".
    QCOMPARE(f.page().field(CashReceiptPage::kPago), QStringLiteral("450.000"));
    f.page().setField(CashReceiptPage::kFormaPago, CashReceiptPage::kTransferencia);
    f.page().setField(CashReceiptPage::kObservacion, QStringLiteral("primer abono"));
    QVERIFY(f.pay(QStringLiteral("150.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Abono registrado correctamente.") });

    // GANANCIA 150000 equals the sale's 450 000 total less its 300 000 cost, and the transfer
    // choice is stored as 'TRAFERENCIA'.
    QCOMPARE(countRows(f.db(), QStringLiteral("RECIBOS_CAJA"),
                 QStringLiteral("ID_RECIBO = 1 AND ID_VENTA = 1 AND CEDULA = '0012345678' AND FECHA_PAGO = "
                                "'2026-12-13' AND MONTO_PAGADO = 150000 AND FORMA_PAGO = 'TRAFERENCIA' AND "
                                "OBSERVACION = 'primer abono' AND GANANCIA = 150000")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTAS_CREDITO"),
                 QStringLiteral("ID_VENTA = 1 AND MONTO_PENDIENTE = 300000 AND VENTA = 450000 AND ESTADO = "
                                "'Pendiente'")),
        1);
    // The receipt writes exactly two ledger rows with N = 12 and REFERENCIA set to the receipt
    // number: a debit to 1100 and a credit to 1300, each for the amount paid.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("NUMERO_CUENTA = 1100 AND CUENTA = 'Caja' AND DEBITO = 150000 AND CREDITO IS NULL AND "
                                "SALDO = 150000 AND DESCR = 'Ingreso por pago de crédito' AND N = 12 AND REFERENCIA = "
                                "1 AND REF = 'María Peña'")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("NUMERO_CUENTA = 1300 AND CUENTA = 'Cuentas por Cobrar' AND CREDITO = 150000 AND "
                                "DEBITO IS NULL AND SALDO = 150000 AND DESCR = 'Pago recibido de cliente' AND N = 12 "
                                "AND REFERENCIA = 1")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 2);
    // AUX holds the number of the receipt just saved, which is what the print step reads.
    QCOMPARE(f.value(QStringLiteral("SELECT REG FROM AUX")).toInt(), 1);
    // The form starts over; the list and the credit list show the new balance.
    QCOMPARE(f.page().field(CashReceiptPage::kRecibo), QStringLiteral("2"));
    QCOMPARE(f.page().field(CashReceiptPage::kPago), QStringLiteral("0"));
    QCOMPARE(f.page().field(CashReceiptPage::kSaldo), QStringLiteral("0"));
    QCOMPARE(f.page().field(CashReceiptPage::kArticulo), QStringLiteral("0"));
    QVERIFY(f.page().field(CashReceiptPage::kObservacion).isEmpty());
    // This page's sale list and the credit list page both reload from the database after the save,
    // so both show the 300 000 still owed.
    QCOMPARE(f.page().list(CashReceiptPage::kVentas).value(0, QStringLiteral("MONTO_PENDIENTE")).toInt(), 300000);
    QCOMPARE(
        f.core.creditList().list(CreditListPage::kVentas).value(0, QStringLiteral("MONTO_PENDIENTE")).toInt(), 300000);

    // The partial receipt must show the invoice total, the 150 000 paid and the 300 000 left, in
    // that order.
    const QString partial = f.printed(QStringLiteral("partial"));
    QVERIFY2(
        pdf::firstOutOfOrder(partial,
            { QStringLiteral("Factura No: 1"), QStringLiteral("RECIBO/CAJA"), QStringLiteral("Cliente: María Peña"),
                QStringLiteral("Documento: 0012345678"), QStringLiteral("TOTAL FACTURA: $ 450.000,00"),
                QStringLiteral("TOTAL. $ 450.000,00"), QStringLiteral("TOTAL/PAGO $ 150.000,00"),
                QStringLiteral("SALDO/PENDIENTE: $ 300.000,00"), QStringLiteral("Observaccion: primer abono"),
                QStringLiteral("¡Gracias por su pago, estamos para servirle!") })
            .isEmpty(),
        qPrintable(partial));

    f.chooseSale(1);
    // Paying the remaining 300 000 brings the pending amount to zero, so the sale row is deleted
    // and a second message reports it.
    QVERIFY(f.pay(QStringLiteral("300.000")));
    QCOMPARE(f.ui.messages(),
        QStringList({ QStringLiteral("Abono registrado correctamente."),
            QStringLiteral("Venta pagada completamente y eliminada.") }));
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTAS_CREDITO")), 0);
    QCOMPARE(
        countRows(f.db(), QStringLiteral("RECIBOS_CAJA"), QStringLiteral("ID_RECIBO = 2 AND GANANCIA = 150000")), 1);
    // The settling receipt writes its own pair of ledger rows under reference 2, and its GANANCIA
    // is again 150000.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2 AND N = 12")), 2);
    QCOMPARE(f.page().list(CashReceiptPage::kVentas).size(), 0);
    QCOMPARE(f.core.creditList().list(CreditListPage::kVentas).size(), 0);

    // The sale is gone, yet its receipt prints the figures of the payment that settled it.
    const QString settled = f.printed(QStringLiteral("settled"));
    QVERIFY2(
        pdf::firstOutOfOrder(settled,
            { QStringLiteral("Factura No: 2"), QStringLiteral("RECIBO/CAJA"), QStringLiteral("Cliente: María Peña"),
                QStringLiteral("TOTAL FACTURA: $ 450.000,00"), QStringLiteral("TOTAL. $ 300.000,00"),
                QStringLiteral("TOTAL/PAGO $ 300.000,00"), QStringLiteral("SALDO/PENDIENTE: $ 0,00") })
            .isEmpty(),
        qPrintable(settled));
}

void TestCashReceiptPage::refusalsInTheirOrderWriteNothing_data()
{
    // Each row gives whether a sale is chosen, the payment text, the payment form to set and the
    // single message expected.
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("message");

    // The seeded sale has 300 000 pending, so a payment of 500 000 trips the "mayor" check.
    const QString mayor = QStringLiteral("El abono no puede ser mayor al monto pendiente.");
    QTest::newRow("emptied") << true << "" << QString() << "El abono no puede ser cero.";
    QTest::newRow("500 000 on 300 000") << true << "500.000" << QString() << mayor;
    QTest::newRow("negative") << true << "-5" << QString() << "El abono no puede ser negativo.";
    QTest::newRow("zero") << true << "0" << QString() << "El abono no puede ser null.";
    // When no sale is chosen, the 100 000 payment is refused by the same larger-than-pending check
    // and not by a message of its own.
    QTest::newRow("no sale chosen") << false << "100.000" << QString() << mayor;
    QTest::newRow("not a number") << true << "cien" << QString()
                                  << "El abono no es un valor válido. Escríbalo en pesos enteros, por ejemplo 150.000.";
    // A form outside the two offered choices is refused even when the amount is valid.
    QTest::newRow("unknown payment form") << true << "100.000" << QStringLiteral("EFECTIVO")
                                          << "Elija la forma de pago de la lista: CONTADO o TRAFERENCIA.";
}

void TestCashReceiptPage::refusalsInTheirOrderWriteNothing()
{
    QFETCH(bool, choose);
    QFETCH(QString, pago);
    QFETCH(QString, forma);
    QFETCH(QString, message);

    Fixture f;
    f.sale(1, kMaria, QStringLiteral("María Peña"), 300000, 200000);
    f.open();
    f.chooseClient(kMaria);
    if (choose)
        f.chooseSale(1);
    f.page().setField(CashReceiptPage::kFormaPago, forma);
    // The snapshot is taken after choosing and before saving, so only the save itself is compared.
    const QString before = f.tables();
    // The run still succeeds; the checks are that exactly the expected message appears and that no
    // table changed.
    QVERIFY(f.pay(pago));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.tables(), before);
}

void TestCashReceiptPage::aStaleSaldoIsCheckedAgainstTheSaleAsItStands()
{
    Fixture f;
    f.sale(1, kMaria, QStringLiteral("María Peña"), 450000, 300000);
    f.open();
    f.chooseClient(kMaria);
    f.chooseSale(1);
    // Another terminal took 150 000 on the same sale after it was chosen here.
    execSql(f.db(), QStringLiteral("UPDATE VENTAS_CREDITO SET MONTO_PENDIENTE = 300000 WHERE ID_VENTA = 1"));
    const QString before = f.tables();
    // The form still shows the saldo read when the sale was chosen, not the 300 000 now in the
    // table.
    QCOMPARE(f.page().field(CashReceiptPage::kSaldo), QStringLiteral("450000"));
    // The save checks 450 000 against the 300 000 now stored, refuses it and puts focus back on
    // the payment field.
    QVERIFY(f.pay(QStringLiteral("450.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("El abono no puede ser mayor al monto pendiente.") });
    QCOMPARE(f.ui.lastFocus(), CashReceiptPage::kPago);
    QCOMPARE(f.tables(), before);

    // A payment of 300 000 matches the stored amount, so it settles and deletes the sale without
    // the sale being chosen again.
    QVERIFY(f.pay(QStringLiteral("300.000")));
    QCOMPARE(f.ui.messages(),
        QStringList({ QStringLiteral("Abono registrado correctamente."),
            QStringLiteral("Venta pagada completamente y eliminada.") }));
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTAS_CREDITO")), 0);
}

void TestCashReceiptPage::aFailureInsideTheSaveLeavesEveryTableAsBefore()
{
    Fixture f;
    f.sale(1, kMaria, QStringLiteral("María Peña"), 450000, 300000);
    f.open();
    f.chooseClient(kMaria);
    // An existing AUX row holding 41 lets the snapshot show whether the save's AUX write survived.
    execSql(f.db(), QStringLiteral("INSERT INTO AUX (REG) VALUES (41)"));
    // The exception and trigger make every insert into BALANCE fail, so any save that writes
    // ledger rows fails.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_BALANCE FOR BALANCE BEFORE INSERT AS BEGIN EXCEPTION PRUEBA_FALLA; "
                       "END"));
    // A partial payment and a settling one are both tried. After each, the snapshot, the empty
    // message list and receipt number 1 show that no receipt, sale change or AUX write remains.
    for (const QString& pago : { QStringLiteral("150.000"), QStringLiteral("450.000") }) {
        f.chooseSale(1);
        const QString before = f.tables();
        QVERIFY(!f.pay(pago));
        QCOMPARE(f.ui.errors().size(), 1);
        QVERIFY(f.ui.messages().isEmpty());
        QCOMPARE(f.tables(), before);
        QCOMPARE(f.page().field(CashReceiptPage::kRecibo), QStringLiteral("1"));
    }
}

void TestCashReceiptPage::twoClientsWithOneNameEachReachTheirOwnSales()
{
    Fixture f;
    // The two clients share a name but have different cedulas, and each gets one sale.
    seedClient(f.db(), QStringLiteral("11111111"), QStringLiteral("Ana Gómez"));
    seedClient(f.db(), QStringLiteral("22222222"), QStringLiteral("Ana Gómez"));
    f.sale(1, QStringLiteral("11111111"), QStringLiteral("Ana Gómez"), 100000, 50000);
    f.sale(2, QStringLiteral("22222222"), QStringLiteral("Ana Gómez"), 200000, 50000);
    f.open();
    QCOMPARE(f.page().list(CashReceiptPage::kClientes).size(), 2);
    const QList<std::pair<QString, int>> clients
        = { { QStringLiteral("11111111"), 1 }, { QStringLiteral("22222222"), 2 } };
    // Choosing each client by cedula lists only that client's own sale, so the sale list is keyed
    // on identity and not on name.
    for (const auto& [cedula, venta] : clients) {
        f.chooseClient(cedula);
        const RowSet sales = f.page().list(CashReceiptPage::kVentas);
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales.value(0, QStringLiteral("ID_VENTA")).toInt(), venta);
    }
    f.chooseSale(2);
    QVERIFY(f.pay(QStringLiteral("50.000")));
    // The receipt carries the cedula of the chosen sale's client.
    QCOMPARE(f.value(QStringLiteral("SELECT CEDULA FROM RECIBOS_CAJA")).toString(), QStringLiteral("22222222"));
    // The 200 000 sale less the 50 000 paid leaves 150 000.
    QCOMPARE(f.value(QStringLiteral("SELECT MONTO_PENDIENTE FROM VENTAS_CREDITO WHERE ID_VENTA = 2")).toInt(), 150000);
}

void TestCashReceiptPage::theReceiptNumberIsTakenAtSaveTime()
{
    Fixture f;
    f.sale(1, kMaria, QStringLiteral("María Peña"), 450000, 300000);
    f.open();
    QCOMPARE(f.page().field(CashReceiptPage::kRecibo), QStringLiteral("1"));
    // Another terminal saved receipt 1 while this window showed it.
    execSql(f.db(),
        QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, CEDULA, FECHA_PAGO, MONTO_PAGADO) VALUES (1, 9, "
                       "'98765432', '2026-12-13', 1000)"));
    f.chooseClient(kMaria);
    f.chooseSale(1);
    // The form showed 1, yet the save takes 2, the first number free at save time; AUX and both
    // ledger rows carry 2, and the form then shows 3.
    QVERIFY(f.pay(QStringLiteral("100.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Abono registrado correctamente.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("RECIBOS_CAJA"), QStringLiteral("ID_RECIBO = 2 AND ID_VENTA = 1")), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT REG FROM AUX")).toInt(), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2")), 2);
    QCOMPARE(f.page().field(CashReceiptPage::kRecibo), QStringLiteral("3"));
}

QTEST_MAIN(TestCashReceiptPage)
#include "TestCashReceiptPage.moc"
