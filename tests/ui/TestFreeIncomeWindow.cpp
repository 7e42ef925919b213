/*
 * Drives the free income window for a signed-in seller on an empty test database. It saves an
 * entry through the form, changes its amount through the grid's model, and checks that the
 * navigator's insert button adds nothing. Results are read from the ILIBRE and BALANCE tables, the
 * status bar and the collected message texts.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "cash/FreeIncomePage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/FreeIncomeWindow.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

class TestFreeIncomeWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savesAndEditsAnEntryThroughTheWindow();
};

void TestFreeIncomeWindow::savesAndEditsAnEntryThroughTheWindow()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.session().role = QStringLiteral("Vendedor");
    core.session().signedIn = true;
    FreeIncomeWindow window(core.freeIncome());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    MessageBoxAnswerer boxes;

    auto* valor = window.findChild<QLineEdit*>(QStringLiteral("valorLineEdit"));
    valor->setFocus();
    // Selecting everything first makes the typed amount replace the field's default.
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("30000"));
    auto* concepto = window.findChild<QLineEdit*>(QStringLiteral("conceptoLineEdit"));
    concepto->setFocus();
    QTest::keyClicks(concepto, QStringLiteral("Limpieza de joyas"));
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("guardarButton")), Qt::LeftButton);
    // Polls until the single ILIBRE row exists.
    QTRY_COMPARE(countRows(core.database(), QStringLiteral("ILIBRE")), 1);
    // After saving, the concept field reads "0".
    QCOMPARE(concepto->text(), QStringLiteral("0"));
    auto* status = window.findChild<QStatusBar*>(QStringLiteral("statusBar"));
    QVERIFY(status && status->isVisible());
    // A save reports in the status bar with the amount grouped by thousands; no message box
    // appears, as the check at the end of the block confirms.
    QCOMPARE(status->currentMessage(), QStringLiteral("Guardado: ingreso libre de 30.000"));
    auto* ingresos = window.findChild<QTableView*>(QStringLiteral("ingresosTableView"));
    QCOMPARE(ingresos->model()->rowCount(), 1);

    // The amount typed into the grid's cell; the ledger follows.
    QVERIFY(ingresos->model()->setData(ingresos->model()->index(0, 1), QStringLiteral("35.000"), Qt::EditRole));
    QCOMPARE(countRows(core.database(), QStringLiteral("ILIBRE"), QStringLiteral("TOTAL = 35000")), 1);
    // Two ledger rows with N = 4 and reference 1 each carry 35000 as a debit or a credit, so both
    // sides follow the edited amount.
    QCOMPARE(countRows(core.database(), QStringLiteral("BALANCE"),
                 QStringLiteral("N = 4 AND REFERENCIA = 1 AND (DEBITO = 35000 OR CREDITO = 35000)")),
        2);
    QCOMPARE(ingresos->model()->index(0, 1).data().toString(), QStringLiteral("$35.000,00"));
    QVERIFY(boxes.texts.isEmpty());

    // The navigator's insert adds no row.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("insertarButton")), Qt::LeftButton);
    // Insert only shows the kSoloGuardar message, and the row count stays at 1.
    QTRY_COMPARE(boxes.texts, QStringList { FreeIncomePage::kSoloGuardar });
    QCOMPARE(countRows(core.database(), QStringLiteral("ILIBRE")), 1);
}

QTEST_MAIN(TestFreeIncomeWindow)
#include "TestFreeIncomeWindow.moc"
