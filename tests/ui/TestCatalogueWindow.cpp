/*
 * Tests the catalogue window over a database holding two categories, with an admin signed in and
 * the menu activated. The first test saves an entry, shows that the category must be picked by the
 * operator before a save is accepted, and hands the saved entry with its photo to the purchases
 * page by a double click. The second test checks that Escape asks before discarding typed text,
 * keeps the window open on No, and closes at once when nothing is typed.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/CataloguePage.h"
#include "inventory/PurchasesPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/CatalogueWindow.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// A 16×20 PNG built the same way on every call; the first test compares the purchase page's photo
// with a fresh call.
QByteArray pngBytes()
{
    QImage image(16, 20, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Screen
{
    Screen()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        // RELOJES has ID 4 and ANILLOS ID 5; the saved row and the number label are checked
        // against 5.
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (4, 'RELOJES', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (5, 'ANILLOS', 'ORO')"));
        core.session().role = QStringLiteral("admin");
        core.session().signedIn = true;
        core.menu().activate();
    }

    Database& db() { return core.database(); }
    template <typename T> T* find(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }

    // Column 0 of the row is clicked once, then double-clicked, at the cell's centre.
    static void doubleClick(QTableView* view, int row)
    {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Declared before core, which is built from its settings and clock.
    TestDatabase test;
    Core core;
};

} // namespace

class TestCatalogueWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savesAnEntryAndHandsItToThePurchasePage();
    void escapeAsksBeforeLosingWhatWasTyped();
};

void TestCatalogueWindow::savesAnEntryAndHandsItToThePurchasePage()
{
    Screen s;
    CatalogueWindow window(s.core.catalogue(), s.core.categoryMaintenance());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes;

    // The first category shows, chosen by nobody.
    auto* categorias = s.find<QComboBox>(&window, "categoriaComboBox");
    // ANILLOS is listed first although RELOJES has the lower ID. Being merely current, it is
    // refused by the save below, which shows a message and writes no row.
    QCOMPARE(categorias->currentText(), QStringLiteral("ANILLOS"));
    s.core.catalogue().setPicture(CataloguePage::kFoto, pngBytes());
    QTest::keyClicks(s.find<QLineEdit>(&window, "nombreLineEdit"), QStringLiteral("Anillo liso"));
    auto* precio = s.find<QLineEdit>(&window, "precioLineEdit");
    // Cleared before typing, so the digits do not join the text the box already held.
    precio->clear();
    QTest::keyClicks(precio, QStringLiteral("120000"));
    QTest::mouseClick(s.find<QPushButton>(&window, "guardaButton"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("Debe seleccionar una opción válida.") });
    QCOMPARE(countRows(s.db(), QStringLiteral("CATALOGO")), 0);
    auto* status = window.findChild<QStatusBar*>(QStringLiteral("statusBar"));
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->currentMessage(), QString());

    // Picked by the operator, the same first entry counts.
    Q_EMIT categorias->activated(0);
    // After the pick, the number label shows 5, the ID of ANILLOS, and the next save is accepted.
    QCOMPARE(s.find<QLabel>(&window, "numeroGuardarLabel")->text(), QStringLiteral("5"));
    QTest::mouseClick(s.find<QPushButton>(&window, "guardaButton"), Qt::LeftButton);
    QCOMPARE(countRows(s.db(), QStringLiteral("CATALOGO"), QStringLiteral("IDCATEGORIA = 5 AND PRECIO = 120000")), 1);
    // After a save the price box reads "0" again and the status bar names the saved entry.
    QCOMPARE(precio->text(), QStringLiteral("0"));
    QCOMPARE(status->currentMessage(), QStringLiteral("Guardado: Anillo liso en el catálogo"));

    // The entry, with its photo, goes to the purchase page and the window closes.
    window.findChild<QTabWidget*>(QStringLiteral("catalogoTabWidget"))->setCurrentIndex(1);
    auto* catalogo = s.find<QTableView>(&window, "catalogoTableView");
    QCOMPARE(catalogo->model()->rowCount(), 1);
    // The view holds the one saved row; the price reaches the purchases page grouped as 120.000,
    // and the photo equals a fresh pngBytes().
    Screen::doubleClick(catalogo, 0);
    QCOMPARE(s.core.purchases().field(PurchasesPage::kDescripcion), QStringLiteral("Anillo liso"));
    QCOMPARE(s.core.purchases().field(PurchasesPage::kValorCompra), QStringLiteral("120.000"));
    QCOMPARE(s.core.purchases().picture(PurchasesPage::kFoto), pngBytes());
    QVERIFY(!window.isVisible());
}

void TestCatalogueWindow::escapeAsksBeforeLosingWhatWasTyped()
{
    Screen s;
    CatalogueWindow window(s.core.catalogue(), s.core.categoryMaintenance());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes;
    auto* nombre = s.find<QLineEdit>(&window, "nombreLineEdit");
    QTest::keyClicks(nombre, QStringLiteral("Anillo liso"));

    // Answered No: the window stays open and the typed name is kept.
    boxes.yes = false;
    QTest::keyClick(nombre, Qt::Key_Escape);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(nombre->text(), QStringLiteral("Anillo liso"));

    // Answered Yes: the window closes, and each Escape with text has asked once, so there are two
    // questions in all.
    boxes.yes = true;
    QTest::keyClick(nombre, Qt::Key_Escape);
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(boxes.texts.size(), 2);

    // With nothing typed Esc closes at once.
    nombre->clear();
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(nombre, Qt::Key_Escape);
    QTRY_VERIFY(!window.isVisible());
    // No third question: the count of asked boxes stays at two.
    QCOMPARE(boxes.texts.size(), 2);
}

QTEST_MAIN(TestCatalogueWindow)
#include "TestCatalogueWindow.moc"
