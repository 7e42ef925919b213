/*
 * Tests the client search window over a database holding four clients. The first two tests build
 * only a ClientPanel and a ClientSearchPage over one TestDatabase. They check that the filter
 * follows the text the box held before each key, and that a double click closes the dialog and
 * hands the chosen cedula either to the panel or to the page, depending on the page's mode. The
 * third test starts the whole application, types an unknown identity and checks that the search
 * comes up modally and that choosing in it fills the panel.
 */
#include "app/Core.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/BuscarWindow.h"
#include "ui/ClientPanelWidget.h"
#include "ui/MenuWindow.h"
#include "ui/WidgetInteraction.h"

#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

void addClients(Database& db)
{
    // Three cedulas start with "1" and two names start with an "a" of different case; the filter
    // checks below rely on both.
    const char* const clients[][2] = {
        { "1002003", "Ana Perez" },
        { "1200456", "ana lopez" },
        { "1000001", "Zoe Diaz" },
        { "2001000", "Bruno Diaz" },
    };
    for (const auto& c : clients) {
        Query(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:c, :n)"))
            .bind(QStringLiteral("c"), QString::fromLatin1(c[0]))
            .bind(QStringLiteral("n"), QString::fromLatin1(c[1]))
            .exec();
    }
}

QStringList shownCedulas(const QTableWidget* table)
{
    QStringList cedulas;
    for (int row = 0; row < table->rowCount(); ++row)
        cedulas << table->item(row, 0)->text();
    // Sorted, so the comparison does not depend on the order in which the table lists its rows.
    cedulas.sort();
    return cedulas;
}

void doubleClickCedula(QTableWidget* table, const QString& cedula)
{
    // Exact match on the cell text; the first hit is clicked once and then double-clicked at its
    // centre.
    const auto items = table->findItems(cedula, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    const QRect rect = table->visualItemRect(items.first());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// The two pages on their own, without the hooks the other pages add to the panel at start-up.
struct Pages
{
    // Declared first, so the database exists before panel and search, which are built from it in
    // declaration order.
    TestDatabase test;
    ClientPanel panel { test.db() };
    ClientSearchPage search { test.db(), panel };
};

} // namespace

class TestBuscarWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedKeyTakesEffectAtTheNextKey();
    void doubleClickChooses_data();
    void doubleClickChooses();
    void unknownIdentityOpensTheSearchModally();
};

void TestBuscarWindow::typedKeyTakesEffectAtTheNextKey()
{
    Pages pages;
    addClients(pages.test.db());
    BuscarWindow window(pages.search);
    QCOMPARE(window.windowTitle(), QStringLiteral("Consultar clientes"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("clientesTableWidget"));
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("buscarLineEdit"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Identificacion"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Clientes"));
    const QStringList all { "1000001", "1002003", "1200456", "2001000" };
    // QTRY waits, since the table may fill only after the window is shown.
    QTRY_COMPARE(shownCedulas(table), all);

    struct Key
    {
        Qt::Key key;
        QStringList listed;
    };
    // Each entry pairs a key with the listing it must leave behind. The listing follows the text
    // before the key: after "1" then "2" the filter is still "1", and the first Backspace applies
    // "12", leaving 1200456 alone. Matching is from the start only: 2001000 stays out for "1"
    // though it contains a 1, and Zoe Diaz and Bruno Diaz stay out for "a".
    const Key keys[] = {
        { Qt::Key_1, all }, // the box was still empty
        { Qt::Key_2, { "1000001", "1002003", "1200456" } },
        { Qt::Key_Backspace, { "1200456" } },
        { Qt::Key_Backspace, { "1000001", "1002003", "1200456" } },
        { Qt::Key_A, all },
        { Qt::Key_N, { "1200456" } }, // "a": names are case-sensitive, "Ana Perez" stays out
        { Qt::Key_A, { "1200456" } },
    };
    for (const Key& k : keys) {
        QTest::keyClick(box, k.key);
        QCOMPARE(shownCedulas(table), k.listed);
    }
    QCOMPARE(box->text(), QStringLiteral("ana"));
    // With no edit triggers, a double click does not start editing a cell.
    QVERIFY(table->editTriggers() == QAbstractItemView::NoEditTriggers);
}

void TestBuscarWindow::doubleClickChooses_data()
{
    QTest::addColumn<bool>("credit");
    QTest::newRow("menu") << false;
    QTest::newRow("credit") << true;
}

void TestBuscarWindow::doubleClickChooses()
{
    QFETCH(bool, credit);
    Pages pages;
    addClients(pages.test.db());
    BuscarWindow window(pages.search);
    // Where the client panel's identity would be.
    QLineEdit identificacion;
    // Registers the local box as the identity field, so the test can see whether the focus is
    // moved to it.
    window.interaction().addField(ClientPanel::kIdentificacion, &identificacion);
    // In Menu mode a choice fills the panel's fields and focuses the identity box; in Credit mode
    // the panel stays empty and the page keeps the cedula as CedulaSeleccionada.
    pages.search.setMode(credit ? ClientSearchPage::Mode::Credit : ClientSearchPage::Mode::Menu);
    window.show();
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("clientesTableWidget"));
    QTRY_COMPARE(table->rowCount(), 4);
    doubleClickCedula(table, QStringLiteral("2001000"));
    // The double click accepts the dialog, which hides it.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    const ClientPanel& panel = pages.panel;
    QCOMPARE(pages.search.CedulaSeleccionada(), credit ? QStringLiteral("2001000") : QString());
    QCOMPARE(panel.field(ClientPanel::kIdentificacion), credit ? QString() : QStringLiteral("2001000"));
    QCOMPARE(panel.field(ClientPanel::kCliente), credit ? QString() : QStringLiteral("Bruno Diaz"));
    QCOMPARE(identificacion.focusWidget() == &identificacion, !credit);
}

void TestBuscarWindow::unknownIdentityOpensTheSearchModally()
{
    TestDatabase test;
    {
        // The test's own handle adds the clients and is closed before the Application opens the
        // database itself.
        Database& db = test.db();
        addClients(db);
        db.close();
    }
    Application app(test.settings(), test.clock());
    app.start();
    MenuWindow& menu = app.menu();
    auto* panel = menu.clientPanel()->findChild<ClientPanelWidget*>();
    QVERIFY(panel);
    auto* window = menu.findChild<BuscarWindow*>(QStringLiteral("Tfbuscar"));
    QVERIFY(window);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Set to Credit here; the checks at the end show that the mode is back at Menu after the
    // search.
    app.core().clientSearch().setMode(ClientSearchPage::Mode::Credit);

    // The search window runs its own loop: look at it and choose from inside. The pages that follow a
    // search may have something to say about a client with no contracts; those boxes are just closed.
    bool sawModal = false;
    QStringList listed;
    QTimer poll;
    // Before the choice, each 20 ms tick waits until the search window is both the active modal
    // and the active window and has rows, then records them. After the choice, each tick only
    // accepts whatever message box is the active modal.
    connect(&poll, &QTimer::timeout, [&]() {
        if (sawModal) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
            return;
        }
        if (QApplication::activeModalWidget() != window || !window->isActiveWindow())
            return;
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("clientesTableWidget"));
        if (table->rowCount() == 0)
            return;
        sawModal = true;
        listed = shownCedulas(table);
        // Out of this timer's handler, so that it can close the boxes the choice may bring.
        QTimer::singleShot(0, table, [table]() { doubleClickCedula(table, QStringLiteral("1002003")); });
    });
    poll.start(20);
    QTimer::singleShot(5000, window, &QDialog::reject); // never hang the run
    QLineEdit* identificacion = panel->identificacionEdit();
    QTest::keyClicks(identificacion, QStringLiteral("99999"));
    // Return on an unknown identity opens the search, and this call only returns once that modal
    // loop ends, by the choice or by the 5 s reject.
    QTest::keyClick(identificacion, Qt::Key_Return);

    QVERIFY(sawModal);
    QCOMPARE(listed, (QStringList { "1000001", "1002003", "1200456", "2001000" }));
    // Although Credit was set, the choice fills the panel as a Menu choice does, and leaves the
    // mode at Menu.
    QCOMPARE(app.core().clientSearch().mode(), ClientSearchPage::Mode::Menu);
    QCOMPARE(identificacion->text(), QStringLiteral("1002003"));
    QCOMPARE(panel->findChild<QLineEdit*>(QStringLiteral("clienteLineEdit"))->text(), QStringLiteral("Ana Perez"));
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestBuscarWindow)
#include "TestBuscarWindow.moc"
