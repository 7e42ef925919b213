/*
 * Exercises the portfolio page through its grid, its detail fields and its export button, against
 * a fixture that seeds categories and two portfolio rows. One test picks a row and changes its
 * subcategory through a list-only cell editor. The same test shows that Down on the last row is
 * refused, then exports the row at a typed sale price to the direct-purchase table. A second test
 * checks that the search box filters with the text it held before each key press.
 */
#include "app/Core.h"
#include "contracts/PortfolioPage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/PortfolioWidget.h"
#include "ui/WidgetInteraction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Builds the test database with the clock set to 2026-12-13, then seeds one category with three
// subcategories and two portfolio rows before creating the widget. Members are built in
// declaration order: test before core, because core reads its settings and clock, and window
// before ui, which takes the window's address. The widget is parented to the window, so the window
// deletes it.
struct Fixture
{
    Fixture()
        : test(QDate(2026, 12, 13))
        , core(test.settings(), test.clock())
        , ui(&window)
    {
        core.openDatabase();
        Database& db = core.database();
        execSql(db, QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'CADENAS', 'ORO')"));
        // Three subcategories under category 1, which is why the cell editor later offers exactly
        // three entries.
        for (const char* sub : { "ORO 18K", "ORO 24K", "PLATA" })
            Query(db, QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, :s)"))
                .bind(QStringLiteral("s"), QString::fromLatin1(sub))
                .exec();
        // The first row (IDREG 25, ANA GOMEZ, capital 800000) is the one the tests edit and
        // export; in the grid it appears as row 1.
        execSql(db,
            QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE, CEDULA, DESCRIPCION, CATEGORIA, TIPO, CAPITAL, "
                           "EVALUO, PRESTAMO, FECHAI, FECHAGRACIA, FECHATRPASO) VALUES (1, 25, 'ANA GOMEZ', "
                           "'80123456', 'Cadena', 'CADENAS', 'ORO 18K', 800000, 80000, 1120000, '2026-07-02', "
                           "'2026-11-07', '2026-11-08')"));
        // The second row (IDREG 31, BETO) has no grace or transfer date and belongs to another
        // category.
        execSql(db,
            QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE, CEDULA, DESCRIPCION, CATEGORIA, TIPO, CAPITAL, "
                           "FECHAI) VALUES (2, 31, 'BETO', '90000000', 'Reloj', 'RELOJES', 'PULSO', 450000, "
                           "'2026-08-02')"));
        widget = new PortfolioWidget(core, ui, &window);
        window.resize(1000, 480);
        core.menu().activate();
        window.show();
    }

    // Looks a child up by object name; a name that is not found yields nullptr.
    template <typename T> T* find(const char* name) { return widget->findChild<T*>(QString::fromLatin1(name)); }

    // Clicks the centre of the row's first cell, which is enough to select it and fill the detail
    // panels.
    void clickRow(int row)
    {
        QTableView* view = widget->portfolio();
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }

    TestDatabase test;
    Core core;
    QWidget window;
    WidgetInteraction ui;
    PortfolioWidget* widget = nullptr;
    // Records the text of each message box raised while the fixture lives; the tests compare
    // against its texts list.
    MessageBoxAnswerer messages;
};

} // namespace

class TestPortfolioWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choosesEditsAndExportsThroughThePage();
    void searchesWithTheTextBeforeEachKey();
};

void TestPortfolioWidget::choosesEditsAndExportsThroughThePage()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTableView* view = f.widget->portfolio();
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->index(1, 4).data().toString(), QStringLiteral("$800.000,00"));

    // A click shows the row in both panels; the purchase price is one field shown twice.
    f.clickRow(1);
    QCOMPARE(f.find<QLineEdit>("idregLineEdit")->text(), QStringLiteral("25"));
    QCOMPARE(f.find<QLineEdit>("identificacionLineEdit")->text(), QStringLiteral("80123456"));
    // The detail field holds the plain number, while the grid shows the same 800000 as
    // "$800.000,00".
    QCOMPARE(f.find<QLineEdit>("retroventaPrecioCompraLineEdit")->text(), QStringLiteral("800000"));

    // The subcategory cell is picked from its list only; the pick is written through the page.
    const QModelIndex tipo = view->model()->index(1, 9);
    view->setCurrentIndex(tipo);
    // Opening the editor on the current index makes the view create the delegate's combo box as
    // its child, which is found by name below.
    view->edit(tipo);
    auto* editor = view->findChild<QComboBox*>(QStringLiteral("celdaComboBox"));
    QVERIFY(editor);
    // A non-editable combo only accepts one of its listed values, never free text.
    QVERIFY(!editor->isEditable());
    QCOMPARE(editor->count(), 3);
    editor->setCurrentIndex(editor->findText(QStringLiteral("ORO 24K")));
    QTest::keyClick(editor, Qt::Key_Return);
    // Polled rather than compared once, because the write happens when the editor commits, which
    // may come after the key event returns.
    QTRY_COMPARE(
        countRows(f.core.database(), QStringLiteral("CARTERA"), QStringLiteral("ID = 1 AND TIPO = 'ORO 24K'")), 1);
    QCOMPARE(f.find<QLineEdit>("subcategoriaLineEdit")->text(), QStringLiteral("ORO 24K"));
    QCOMPARE(view->model()->index(1, 9).data().toString(), QStringLiteral("ORO 24K"));

    // Down on the last row would add one: refused.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    // The current index is the last row, so Down would move past it; the page refuses with a
    // message and the row count stays at 2.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(f.messages.texts, QStringList { QStringLiteral("No puede ingresar  más .") });
    QCOMPARE(view->model()->rowCount(), 2);

    // Export at a sale price.
    auto* venta = f.find<QLineEdit>("precioVentaLineEdit");
    venta->selectAll();
    QTest::keyClicks(venta, QStringLiteral("1200000"));
    QTest::mouseClick(f.find<QPushButton>("exportarButton"), Qt::LeftButton);
    // The first message was the refusal above, so only the latest text is compared.
    QCOMPARE(f.messages.texts.last(), QStringLiteral("Exportacion Exitosa a Compras Directas"));
    // The exported row carries the register 25, the typed sale price, the subcategory picked
    // earlier and a quantity of 1.
    QCOMPARE(countRows(f.core.database(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("REGISTRO = 25 AND VENTA = 1200000 AND SUBCATEGORIA = 'ORO 24K' AND CANTIDAD = 1")),
        1);
    // Export removes the row from the portfolio grid and clears the detail fields.
    QCOMPARE(view->model()->rowCount(), 1);
    QVERIFY(f.find<QLineEdit>("idregLineEdit")->text().isEmpty());
}

void TestPortfolioWidget::searchesWithTheTextBeforeEachKey()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    auto* buscar = f.find<QLineEdit>("buscarLineEdit");
    QTableView* view = f.widget->portfolio();
    // "a" searches with "" (every row) and goes in as "A"; "n" searches with "A".
    QTest::keyClick(buscar, Qt::Key_A);
    // A lower-case key goes in as a capital.
    QCOMPARE(buscar->text(), QStringLiteral("A"));
    QCOMPARE(view->model()->rowCount(), 2);
    QTest::keyClick(buscar, Qt::Key_N);
    QCOMPARE(buscar->text(), QStringLiteral("AN"));
    // Only ANA GOMEZ contains the "A" that the "n" searched with, so BETO drops out.
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("25"));
    // Digits search the identity: the "0" of "90" searches with "9".
    buscar->clear();
    QTest::keyClicks(buscar, QStringLiteral("90"));
    // Only the second row's identification, 90000000, matches "9"; the first row's 80123456 holds
    // no 9.
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("31"));
}

QTEST_MAIN(TestPortfolioWidget)
#include "TestPortfolioWidget.moc"
