/*
 * Drives the payments page through its widgets against a seeded test database, from picking a
 * client to saving a two-month extension. The client is chosen through the shared client panel and
 * the Continue button. The one contract is then opened by double-clicking its row, and the month
 * count and a typed-over total are entered. The checks read the database directly to confirm the
 * new grace date, the payment row and the balance rows. They then check that the form has reset
 * and that the next-number field has advanced.
 */
#include "app/Core.h"
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/PaymentsWidget.h"
#include "ui/WidgetInteraction.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TestPaymentsWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void takesAnExtensionPaymentThroughThePage();
};

void TestPaymentsWidget::takesAnExtensionPaymentThroughThePage()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    // The contract seeded below is register 4 with a capital of 1000000, which later reads
    // "$1.000.000,00" in the grid and "1.000.000" in the purchase price field.
    execSql(core.database(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('123456', 'Pedro Ruiz')"));
    execSql(core.database(),
        QStringLiteral(
            "INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, "
            "FECHAI, FECHAGRACIA, PAGO) VALUES (4, '123456', 'Pedro Ruiz', 'Reloj', 'Reloj Casio', "
            "1000000, 100000, 1400000, '2026-11-10', '2027-03-15', 'n')"));

    QWidget window;
    WidgetInteraction ui(&window);
    auto* payments = new PaymentsWidget(core, ui, &window);
    window.resize(1000, 480);
    // The menu is activated before the window is shown, and the check below already expects the
    // next-number field to read "1" at that point.
    core.menu().activate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(payments->findChild<QLineEdit*>(QStringLiteral("siguienteLineEdit"))->text(), QStringLiteral("1"));

    core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("123456"));
    // Continue loads the client whose identification was just set on the shared panel, and with it
    // that client's contracts.
    QTest::mouseClick(payments->findChild<QPushButton*>(QStringLiteral("continuarButton")), Qt::LeftButton);
    QCOMPARE(payments->findChild<QLabel*>(QStringLiteral("clienteLabel"))->text(), QStringLiteral("Pedro Ruiz"));
    QTableView* contracts = payments->contracts();
    QCOMPARE(contracts->model()->rowCount(), 1);
    QCOMPARE(contracts->model()->index(0, 2).data().toString(), QStringLiteral("$1.000.000,00"));

    // A contract with payments already, so that the double-click shows no message box.
    execSql(core.database(),
        QStringLiteral(
            "INSERT INTO ABONOS (IDABONO, IDREG, REG, ABONO, FECHA) VALUES (1, 1, 4, 100000, '2026-12-01')"));
    // The first click selects the cell so that the double-click that follows lands on a current
    // row and opens that contract in the form.
    const QRect cell = contracts->visualRect(contracts->model()->index(0, 1));
    QTest::mouseClick(contracts->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(contracts->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(
        payments->findChild<QGroupBox*>(QStringLiteral("registroGroupBox"))->title(), QStringLiteral("Registro 4"));
    // The seeded EVALUO of 100000 appears as the per-month extension, so two months give the
    // 200.000 checked further down.
    QCOMPARE(payments->findChild<QLineEdit*>(QStringLiteral("prorrogaLineEdit"))->text(), QStringLiteral("100.000"));
    QCOMPARE(
        payments->findChild<QLineEdit*>(QStringLiteral("precioCompraLineEdit"))->text(), QStringLiteral("1.000.000"));
    QCOMPARE(payments->payments()->model()->rowCount(), 1);

    // Two months, then a total typed over the computed one.
    auto* meses = payments->findChild<QComboBox*>(QStringLiteral("mesesComboBox"));
    meses->setFocus();
    // Two Down presses from the combo's starting entry land on "2".
    QTest::keyClick(meses, Qt::Key_Down);
    QTest::keyClick(meses, Qt::Key_Down);
    QCOMPARE(meses->currentText(), QStringLiteral("2"));
    auto* total = payments->findChild<QLineEdit*>(QStringLiteral("totalLineEdit"));
    QCOMPARE(total->text(), QStringLiteral("200.000"));
    total->selectAll();
    // The digits are grouped with "." as they are typed, so "250000" reads "250.000".
    QTest::keyClicks(total, QStringLiteral("250000"));
    QCOMPARE(total->text(), QStringLiteral("250.000"));
    QTest::keyClicks(
        payments->findChild<QLineEdit*>(QStringLiteral("descripcionProrrogaLineEdit")), QStringLiteral("Dos meses"));

    // Created just before the click, so its recorded texts hold only the boxes raised by saving.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(payments->findChild<QPushButton*>(QStringLiteral("guardarProrrogaButton")), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("Registro Guardado") });

    Query grace(core.database(), QStringLiteral("SELECT FECHAGRACIA FROM RETROVENTA WHERE REGISTRO = 4"));
    grace.exec();
    QVERIFY(grace.next());
    // Two months added to the seeded grace date of 2027-03-15 give 2027-05-15.
    QCOMPARE(grace.value(0).toDate(), QDate(2027, 5, 15));
    // The seeded payment already uses IDREG 1, so the new one is expected under IDREG 2, with the
    // typed total, the month count and the description.
    QCOMPARE(countRows(core.database(), QStringLiteral("ABONOS"),
                 QStringLiteral("IDREG = 2 AND ABONO = 250000 AND N = '2' AND DES = 'Dos meses'")),
        1);
    // Saving writes two balance rows, both with N = 6 and pointing back to payment 2.
    QCOMPARE(countRows(core.database(), QStringLiteral("BALANCE"), QStringLiteral("N = 6 AND REFERENCIA = 2")), 2);
    QCOMPARE(payments->payments()->model()->rowCount(), 2);
    QCOMPARE(total->text(), QStringLiteral("0"));
    QVERIFY(payments->findChild<QLineEdit*>(QStringLiteral("prorrogaLineEdit"))->text().isEmpty());
    QCOMPARE(payments->findChild<QLineEdit*>(QStringLiteral("siguienteLineEdit"))->text(), QStringLiteral("3"));
}

QTEST_MAIN(TestPaymentsWidget)
#include "TestPaymentsWidget.moc"
