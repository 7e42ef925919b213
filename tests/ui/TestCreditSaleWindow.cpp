/*
 * Runs the credit sale and cash receipt windows end to end against a Core opened on a test
 * database that is seeded with one client and one stock item. Screen builds that state, marks a
 * seller as signed in and activates the menu before it creates the sale window, and each test then
 * types, clicks and double-clicks as an operator would. Message texts are collected in
 * MessageBoxAnswerer, and the results are checked both on screen and as rows in the sale, stock,
 * ledger and receipt tables.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "credit/CashReceiptPage.h"
#include "credit/CreditSalePage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/CashReceiptWindow.h"
#include "ui/CreditSaleWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

struct Screen
{
    // Core is initialised from test, which is declared before it, so the settings and clock exist
    // when Core is built.
    Screen()
        : core(test.settings(), test.clock())
    {
        // The database has to be open before the seed inserts, because execSql goes through
        // core.database().
        core.openDatabase();
        execSql(db(),
            QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, RESIDENCIA, TEL) VALUES ('0012345678', "
                           "'Ana Gomez', 'Calle 5', '3001234567')"));
        // Stock item 7 has 3 units at a VENTA of 150000. The sale test sells 2 of them and expects
        // 1 to remain.
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES "
                           "(7, 7, 'RELOJ CASIO', 3, 100000, 300000, 150000, '2026-12-01')"));
        // The session is marked as a signed-in seller directly, with no login step, before the
        // menu is activated and the window is created.
        core.session().role = QStringLiteral("Vendedor");
        core.session().signedIn = true;
        core.menu().activate();
        window = std::make_unique<CreditSaleWindow>(core.creditSale());
    }

    Database& db() { return core.database(); }
    // Unlike the other fixtures, this one takes the widget to search under, so it serves both the
    // sale window and the receipt window.
    template <typename T> T* find(QWidget* in, const char* name) { return in->findChild<T*>(QLatin1String(name)); }

    TestDatabase test;
    Core core;
    // It is declared last, so it is destroyed first, before the Core whose page it was built from.
    std::unique_ptr<CreditSaleWindow> window;
};

} // namespace

class TestCreditSaleWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sellsOnCreditThroughTheWindow();
    void takesAReceiptThroughTheWindow();
};

void TestCreditSaleWindow::sellsOnCreditThroughTheWindow()
{
    Screen s;
    CreditSaleWindow* w = s.window.get();
    w->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    MessageBoxAnswerer boxes;
    // With no sales yet, the invoice number starts at 1.
    QCOMPARE(s.find<QLineEdit>(w, "facturaLineEdit")->text(), QStringLiteral("1"));

    // Enter in the identity shows the client; only digits get in.
    auto* identificacion = s.find<QLineEdit>(w, "identificacionLineEdit");
    identificacion->setFocus();
    // The letter "a" is dropped and the leading zeros are kept, so the text matches the seeded
    // CEDULA "0012345678" exactly.
    QTest::keyClicks(identificacion, QStringLiteral("00a12345678"));
    QCOMPARE(identificacion->text(), QStringLiteral("0012345678"));
    QTest::keyClick(identificacion, Qt::Key_Return);
    QCOMPARE(s.find<QLineEdit>(w, "clienteLineEdit")->text(), QStringLiteral("Ana Gomez"));
    QCOMPARE(s.find<QLineEdit>(w, "residenciaLineEdit")->text(), QStringLiteral("Calle 5"));
    QCOMPARE(s.find<QLineEdit>(w, "telLineEdit")->text(), QStringLiteral("3001234567"));
    // A lookup that succeeds shows no message.
    QVERIFY(boxes.texts.isEmpty());

    auto* articulos = s.find<QTableView>(w, "articulosTableView");
    // Only the seeded item is listed.
    QCOMPARE(articulos->model()->rowCount(), 1);
    const QRect cell = articulos->visualRect(articulos->model()->index(0, 1));
    // A click first selects the row and the double-click then picks it. QTRY_COMPARE polls until
    // the message text has been collected.
    QTest::mouseClick(articulos->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(articulos->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Artículo seleccionado: RELOJ CASIO") });
    QCOMPARE(s.find<QLineEdit>(w, "articuloLineEdit")->text(), QStringLiteral("RELOJ CASIO"));
    // The unit price of 150000 is shown grouped by thousands with dots.
    QCOMPARE(s.find<QLineEdit>(w, "precioLineEdit")->text(), QStringLiteral("150.000"));

    // Two units: Enter (or leaving) the quantity works the total out.
    auto* cantidad = s.find<QLineEdit>(w, "cantidadLineEdit");
    cantidad->setFocus();
    // Selecting everything first makes the typed "2" replace whatever the quantity held.
    cantidad->selectAll();
    QTest::keyClicks(cantidad, QStringLiteral("2"));
    QTest::keyClick(cantidad, Qt::Key_Return);
    // 2 × 150.000 = 300.000.
    QCOMPARE(s.find<QLineEdit>(w, "totalLineEdit")->text(), QStringLiteral("300.000"));

    QTest::mouseClick(s.find<QPushButton>(w, "guardarButton"), Qt::LeftButton);
    // Three texts in all: the earlier selection message, then the confirmation question and the
    // success message, which mid(1) isolates.
    QTRY_COMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.texts.mid(1),
        QStringList({ QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?"),
            QStringLiteral("Venta a crédito registrada correctamente.") }));
    QCOMPARE(countRows(s.db(), QStringLiteral("VENTAS_CREDITO"),
                 QStringLiteral("ID_VENTA = 1 AND CEDULA = '0012345678' AND CANTIDAD = 2 AND MONTO_TOTAL = 300000 AND "
                                "COSTO_TOTAL = 200000 AND MONTO_PENDIENTE = 300000 AND VENTA = 150000")),
        1);
    // Stock goes from 3 to 1 after 2 units are sold.
    QCOMPARE(countRows(s.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 7 AND CANTIDAD = 1")), 1);
    // Four ledger rows carry N = 10 and the invoice number 1 as their reference.
    QCOMPARE(countRows(s.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 10 AND REFERENCIA = 1")), 4);

    // The window starts over for the next sale; the list shows the unit left.
    QCOMPARE(s.find<QLineEdit>(w, "facturaLineEdit")->text(), QStringLiteral("2"));
    QVERIFY(identificacion->text().isEmpty());
    QVERIFY(s.find<QLineEdit>(w, "clienteLineEdit")->text().isEmpty());
    QVERIFY(s.find<QLineEdit>(w, "articuloLineEdit")->text().isEmpty());
    // Column 2 of the list now shows the 1 unit left.
    QCOMPARE(articulos->model()->index(0, 2).data().toString(), QStringLiteral("1"));
}

void TestCreditSaleWindow::takesAReceiptThroughTheWindow()
{
    Screen s;
    // A pending credit sale of 450000 for the seeded client, with nothing paid, gives the receipt
    // something to settle.
    execSql(s.db(),
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, ID_CLIENTE, CEDULA, CLIENTES, FECHA_VENTA, PRODUCTO, "
                       "CANTIDAD, MONTO_TOTAL, COSTO_TOTAL, VENTA, MONTO_PENDIENTE, ESTADO) VALUES (1, '0012345678', "
                       "'0012345678', 'Ana Gomez', '2026-12-01', 'RELOJ CASIO', 1, 450000, 300000, 450000, 450000, "
                       "'Pendiente')"));
    // The receipt window is built from the same Core, so it sees the sale inserted above.
    CashReceiptWindow window(s.core.cashReceipt());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes;
    QCOMPARE(s.find<QLineEdit>(&window, "reciboLineEdit")->text(), QStringLiteral("1"));

    auto* clientes = s.find<QComboBox>(&window, "clientesComboBox");
    QCOMPARE(clientes->count(), 1);
    // The signal is emitted by hand because QComboBox raises activated only on a user choice, not
    // on setCurrentIndex; this is what loads the client's sales.
    Q_EMIT clientes->activated(0);
    auto* ventas = s.find<QTableView>(&window, "ventasTableView");
    QCOMPARE(ventas->model()->rowCount(), 1);
    const QRect cell = ventas->visualRect(ventas->model()->index(0, 2));
    QTest::mouseClick(ventas->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(ventas->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Artículo seleccionado: RELOJ CASIO") });
    auto* pago = s.find<QLineEdit>(&window, "pagoLineEdit");
    // The payment defaults to the full pending 450.000.
    QCOMPARE(pago->text(), QStringLiteral("450.000"));
    // The pending amount reads like every amount box: grouped by thousands, and the save still reads it.
    QCOMPARE(s.find<QLineEdit>(&window, "saldoLineEdit")->text(), QStringLiteral("450.000"));
    // The grouped "150.000" is set directly, and the saved row checked below must read 150000.
    pago->setText(QStringLiteral("150.000"));
    s.find<QComboBox>(&window, "formaPagoComboBox")->setCurrentText(CashReceiptPage::kContado);

    QTest::mouseClick(s.find<QPushButton>(&window, "guardarButton"), Qt::LeftButton);
    // Two texts: the earlier selection message and the success message.
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Abono registrado correctamente."));
    QCOMPARE(countRows(s.db(), QStringLiteral("RECIBOS_CAJA"),
                 QStringLiteral("ID_RECIBO = 1 AND MONTO_PAGADO = 150000 AND FORMA_PAGO = 'CONTADO'")),
        1);
    // 450000 − 150000 leaves 300000 pending, so column 3 only has to contain "300", whatever
    // formatting it uses.
    QCOMPARE(ventas->model()->index(0, 3).data().toString().contains(QStringLiteral("300")), true);
    // After a receipt is saved, the number moves on to 2.
    QCOMPARE(s.find<QLineEdit>(&window, "reciboLineEdit")->text(), QStringLiteral("2"));
}

QTEST_MAIN(TestCreditSaleWindow)
#include "TestCreditSaleWindow.moc"
