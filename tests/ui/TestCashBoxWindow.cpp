/*
 * Tests the daily cash box window and the failure reporting of its recalculation. Screen builds a
 * Core over a TestDatabase, signs a user in and creates the window on the core's cash box page.
 * The window shows what the page computes and is refreshed by passes of the core's cash box timer.
 * The tests open the box, add an expense behind the window, compare a physical count, check the
 * layout of every row, and check that a pass failing repeatedly shows a single non-blocking
 * message box until a pass succeeds.
 */
#include "app/CashBoxTimer.h"
#include "app/Core.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/CashBoxWindow.h"
#include "ui/MenuWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

struct Screen
{
    // Session fields are set before the window is built; the title checked below carries
    // userLabel.
    Screen()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        core.session().role = QStringLiteral("Vendedor");
        core.session().userLabel = QStringLiteral("Usuario. ANA PEREZ");
        core.session().signedIn = true;
        window = std::make_unique<CashBoxWindow>(core.cashBox());
    }

    Database& db() { return core.database(); }
    template <typename T> T* find(const char* name) { return window->findChild<T*>(QLatin1String(name)); }
    // valueEdit finds a row's value box by its caption, as the layout test below also does for
    // every row.
    QString shown(const QString& caption) { return window->valueEdit(caption)->text(); }
    void type(const char* edit, const QString& text)
    {
        auto* line = find<QLineEdit>(edit);
        line->setFocus();
        // Selecting everything first makes the typed text replace what the box held.
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    // Declaration order builds test, then core from it, then the window; destruction runs in
    // reverse, so the window goes before the core whose page it was built on.
    TestDatabase test;
    Core core;
    std::unique_ptr<CashBoxWindow> window;
};

const QString kApertura = QStringLiteral("Apertura de Caja Monto:");

// Only visible message boxes among the top-level widgets are counted, so accepted ones drop out.
QList<QMessageBox*> visibleBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

} // namespace

class TestCashBoxWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensFollowsTheCorePassAndCompares();
    void showsEveryRowInItsOrderAndFits1024x768();
    void aFailingPassIsToldOnceWithoutStopping();
};

void TestCashBoxWindow::opensFollowsTheCorePassAndCompares()
{
    Screen s;
    s.window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    QTRY_COMPARE(s.window->windowTitle(), QStringLiteral("CAJA DE OPERACIÓN DIARIA  - Usuario. ANA PEREZ"));
    // Before the box is opened, the opening amount reads 0,00.
    QCOMPARE(s.shown(kApertura), QStringLiteral("0,00"));
    // Whether the box is open shows beside the title.
    QCOMPARE(s.find<QLabel>("estadoCajaLabel")->text(), QStringLiteral("Caja cerrada"));
    MessageBoxAnswerer boxes;

    s.type("valorInicialLineEdit", QStringLiteral("100000"));
    // Digits are grouped as they are typed: 100000 shows as 100.000.
    QCOMPARE(s.find<QLineEdit>("valorInicialLineEdit")->text(), QStringLiteral("100.000"));
    // Enter in the opening amount opens the box, as its button does.
    QTest::keyClick(s.find<QLineEdit>("valorInicialLineEdit"), Qt::Key_Return);
    QTRY_COMPARE(
        boxes.texts, QStringList { QStringLiteral("Caja abierta con éxito con un monto inicial de: 100.000,00") });
    QCOMPARE(s.shown(kApertura), QStringLiteral("100.000,00"));
    QCOMPARE(s.find<QLabel>("estadoCajaLabel")->text(), QStringLiteral("Caja abierta desde el 13/12/2026"));
    // With no movement yet, income equals the opening amount, and so does the total.
    QCOMPARE(s.shown(CashBoxPage::kIngresos), QStringLiteral("100.000,00"));
    QCOMPARE(s.find<QLineEdit>("totalCajaLineEdit")->text(), QStringLiteral("100.000,00"));

    // An expense written behind the window's back shows at the core's next pass; the window runs no timer.
    execSql(s.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(1, 1, 'Aseo', 20000, '2026-12-13', '2026-12-13', 12, 2026)"));
    QVERIFY(s.window->findChildren<QTimer*>().isEmpty());
    // The pass is started through the core's timer; QTRY waits until the Gastos row shows the
    // expense.
    s.core.cashBoxTimer().passSoon();
    QTRY_COMPARE(s.shown(QStringLiteral("Gastos")), QStringLiteral("20.000,00"));
    QCOMPARE(s.shown(CashBoxPage::kEgresos), QStringLiteral("20.000,00"));
    // Total = 100,000 income − 20,000 expense = 80,000.
    QCOMPARE(s.find<QLineEdit>("totalCajaLineEdit")->text(), QStringLiteral("80.000,00"));

    // The count, compared: the count stands as the total until the refresh button.
    boxes.texts.clear();
    s.type("totalFisicoLineEdit", QStringLiteral("90000"));
    s.type("observacionLineEdit", QStringLiteral("CONTEO TARDE"));
    QTest::mouseClick(s.find<QPushButton>("compararButton"), Qt::LeftButton);
    // 90,000 counted against 80,000 computed gives the 10,000 surplus in the message.
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Descuadre a favor: 10.000,00") });
    QCOMPARE(s.find<QLineEdit>("totalCajaLineEdit")->text(), QStringLiteral("90.000,00"));
    QTest::mouseClick(s.find<QToolButton>("actualizarButton"), Qt::LeftButton);
    QTRY_COMPARE(s.find<QLineEdit>("totalCajaLineEdit")->text(), QStringLiteral("80.000,00"));
    // The refresh itself shows no box; the only text is still the comparison's.
    QCOMPARE(boxes.texts.size(), 1);
}

void TestCashBoxWindow::showsEveryRowInItsOrderAndFits1024x768()
{
    Screen s;
    s.window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    const QList<CashBoxPage::Row>& rows = CashBoxPage::rows();
    // Income rows read down the left column, expense rows down the right, each below the one before.
    QWidget* previous = nullptr;
    for (const CashBoxPage::Row& row : rows) {
        QLineEdit* value = s.window->valueEdit(row.caption);
        QVERIFY2(value && value->isVisible(), qPrintable(row.caption));
        QVERIFY(value->isReadOnly());
        // The ExpenseTotal row is the first of the right column, so it is not compared with the
        // last income row; every other row must sit lower than the one before it.
        const bool startsColumn = row.side == CashBoxPage::Side::ExpenseTotal;
        if (previous && !startsColumn)
            QVERIFY2(value->mapTo(s.window.get(), QPoint()).y() > previous->mapTo(s.window.get(), QPoint()).y(),
                qPrintable(row.caption));
        previous = value;
    }
    auto* heading = s.find<QLabel>("gastosVariosLabel");
    QCOMPARE(heading->text(), QStringLiteral("Movimientos Gastos Varios :"));
    QVERIFY(heading->mapTo(s.window.get(), QPoint()).y()
        < s.window->valueEdit(QStringLiteral("Gastos"))->mapTo(s.window.get(), QPoint()).y());
    // Both the size hint and the size actually shown must stay within 1024 wide and 740 high.
    QVERIFY(s.window->minimumSizeHint().width() <= 1024);
    QVERIFY(s.window->minimumSizeHint().height() <= 740);
    QVERIFY(s.window->width() <= 1024);
    QVERIFY(s.window->height() <= 740);
}

void TestCashBoxWindow::aFailingPassIsToldOnceWithoutStopping()
{
    TestDatabase test;
    Application application(test.settings(), test.clock());
    application.start();
    Core& core = application.core();
    core.session().userLabel = QStringLiteral("Usuario. ANA PEREZ");
    {
        // Scoped, so the answerer is gone before the failing passes; their box is then found and
        // accepted by hand.
        MessageBoxAnswerer boxes;
        core.cashBox().setField(CashBoxPage::kValorInicial, QStringLiteral("100.000"));
        // The opening amount was set on the page before the window opens, so its open button uses
        // 100.000.
        auto* caja = application.menu().toolbarAction(QStringLiteral("CAJA DE OPERACIÓN DIARIA "));
        QVERIFY(caja->isEnabled());
        caja->trigger();
        auto* window = application.menu().findChild<CashBoxWindow*>();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("abrirCajaButton")), Qt::LeftButton);
        QTRY_COMPARE(boxes.texts.size(), 1);
    }
    // A column the pass reads is renamed: every pass fails the same way until it is mended.
    const QString broken = QStringLiteral("ALTER TABLE GASTO ALTER COLUMN VALOR TO VALOR_ROTO");
    execSql(core.database(), broken);
    // Three failures in a row bring one box, not three.
    for (int pass = 0; pass < 3; ++pass)
        QVERIFY(!core.cashBox().RecalcularCaja());
    QTRY_COMPARE(visibleBoxes().size(), 1);
    QMessageBox* box = visibleBoxes().constFirst();
    QVERIFY(box->text().startsWith(QStringLiteral("Error al calcular la caja: ")));
    // The box belongs to the menu window and does not block the whole application.
    QCOMPARE(box->parentWidget(), &application.menu());
    QVERIFY(!box->isModal() || box->windowModality() != Qt::ApplicationModal);
    box->accept();
    // Still failing: nothing new until a pass succeeds and fails again.
    QVERIFY(!core.cashBox().RecalcularCaja());
    QTest::qWait(20);
    QVERIFY(visibleBoxes().isEmpty());
    execSql(core.database(), QStringLiteral("ALTER TABLE GASTO ALTER COLUMN VALOR_ROTO TO VALOR"));
    // With the column restored this pass succeeds, so the failure that follows shows a new box.
    QVERIFY(core.cashBox().RecalcularCaja());
    execSql(core.database(), broken);
    QVERIFY(!core.cashBox().RecalcularCaja());
    QTRY_COMPARE(visibleBoxes().size(), 1);
    visibleBoxes().constFirst()->accept();
}

QTEST_MAIN(TestCashBoxWindow)
#include "TestCashBoxWindow.moc"
