/*
 * Exercises the layaway window on a seeded shop: two clients sharing one name and two stock items,
 * with a seller signed in. The Screen fixture owns the test database, the Core built on it and the
 * window, which is created last from the core's layaway page. The one test picks a client, filters
 * the items, double-clicks one and saves a plan. It then checks the message boxes, the PLANSEPARE
 * and COMDIRECTA rows, and the form's reset. MessageBoxAnswerer collects the text of every box
 * shown so the flow never stops on one.
 */
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/LayawayPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/LayawayWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Member order matters: test is constructed before core, which takes its settings and clock in the
// initializer list, and window comes last because it is built from core.layaway().
struct Screen
{
    Screen()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        // Both clients share one name, so only their identities tell the combo entries apart.
        execSql(db(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('0012345678', 'Ana Gomez')"));
        execSql(db(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('98765432', 'Ana Gomez')"));
        // Item 7 has three units with a per-unit cost of 100000 and a sale value of 150000; item 8
        // makes the filter below have something to drop.
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES "
                           "(7, 7, 'RELOJ CASIO', 3, 100000, 300000, 150000, '2026-12-01')"));
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES "
                           "(8, 8, 'ANILLO', 1, 100, 100, 200, '2026-12-02')"));
        // The session is marked as signed in as a seller directly, bypassing the login window.
        core.session().role = QStringLiteral("Vendedor");
        core.session().signedIn = true;
        core.menu().activate();
        // The window is made only after the menu is activated, so its lists load from the seeded
        // rows.
        window = std::make_unique<LayawayWindow>(core.layaway());
    }

    Database& db() { return core.database(); }
    // Looks a child up by its object name anywhere under the window; it returns null when no child
    // matches.
    template <typename T> T* find(const char* name) { return window->findChild<T*>(QLatin1String(name)); }

    TestDatabase test;
    Core core;
    std::unique_ptr<LayawayWindow> window;
};

} // namespace

class TestLayawayWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAPlanThroughTheWindow();
};

void TestLayawayWindow::opensAPlanThroughTheWindow()
{
    // Each test builds a fresh Screen, so the database starts from the seeded rows.
    Screen s;
    s.window->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // Created before any action that can raise a box, so every box is recorded in boxes.texts.
    MessageBoxAnswerer boxes;

    // Two clients of one name: the second entry is the second identity.
    auto* clientes = s.find<QComboBox>("clientesComboBox");
    QCOMPARE(clientes->count(), 2);
    // No client is chosen at first, and the label shows its placeholder caption.
    QCOMPARE(clientes->currentIndex(), -1);
    QCOMPARE(s.find<QLabel>("idClienteLabel")->text(), QStringLiteral("Idcliente"));
    // Setting the index alone does not emit activated, so the signal is emitted by hand, as a
    // user's choice would.
    clientes->setCurrentIndex(1);
    Q_EMIT clientes->activated(1);
    const QString chosen = s.find<QLabel>("idClienteLabel")->text();
    // Either seeded identity is accepted; the one shown is kept in chosen and used below to check
    // the saved plan's client.
    QVERIFY(chosen == QLatin1String("98765432") || chosen == QLatin1String("0012345678"));

    // Typing in the search box narrows the list, one key behind.
    auto* buscar = s.find<QLineEdit>("buscarArticuloLineEdit");
    buscar->setFocus();
    // Whether the filter uses R or RE, only RELOJ CASIO matches, since ANILLO contains no R.
    QTest::keyClicks(buscar, QStringLiteral("RE"));
    auto* articulos = s.find<QTableView>("articulosTableView");
    QCOMPARE(articulos->model()->rowCount(), 1);

    const QRect cell = articulos->visualRect(articulos->model()->index(0, 1));
    // A single click first selects the cell; the double click then picks the item and raises the
    // confirmation box.
    QTest::mouseClick(articulos->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(articulos->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Artículo seleccionado: RELOJ CASIO") });
    // The suggested payment, 75.000, is half of the item's 150000 sale value.
    QCOMPARE(s.find<QLineEdit>("pagoLineEdit")->text(), QStringLiteral("75.000"));

    QTest::mouseClick(s.find<QPushButton>("guardarButton"), Qt::LeftButton);
    // Three boxes in total: the selection notice recorded earlier, then the save's question and
    // its result; mid(1) drops the first.
    QTRY_COMPARE(boxes.texts.size(), 3);
    QCOMPARE(boxes.texts.mid(1),
        QStringList({ QStringLiteral("¿Estás seguro de que deseas Apartar este Articulo?"),
            QStringLiteral("Plan separe creado correctamente.") }));
    // The plan stores the chosen client, the 150000 sale, 75000 paid and 75000 still owed, and the
    // 100000 unit cost.
    QCOMPARE(countRows(s.db(), QStringLiteral("PLANSEPARE"),
                 QStringLiteral("ID = 1 AND CLIENTEID = %1 AND VENTA = 150000 AND MONTOTOTAL = 75000 AND SALDO = 75000 "
                                "AND COSTO = 100000")
                     .arg(chosen.toLongLong())),
        1);
    // Saving takes one unit out of stock, leaving item 7 with two of its three.
    QCOMPARE(countRows(s.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 7 AND CANTIDAD = 2")), 1);
    // After the save the receipt shows plan 1, the next plan number advances to 2 and the client
    // choice is cleared.
    QCOMPARE(s.find<QLabel>("reciboLabel")->text(), QStringLiteral("1"));
    QCOMPARE(s.find<QLabel>("planNumeroLabel")->text(), QStringLiteral("2"));
    QCOMPARE(clientes->currentIndex(), -1);
    QCOMPARE(s.find<QLabel>("idClienteLabel")->text(), QStringLiteral("Idcliente"));
}

QTEST_MAIN(TestLayawayWindow)
#include "TestLayawayWindow.moc"
