/*
 * Drives the additions screen end to end against a test database holding one client and one
 * RETROVENTA contract (REGISTRO 4, CAPITAL 1000000, EVALUO 100000). The client's contracts are
 * listed through the client panel, and a double click on the contract must leave the focus in the
 * addition amount. Typing and saving then must update the stored contract, the addition list and
 * the contract grid, and put the amount box back to "0".
 */
#include "app/Core.h"
#include "contracts/ClientPanel.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/AdditionsWidget.h"
#include "ui/WidgetInteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TestAdditionsWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void doubleClickLeavesTheCursorInTheAmount();
};

void TestAdditionsWidget::doubleClickLeavesTheCursorInTheAmount()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    execSql(core.database(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('123456', 'Pedro Ruiz')"));
    execSql(core.database(),
        QStringLiteral(
            "INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, "
            "FECHAI, FECHAGRACIA, PAGO) VALUES (4, '123456', 'Pedro Ruiz', 'Reloj', 'Reloj Casio', "
            "1000000, 100000, 1400000, '2026-11-10', '2027-03-15', 'n')"));

    QWidget window;
    WidgetInteraction ui(&window);
    // Parented to window, so the widget is deleted along with it at the end of the test.
    auto* additions = new AdditionsWidget(core, ui, &window);
    window.resize(1000, 480);
    core.menu().activate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The identity goes into the core's client panel; the consult button then lists that client's
    // contracts, exactly one here.
    core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("123456"));
    QTest::mouseClick(additions->findChild<QPushButton*>(QStringLiteral("consultarClienteButton")), Qt::LeftButton);
    QTableView* contracts = additions->contracts();
    QCOMPARE(contracts->model()->rowCount(), 1);
    // Column 1 of the only row; its centre is clicked once and then double-clicked.
    const QRect cell = contracts->visualRect(contracts->model()->index(0, 1));
    QTest::mouseClick(contracts->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(contracts->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(50);
    QCOMPARE(additions->findChild<QLabel*>(QStringLiteral("registroLabel"))->text(), QStringLiteral("Registro 4"));
    QCOMPARE(additions->findChild<QLabel*>(QStringLiteral("detalleLabel"))->text(), QStringLiteral("Reloj Casio"));
    auto* adicion = additions->findChild<QLineEdit*>(QStringLiteral("adicionLineEdit"));
    // The double click alone fills the labels with the chosen contract and moves the focus into
    // the addition box, with no click on the box by the test.
    QCOMPARE(QApplication::focusWidget(), adicion);

    // Typed straight away, the amount replaces the "0".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50000"));
    // Thousands are grouped with dots as the digits are typed.
    QCOMPARE(adicion->text(), QStringLiteral("50.000"));
    // Built before the save, so the confirmation box is caught, answered and its text recorded.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(additions->findChild<QPushButton*>(QStringLiteral("guardarAdicionButton")), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("Registro Guardado") });
    // Expected values: CAPITAL 1,000,000 + 50,000 = 1,050,000, and EVALUO 100,000 scaled by the
    // same factor 1.05 = 105,000.
    QCOMPARE(countRows(core.database(), QStringLiteral("RETROVENTA"),
                 QStringLiteral("REGISTRO = 4 AND CAPITAL = 1050000 AND EVALUO = 105000")),
        1);
    QCOMPARE(additions->additions()->model()->rowCount(), 1);
    // Column 2 of the contract grid shows the new capital, so the grid was reloaded after the
    // save.
    QCOMPARE(contracts->model()->index(0, 2).data().toString(), QStringLiteral("$1.050.000,00"));
    QCOMPARE(adicion->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestAdditionsWidget)
#include "TestAdditionsWidget.moc"
