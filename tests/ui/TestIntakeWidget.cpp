/*
 * Drives the gold intake widget the way an operator would, against a test database whose clock is
 * fixed on one day. Each test seeds rows with SQL, builds an IntakeWidget on the shared Core
 * inside a plain window, and prepares the menu before showing it. It then types, clicks or emits
 * combo signals and checks both the widgets and the database. The first test follows a contract
 * from client lookup through Calcular to Guardar. The second shows that picking the already shown
 * category again reloads its subcategories.
 */
#include "app/Core.h"
#include "contracts/ClientPanel.h"
#include "contracts/IntakeSubPage.h"
#include "support/TestDatabase.h"
#include "ui/IntakeWidget.h"
#include "ui/WidgetInteraction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Each private slot is run by QtTest as a separate test, in declaration order.
class TestIntakeWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savesAGoldContractThroughThePage();
    void choosingTheShownCategoryAgainListsItsSubcategories();
};

// Follows one contract end to end: client, price, calculation, save, then the form's reset for the
// next contract.
void TestIntakeWidget::savesAGoldContractThroughThePage()
{
    // Fixing the clock's day makes the computed pay and grace dates below fixed strings.
    TestDatabase test(QDate(2026, 1, 15));
    Core core(test.settings(), test.clock());
    core.openDatabase();
    execSql(core.database(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('123456', 'Pedro Ruiz')"));
    execSql(core.database(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));

    QWidget window;
    WidgetInteraction ui(&window);
    // The widget is parented to the window, which deletes it at the end of the test.
    auto* intake = new IntakeWidget(core, ui, &window);
    window.resize(1000, 600);
    // The menu is activated and given its first display before the window is shown; the checks
    // below read the category box and the contract number these calls prepare.
    core.menu().activate();
    core.menu().firstDisplay(ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The identification is set through the core's client panel rather than typed, and the widget
    // is expected to follow it.
    core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("123456"));
    QCOMPARE(intake->findChild<QComboBox*>(QStringLiteral("oroCategoriaComboBox"))->currentText(),
        QStringLiteral("ANILLOS"));
    // With RETROVENTA empty, the next contract number offered is 1.
    QCOMPARE(intake->findChild<QLineEdit*>(QStringLiteral("registroLineEdit"))->text(), QStringLiteral("1"));
    QTest::keyClicks(
        intake->findChild<QLineEdit*>(QStringLiteral("oroDescripcionLineEdit")), QStringLiteral("Anillo 18k"));
    auto* precio = intake->findChild<QLineEdit*>(QStringLiteral("oroPrecioLineEdit"));
    // Selecting all first makes the typed digits replace whatever the box held.
    precio->selectAll();
    QTest::keyClicks(precio, QStringLiteral("1000000"));
    // The box regroups digits with dots as they are typed, so 1000000 reads 1.000.000.
    QCOMPARE(precio->text(), QStringLiteral("1.000.000"));

    auto* guardar = intake->findChild<QPushButton*>(QStringLiteral("oroGuardarButton"));
    auto* calcular = intake->findChild<QPushButton*>(QStringLiteral("oroCalcularButton"));
    // Guardar stays disabled until Calcular has filled in the sale price and dates.
    QVERIFY(!guardar->isEnabled());
    QTest::mouseClick(calcular, Qt::LeftButton);
    // For a capital of 1.000.000 the sale price comes out as 1.400.000; the pay date is four
    // months after the clock's day and the extra term five days after that.
    QCOMPARE(intake->findChild<QLineEdit*>(QStringLiteral("precioVentaLineEdit"))->text(), QStringLiteral("1.400.000"));
    QCOMPARE(intake->findChild<QLineEdit*>(QStringLiteral("fechaPagoLineEdit"))->text(), QStringLiteral("15/05/2026"));
    QCOMPARE(intake->findChild<QLineEdit*>(QStringLiteral("plazoExtraLineEdit"))->text(), QStringLiteral("20/05/2026"));
    // After a calculation the two buttons swap, so a contract cannot be recalculated before it is
    // saved.
    QVERIFY(guardar->isEnabled());
    QVERIFY(!calcular->isEnabled());

    QTest::mouseClick(guardar, Qt::LeftButton);
    // The row stores the capital as a plain number, not the dotted text shown in the box.
    QCOMPARE(countRows(core.database(), QStringLiteral("RETROVENTA"),
                 QStringLiteral(
                     "REGISTRO = 1 AND CAPITAL = 1000000 AND CATEGORIA = 'ANILLOS' AND DESCRIPCION = 'Anillo 18k'")),
        1);
    // One save is expected to write three BALANCE rows that reference contract 1.
    QCOMPARE(countRows(core.database(), QStringLiteral("BALANCE"), QStringLiteral("N = 0 AND REFERENCIA = 1")), 3);
    // The contracts list refreshes at once, and its fourth column shows the capital as currency
    // with two decimals.
    QCOMPARE(intake->contracts()->model()->rowCount(), 1);
    QCOMPARE(intake->contracts()->model()->index(0, 3).data().toString(), QStringLiteral("$1.000.000,00"));
    // After the save the form is ready for the next contract: the number moves on to 2, the price
    // is cleared and the buttons return to their starting state.
    QCOMPARE(intake->findChild<QLineEdit*>(QStringLiteral("registroLineEdit"))->text(), QStringLiteral("2"));
    QVERIFY(precio->text().isEmpty());
    QVERIFY(calcular->isEnabled());
    QVERIFY(!guardar->isEnabled());
}

// QComboBox::activated fires even when the chosen index does not change, unlike
// currentIndexChanged; the widget has to reload subcategories on it so that rows added later show
// up.
void TestIntakeWidget::choosingTheShownCategoryAgainListsItsSubcategories()
{
    TestDatabase test(QDate(2026, 1, 15));
    Core core(test.settings(), test.clock());
    core.openDatabase();
    execSql(core.database(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));

    QWidget window;
    WidgetInteraction ui(&window);
    auto* intake = new IntakeWidget(core, ui, &window);
    core.menu().activate();
    core.menu().firstDisplay(ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The only category is shown from the start; a subcategory is added to it afterwards.
    auto* categoria = intake->findChild<QComboBox*>(QStringLiteral("oroCategoriaComboBox"));
    // The subcategory box is empty at first because CATEGORIA1 has no rows yet.
    auto* subcategoria = intake->findChild<QComboBox*>(QStringLiteral("oroSubcategoriaComboBox"));
    QCOMPARE(categoria->currentText(), QStringLiteral("ANILLOS"));
    QCOMPARE(subcategoria->count(), 0);
    // The subcategory is inserted straight into the database after the widget was built, so only a
    // reload can show it.
    execSql(
        core.database(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 18K')"));

    // The operator picks the same entry again: its subcategories come, and the first one can be picked.
    Q_EMIT categoria->activated(0);
    // Re-emitting activated for the same index filled the subcategory box from the database.
    QCOMPARE(subcategoria->count(), 1);
    Q_EMIT subcategoria->activated(0);
    // Choosing the subcategory in the widget is expected to set the matching field on the core's
    // gold intake page.
    QCOMPARE(core.intakeOro().field(core.intakeOro().subcategoryLabel()), QStringLiteral("ORO 18K"));
}

// QTEST_MAIN supplies main(), creating the application object the widgets need and running every
// private slot.
QTEST_MAIN(TestIntakeWidget)
#include "TestIntakeWidget.moc"
