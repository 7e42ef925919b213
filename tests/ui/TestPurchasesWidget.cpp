/*
 * Checks the purchases page in two ways with real widgets. One data-driven test signs in as a
 * seller or an administrator after the page is built, and checks that the record navigator appears
 * only for the administrator once the menu is activated again. The same test opens the one seeded
 * purchase by double-click and checks the fields it fills. A second test catches the "new
 * supplier" input dialog while it is open and measures its width against the title in a bold font.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "inventory/PurchasesPage.h"
#include "support/TestDatabase.h"
#include "ui/PurchasesWidget.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

class TestPurchasesWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void navigatorAndRestockTarget_data();
    void navigatorAndRestockTarget();
    void theSupplierPromptIsWideEnoughForItsTitle();
};

void TestPurchasesWidget::navigatorAndRestockTarget_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("navigator");
    // A seller gets no navigator; an administrator does.
    QTest::newRow("seller") << "Vendedor" << false;
    QTest::newRow("administrator") << "admin" << true;
}

void TestPurchasesWidget::navigatorAndRestockTarget()
{
    QFETCH(QString, role);
    QFETCH(bool, navigator);
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    execSql(core.database(), QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRES) VALUES (1, 'JOYERIA SOL')"));
    execSql(core.database(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA) VALUES (5, 5, "
                       "'CADENA', 2, 1000, 2000, 1800)"));

    QWidget window;
    WidgetInteraction ui(&window);
    auto* purchases = new PurchasesWidget(core, ui, &window);
    window.resize(1000, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Built before anyone signs in: the navigator shows once an administrator has, at the next activation.
    QVERIFY(!purchases->navigator()->isVisible());
    core.session().role = role;
    core.session().signedIn = true;
    // The role takes effect only at activation and first display, which run after it is set below.
    core.menu().activate();
    core.menu().firstDisplay(ui);
    QCOMPARE(purchases->navigator()->isVisible(), navigator);
    // The one CLIENTES row seeded above is the only supplier offered.
    QCOMPARE(purchases->findChild<QComboBox*>(QStringLiteral("proveedorComboBox"))->count(), 1);

    QTableView* table = purchases->compras();
    // A single click selects the cell first so that the double-click opens purchase 5.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(purchases->findChild<QLabel*>(QStringLiteral("idCompraLabel"))->text(), QStringLiteral("5"));
    QCOMPARE(purchases->findChild<QLineEdit*>(QStringLiteral("descripcionLineEdit"))->text(), QStringLiteral("CADENA"));
    // The seeded MES1 of 1000 shows as the unit value with thousands grouped.
    QCOMPARE(
        purchases->findChild<QLineEdit*>(QStringLiteral("valorUnitarioLineEdit"))->text(), QStringLiteral("1.000"));
}

// A window frame cuts a title that does not fit ("Nuevo p…veedor"): the prompt leaves room for the whole title in
// a bold type and for the frame's icon and buttons.
void TestPurchasesWidget::theSupplierPromptIsWideEnoughForItsTitle()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    QWidget window;
    WidgetInteraction ui(&window);
    auto* purchases = new PurchasesWidget(core, ui, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString title;
    int width = 0;
    int needed = 0;
    // The button's click opens a modal dialog and blocks inside its event loop, so a 10 ms timer
    // running in that loop inspects the dialog.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, &watch, [&]() {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // The timer keeps firing until the dialog is both active and visible; earlier ticks do
        // nothing.
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        width = dialog->width();
        QFont bold = dialog->font();
        bold.setBold(true);
        // The title's advance in bold plus 120 pixels for the frame's icon and buttons gives the
        // smallest width accepted.
        needed = QFontMetrics(bold).horizontalAdvance(title) + 120;
        // Rejecting ends the modal loop so that mouseClick returns; it also means no supplier is
        // created.
        dialog->reject();
    });
    watch.start();
    QTest::mouseClick(purchases->findChild<QPushButton*>(QStringLiteral("crearProveedorButton")), Qt::LeftButton);
    watch.stop();
    QCOMPARE(title, QStringLiteral("Nuevo proveedor"));
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    // The rejected prompt leaves the supplier table empty.
    QCOMPARE(countRows(core.database(), QStringLiteral("CLIENTES")), 0);
}

QTEST_MAIN(TestPurchasesWidget)
#include "TestPurchasesWidget.moc"
