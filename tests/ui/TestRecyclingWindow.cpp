/*
 * Writes a portfolio article off through the recycling window. A helper signs in an administrator
 * and activates the menu before the window is built. The test seeds one portfolio row and opens it
 * by double-click, then exports it to the write-off table, answering the confirmation box. It
 * checks that the row leaves the grid, and that typing in the search box on another tab moves the
 * page's field to the purchases page.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/RecyclingPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"
#include "ui/RecyclingWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

struct Screen
{
    // The session is signed in as administrator and the menu is activated before any window is
    // created from the core.
    Screen()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        core.session().role = QStringLiteral("admin");
        core.session().signedIn = true;
        core.menu().activate();
    }

    Database& db() { return core.database(); }
    template <typename T> T* find(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }

    // Clicks the row's first cell to select it, then double-clicks it to load the row into the
    // form.
    static void doubleClick(QTableView* view, int row)
    {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TestDatabase test;
    Core core;
};

} // namespace

class TestRecyclingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAnArticleOffThroughTheRecyclingWindow();
};

void TestRecyclingWindow::writesAnArticleOffThroughTheRecyclingWindow()
{
    Screen s;
    // Seeds a single portfolio row whose value of 800000 is checked below in its money form.
    seedPortfolioRow(
        s.db(), { 3, 7, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), QDate(2026, 6, 1), 800000 });
    RecyclingWindow window(s.core.recycling());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created before the export, so its texts hold both the confirmation question and the result;
    // the export goes ahead, so the confirmation is answered in a way that allows it.
    MessageBoxAnswerer boxes;

    // It opens on the portfolio's page.
    auto* tabs = s.find<QTabWidget>(&window, "paginasTabWidget");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), RecyclingPage::kCartera);
    auto* cartera = s.find<QTableView>(&window, "carteraTableView");
    QCOMPARE(cartera->model()->rowCount(), 1);
    Screen::doubleClick(cartera, 0);
    QCOMPARE(s.find<QLineEdit>(&window, "valorLineEdit")->text(), QStringLiteral("$800.000,00"));
    QCOMPARE(s.find<QLineEdit>(&window, "descripcionLineEdit")->text(), QStringLiteral("Cadena 7"));
    QTest::mouseClick(s.find<QPushButton>(&window, "exportarButton"), Qt::LeftButton);
    QCOMPARE(boxes.texts,
        (QStringList { QStringLiteral("¿Estás seguro de que deseas Exportar este  Articulo?"),
            QStringLiteral("Exportaccion Exictosa.") }));
    // The article's value of 800000 lands in the write-off table, and the portfolio grid is left
    // empty.
    QCOMPARE(countRows(s.db(), QStringLiteral("DESECHOS"), QStringLiteral("VALOR = 800000")), 1);
    QCOMPARE(cartera->model()->rowCount(), 0);

    // Typing in the search box filters the page on screen.
    tabs->setCurrentIndex(2);
    QTest::keyClicks(s.find<QLineEdit>(&window, "buscarLineEdit"), QStringLiteral("zz"));
    QCOMPARE(s.core.recycling().field(RecyclingPage::kPagina), RecyclingPage::kCompras);
}

QTEST_MAIN(TestRecyclingWindow)
#include "TestRecyclingWindow.moc"
