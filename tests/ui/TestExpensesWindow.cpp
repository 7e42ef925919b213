/*
 * Exercises the expenses window with a Core on a test database that holds one expense, signed in
 * with the role each test passes. One test records an expense as an administrator: a kind's preset
 * concept is extended, Enter moves to the amount and saves from there, and the new GASTO and
 * BALANCE rows and the refreshed list are checked. The other signs in as a seller and checks that
 * the list and its navigation and query widgets stay hidden, while saving stays available and the
 * layout does not stretch.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "cash/ExpensesPage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/ExpensesWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

struct Screen
{
    // The role is set before the window is created, so the window is built for that role.
    explicit Screen(const QString& role)
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        // The seeded expense has ID 1, so the next reference shown is 2.
        execSql(db(),
            QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                           "(1, 1, 'Arriendo', 900000, '2026-12-01', '2026-12-01', 12, 2026)"));
        core.session().role = role;
        core.session().signedIn = true;
        window = std::make_unique<ExpensesWindow>(core.expenses());
    }

    Database& db() { return core.database(); }
    template <typename T> T* find(const char* name) { return window->findChild<T*>(QLatin1String(name)); }

    TestDatabase test;
    Core core;
    std::unique_ptr<ExpensesWindow> window;
};

} // namespace

class TestExpensesWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsAnExpenseThroughTheWindow();
    void otherRolesSeeNoListNorItsButtons();
};

void TestExpensesWindow::recordsAnExpenseThroughTheWindow()
{
    Screen s(QStringLiteral("admin"));
    s.window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    // Waits until the label reads 2 instead of reading it right after activation.
    QTRY_COMPARE(s.find<QLabel>("referenciaLabel")->text(), QStringLiteral("2"));
    auto* gastos = s.find<QTableView>("gastosTableView");
    QVERIFY(gastos->isVisible());
    QCOMPARE(gastos->model()->rowCount(), 1);
    MessageBoxAnswerer boxes;

    // The supplies kind fills the concept, which the operator extends.
    QTest::mouseClick(s.find<QRadioButton>("tipo9RadioButton"), Qt::LeftButton);
    // The test relies on tipo9 filling the concept with this exact preset text.
    auto* concepto = s.find<QLineEdit>("conceptoLineEdit");
    QCOMPARE(concepto->text(), QStringLiteral("Gastos de Comprs de productos e insumos.."));
    concepto->setFocus();
    // end(false) moves the cursor to the end without selecting, so " bolsas" is appended to the
    // preset text.
    concepto->end(false);
    QTest::keyClicks(concepto, QStringLiteral(" bolsas"));
    // Enter moves on to the amount, and there saves.
    auto* valor = s.find<QLineEdit>("valorLineEdit");
    // The first Return only moves focus to the amount, and no message appears.
    QTest::keyClick(concepto, Qt::Key_Return);
    QVERIFY(valor->hasFocus());
    QVERIFY(boxes.texts.isEmpty());
    QTest::keyClicks(valor, QStringLiteral("45000"));
    // "45000" is shown grouped as "45.000" while it is typed.
    QCOMPARE(valor->text(), QStringLiteral("45.000"));
    QTest::keyClick(valor, Qt::Key_Return);
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Gasto Guardado") });
    // The saved date is 2026-12-13, not the seeded row's 2026-12-01, and the concept keeps the
    // appended words.
    QCOMPARE(countRows(s.db(), QStringLiteral("GASTO"),
                 QStringLiteral("ID = 2 AND IDREG = 2 AND VALOR = 45000 AND CONCEPTO = 'Gastos de Comprs de "
                                "productos e insumos.. bolsas' AND FECHA = '2026-12-13'")),
        1);
    // The save writes two ledger rows, both with reference 2.
    QCOMPARE(countRows(s.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2")), 2);
    // After saving, the form resets: the concept is empty, the value is "0" and the next reference
    // is 3.
    QCOMPARE(concepto->text(), QString());
    QCOMPARE(valor->text(), QStringLiteral("0"));
    QCOMPARE(s.find<QLabel>("referenciaLabel")->text(), QStringLiteral("3"));
    QCOMPARE(gastos->model()->rowCount(), 2);
    // The list shows the amount as currency, "$45.000,00".
    QCOMPARE(gastos->model()->index(1, 1).data().toString(), QStringLiteral("$45.000,00"));
}

void TestExpensesWindow::otherRolesSeeNoListNorItsButtons()
{
    Screen s(QStringLiteral("Vendedor"));
    s.window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // The list and both of its widget groups stay hidden for a seller.
    for (const char* name : { "gastosTableView", "navegadorWidget", "consultaWidget" })
        QVERIFY2(!s.window->findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
    QVERIFY(s.find<QToolButton>("guardarButton")->isVisible());
    // The list loads no rows for a seller, even though one expense exists.
    QCOMPARE(s.find<QTableView>("gastosTableView")->model()->rowCount(), 0);
    // The room the list leaves stays empty: the header and the kinds keep their own height.
    for (const char* name : { "headerFrame", "tipoGroupBox" }) {
        auto* part = s.window->findChild<QWidget*>(QLatin1String(name));
        // Four pixels of slack over the size hint are allowed.
        QVERIFY2(part->height() <= part->sizeHint().height() + 4, name);
    }
}

QTEST_MAIN(TestExpensesWindow)
#include "TestExpensesWindow.moc"
