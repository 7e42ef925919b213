/*
 * Exercises the direct-sales page through its widgets. A helper seeds a client, a category with
 * one subcategory and three stock rows, and signs in with a chosen role before building the
 * widget. It then activates the menu and sets the client on the shared panel. The tests cover a
 * barcode typed at scanner speed and ended with Enter, and a barcode looked up after a typing
 * pause without Enter. They also check that the description search upper-cases and drops digits,
 * and that the grid's editable columns and cell writes depend on the role.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "inventory/SalesPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/SalesWidget.h"
#include "ui/WidgetInteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

struct Screen
{
    // The session is set before the widget is built, and the client's identification is set only
    // after the window is shown.
    explicit Screen(const QString& role = QStringLiteral("Vendedor"))
        : core(test.settings(), test.clock())
        , ui(&window)
    {
        core.openDatabase();
        execSql(db(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('0012345678', 'Maria Pena')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'RELOJES', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'PULSO')"));
        // Record 7 is the only row with a barcode: 5 units, unit cost (MES1) 6000 and sale price
        // 10000.
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA, BARRA) "
                           "VALUES (7, 7, 'RELOJ CASIO', 5, 6000, 30000, 10000, '2026-12-01', '7701234567')"));
        // Records 8 and 9 cost 100 and sell for 200, one unit each, with later dates than record
        // 7.
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES "
                           "(8, 8, 'ANILLO', 1, 100, 100, 200, '2026-12-02')"));
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES "
                           "(9, 9, 'BOLSO', 1, 100, 100, 200, '2026-12-03')"));
        core.session().role = role;
        core.session().signedIn = true;
        sales = new SalesWidget(core, ui, &window);
        window.resize(1000, 480);
        core.menu().activate();
        core.menu().firstDisplay(ui);
        window.show();
        core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
    }

    Database& db() { return core.database(); }
    template <typename T> T* find(const char* name) { return sales->findChild<T*>(QLatin1String(name)); }

    TestDatabase test;
    Core core;
    QWidget window;
    WidgetInteraction ui;
    SalesWidget* sales = nullptr;
};

} // namespace

class TestSalesWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aScannedBarcodeIsLookedUpOnceAndSold();
    void aPauseLooksTheCodeUpOnce();
    void searchByDescriptionTakesCapitalLetters();
    void gridColumnsFollowTheRole_data();
    void gridColumnsFollowTheRole();
};

void TestSalesWidget::aScannedBarcodeIsLookedUpOnceAndSold()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    MessageBoxAnswerer boxes;
    auto* barcode = s.find<QLineEdit>("codigoBarraLineEdit");
    barcode->setFocus();
    // A scanner: the digits a few milliseconds apart, then Enter.
    QTest::keyClicks(barcode, QStringLiteral("7701234567"), Qt::NoModifier, 4);
    QTest::keyClick(barcode, Qt::Key_Return);
    // A lookup started by Enter empties the barcode field once the article is loaded.
    QCOMPARE(barcode->text(), QString());
    QCOMPARE(s.find<QLabel>("registroLabel")->text(), QStringLiteral("7"));
    QCOMPARE(s.find<QLineEdit>("articuloLineEdit")->text(), QStringLiteral("RELOJ CASIO"));
    // The total starts at the record's sale price of 10000, grouped.
    QCOMPARE(s.find<QLineEdit>("totalLineEdit")->text(), QStringLiteral("10.000"));
    QCOMPARE(s.find<QLabel>("costoLabel")->text(), QStringLiteral("Costo  6000"));
    // Well past the pause: no second lookup, no lookup of a part of the code.
    QTest::qWait(3 * SalesWidget::kBarcodePauseMs / 2);
    QCOMPARE(boxes.texts, QStringList());

    auto* cantidad = s.find<QLineEdit>("cantidadLineEdit");
    cantidad->selectAll();
    QTest::keyClicks(cantidad, QStringLiteral("2"));
    QTest::mouseClick(s.find<QPushButton>("venderButton"), Qt::LeftButton);
    // The confirmation and the result boxes both arrive, so the count is polled until it reaches
    // two.
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts,
        QStringList({ QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?"),
            QStringLiteral("Venta Realizada") }));
    // Selling 2 at 10000 gives a total of 20000, recorded with the unit cost of 6000.
    QCOMPARE(countRows(s.db(), QStringLiteral("VENTASDIRECTAS"),
                 QStringLiteral("REF = 7 AND CANTIDAD = 2 AND TOTAL = 20000 AND CAP = 6000 AND CAPITAL = 8000")),
        1);
    // Stock drops from 5 to 3.
    QCOMPARE(countRows(s.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 7 AND CANTIDAD = 3")), 1);
    // The sale writes four balance rows with N = 3 pointing at record 7.
    QCOMPARE(countRows(s.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 3 AND REFERENCIA = 7")), 4);
    QCOMPARE(s.find<QLabel>("registroLabel")->text(), QStringLiteral("Registro"));
    // After the sale the form resets and the counter moves on to the second sale.
    QCOMPARE(s.find<QLabel>("siguienteLabel")->text(), QStringLiteral("Venta No. 2"));
}

void TestSalesWidget::aPauseLooksTheCodeUpOnce()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    MessageBoxAnswerer boxes;
    auto* barcode = s.find<QLineEdit>("codigoBarraLineEdit");
    barcode->setFocus();
    QTest::keyClicks(barcode, QStringLiteral("7701234567"), Qt::NoModifier, 4);
    // Without Enter, the lookup happens once typing pauses, so it is polled.
    QTRY_COMPARE(s.find<QLabel>("registroLabel")->text(), QStringLiteral("7"));
    // A lookup started by the pause leaves the typed code in the field, unlike one started by
    // Enter.
    QCOMPARE(barcode->text(), QStringLiteral("7701234567"));

    // A code nobody has: one message after the pause, and the emptied field looks nothing up again.
    barcode->clear();
    // "123" matches no barcode.
    QTest::keyClicks(barcode, QStringLiteral("123"), Qt::NoModifier, 4);
    QTRY_COMPARE(boxes.texts.size(), 1);
    // The field is emptied after the miss, and waiting past another pause confirms that the empty
    // field starts no new lookup.
    QTest::qWait(3 * SalesWidget::kBarcodePauseMs / 2);
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("Artículo no encontrado para el código de barras: 123") });
    QCOMPARE(barcode->text(), QString());
    QCOMPARE(s.find<QLabel>("registroLabel")->text(), QStringLiteral("Registro"));
}

void TestSalesWidget::searchByDescriptionTakesCapitalLetters()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    auto* detalle = s.find<QLineEdit>("buscarDetalleLineEdit");
    detalle->setFocus();
    QTest::keyClicks(detalle, QStringLiteral("a1n"));
    // Lower case is capitalised and the digit is refused, so "a1n" becomes "AN".
    QCOMPARE(detalle->text(), QStringLiteral("AN"));
    // The "n" searched with the "A" that was already there.
    QAbstractItemModel* model = s.sales->articulos()->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("ANILLO"));
    QCOMPARE(model->index(0, 0).data().toInt(), 1);
}

void TestSalesWidget::gridColumnsFollowTheRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("admin");
    QTest::newRow("seller") << "Vendedor" << false;
    QTest::newRow("administrator") << "admin" << true;
}

void TestSalesWidget::gridColumnsFollowTheRole()
{
    QFETCH(QString, role);
    QFETCH(bool, admin);
    Screen s(role);
    QAbstractItemModel* model = s.sales->articulos()->model();
    // Collects the tooltip of each column whose cell in row 0 is editable, in column order.
    QStringList editable;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->flags(model->index(0, column)) & Qt::ItemIsEditable)
            editable << model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    QCOMPARE(editable,
        admin ? QStringList({ QStringLiteral("Cantidad"), QStringLiteral("Sub-categoria"), QStringLiteral("Categoria"),
            QStringLiteral("Costo / Unitario") })
              : QStringList { QStringLiteral("Sub-categoria") });

    // A subcategory typed into the grid is written by the page's operation, and the row shows it.
    QCOMPARE(model->index(0, 1).data().toInt(), 9);
    // The subcategory column is editable for both roles, so this write is accepted either way.
    QVERIFY(model->setData(model->index(0, 4), QStringLiteral("PULSO")));
    QCOMPARE(countRows(s.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9 AND SUBCATEGORIA = 'PULSO'")), 1);
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("PULSO"));
    // Record 9's sale price of 200 shows as money.
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("$200,00"));
    // The unit cost reads as money too; its cell is edited as the plain number.
    QCOMPARE(model->headerData(9, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Costo / Unitario"));
    QCOMPARE(s.sales->articulos()->model()->index(2, 9).data().toString(), QStringLiteral("$6.000,00"));
    // Row 2 is record 7: its cost of 6000 displays as "$6.000,00" but is edited as the plain
    // "6000".
    QCOMPARE(model->index(2, 9).data(Qt::EditRole).toString(), QStringLiteral("6000"));
}

QTEST_MAIN(TestSalesWidget)
#include "TestSalesWidget.moc"
