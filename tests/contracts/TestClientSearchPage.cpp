/*
 * Tests the client search page over a fresh test database that holds five clients. A key filters
 * the list by the start of the identity number or of the name. Activation lists every client
 * again. Choosing a client either fills the client panel or stores the chosen identity and asks to
 * close. The helpers seed the rows and read back the identity numbers the grid shows, so each test
 * compares plain string lists. `Pages` builds the panel and the search page over one shared
 * database, the same wiring without the start-up hooks.
 */
#include "app/ScriptedInteraction.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// One seeded client; both strings are read as UTF-8 when bound or compared.
struct Client
{
    const char* cedula;
    const char* nombres;
};

// Chosen so searches can tell cases apart: three identities start with 1 and only one with 12,
// "Ana" and "ana" differ only in case, two names share a surname, and one name holds a quote.
const Client kClients[] = {
    { "1002003", "Ana Perez" },
    { "1200456", "ana lopez" },
    { "1000001", "Zoe Diaz" },
    { "2001000", "Bruno Diaz" },
    { "3004005", "O'Neil Ruiz" },
};

// Inserts every client through bound parameters, so the quote in "O'Neil" needs no escaping, with
// the same TEL for all.
void addClients(Database& db)
{
    for (const Client& c : kClients) {
        Query(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, TEL) VALUES (:c, :n, '300')"))
            .bind(QStringLiteral("c"), QString::fromUtf8(c.cedula))
            .bind(QStringLiteral("n"), QString::fromUtf8(c.nombres))
            .exec();
    }
}

// The expected list when the page shows everyone; it is in table order, so callers sort both sides
// before comparing.
QStringList allCedulas()
{
    QStringList all;
    for (const Client& c : kClients)
        all << QString::fromUtf8(c.cedula);
    return all;
}

// Reads the CEDULA column of the clients grid top to bottom, keeping the page's own order.
QStringList listed(const ClientSearchPage& page)
{
    const RowSet rows = page.list(ClientSearchPage::kClientes);
    QStringList cedulas;
    for (int row = 0; row < rows.size(); ++row)
        cedulas << toText(rows.value(row, QStringLiteral("CEDULA")));
    return cedulas;
}

// Takes the list by value so the caller's copy keeps its order; used wherever the page promises no
// order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The two pages on their own, without the hooks the other pages add to the panel at start-up.
struct Pages
{
    // Declared first because members are built in declaration order, and the panel and the page
    // both take `test.db()` in their initialisers.
    TestDatabase test;
    ClientPanel panel { test.db() };
    // The page holds the panel so that choosing a client can fill it.
    ClientSearchPage search { test.db(), panel };
    Database& db() { return test.db(); }
};

} // namespace

class TestClientSearchPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyTyped_data();
    void keyTyped();
    void activateListsEveryClient();
    void chooseClient_data();
    void chooseClient();
};

void TestClientSearchPage::keyTyped_data()
{
    QTest::addColumn<QString>("text"); // the box's text before the key
    QTest::addColumn<QStringList>("expected"); // in this order
    QTest::addColumn<bool>("everyClient");
    // An empty or blank box lists every client; the test then compares as sets.
    QTest::newRow("empty") << "" << QStringList() << true;
    QTest::newRow("blanks only") << "   " << QStringList() << true;
    // Name order: capitals sort before small letters.
    QTest::newRow("first digit") << "1" << QStringList { "1002003", "1000001", "1200456" } << false;
    // "12" keeps only 1200456: 1002003 and 1000001 have 0 as their second digit.
    QTest::newRow("two digits") << "12" << QStringList { "1200456" } << false;
    // The blanks are trimmed, so " 100 " searches "100" and matches 1002003 and 1000001, again in
    // name order.
    QTest::newRow("digits trimmed") << " 100 " << QStringList { "1002003", "1000001" } << false;
    // Every identity contains a 0, but none starts with one, so nothing matches.
    QTest::newRow("digit inside the identity") << "0" << QStringList() << false;
    QTest::newRow("name") << "Ana" << QStringList { "1002003" } << false;
    QTest::newRow("name is case-sensitive") << "ana" << QStringList { "1200456" } << false;
    QTest::newRow("only the start of the name") << "Diaz" << QStringList() << false;
    // SQL pattern characters are searched as plain text, so they widen nothing.
    QTest::newRow("typed % is literal") << "%" << QStringList() << false;
    QTest::newRow("typed _ is literal") << "_na" << QStringList() << false;
    QTest::newRow("quote") << "O'N" << QStringList { "3004005" } << false;
    // Text shaped like SQL is searched as a name and finds nothing; the page must still run
    // without error.
    QTest::newRow("quote and comment") << "x' OR 1=1 --" << QStringList() << false;
}

// Each row seeds a fresh database, puts the text in the box and runs the key action once. The run
// must succeed without any message or question.
void TestClientSearchPage::keyTyped()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(bool, everyClient);

    Pages pages;
    addClients(pages.db());
    ClientSearchPage& page = pages.search;
    page.setField(ClientSearchPage::kBuscar, text);
    ScriptedInteraction ui;
    QVERIFY(page.run(ClientSearchPage::kTecla, ui));
    QVERIFY(ui.events().isEmpty());
    if (everyClient)
        QCOMPARE(sorted(listed(page)), sorted(allCedulas()));
    else
        QCOMPARE(listed(page), expected);
}

// After a filter narrows the list to Bruno Diaz, `activate()` drops the filter and shows every
// client.
void TestClientSearchPage::activateListsEveryClient()
{
    Pages pages;
    addClients(pages.db());
    ClientSearchPage& page = pages.search;
    page.setField(ClientSearchPage::kBuscar, QStringLiteral("Bru"));
    ScriptedInteraction ui;
    page.run(ClientSearchPage::kTecla, ui);
    QCOMPARE(listed(page), QStringList { QStringLiteral("2001000") });
    page.activate();
    QCOMPARE(sorted(listed(page)), sorted(allCedulas()));
}

// Columns: credit mode, whether client 2001000 holds an open contract, the queued answer to the
// contracts question, and the expected order of signals.
void TestClientSearchPage::chooseClient_data()
{
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("contract");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("log");
    // The two `clientFound` handlers in connection order. The first reads the name back from the
    // panel, so "Bruno Diaz" shows the panel is filled before the signal fires.
    const QStringList followUps { QStringLiteral("adiciones Bruno Diaz"), QStringLiteral("pagos") };
    QTest::newRow("menu, no contracts") << false << false << false << followUps;
    QTest::newRow("menu, contracts, No") << false << true << false << followUps;
    // The search already ran the follow-ups: not a second time.
    QTest::newRow("menu, contracts, Yes")
        << false << true << true << (QStringList { QStringLiteral("contratos 2001000") } + followUps);
    // In credit mode no signal fires and no question is asked.
    QTest::newRow("credit") << true << true << true << QStringList();
}

// Picks Bruno Diaz (2001000) from the full list and runs the choose action. The test records every
// panel signal into `ran`, in the order it fires.
void TestClientSearchPage::chooseClient()
{
    QFETCH(bool, credit);
    QFETCH(bool, contract);
    QFETCH(bool, answer);
    QFETCH(QStringList, log);

    Pages pages;
    addClients(pages.db());
    // An unpaid contract ('n') for the chosen client is what makes the page ask whether to see the
    // contracts.
    if (contract)
        execSql(
            pages.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, PAGO) VALUES (1, '2001000', 'n')"));
    ClientPanel& panel = pages.panel;
    QStringList ran;
    QObject::connect(&panel, &ClientPanel::contractsRequested,
        [&ran](const QString& cedula) { ran << QStringLiteral("contratos ") + cedula; });
    QObject::connect(&panel, &ClientPanel::clientFound,
        [&ran, &panel](Interaction&) { ran << QStringLiteral("adiciones ") + panel.field(ClientPanel::kCliente); });
    QObject::connect(&panel, &ClientPanel::clientFound, [&ran](Interaction&) { ran << QStringLiteral("pagos"); });

    ClientSearchPage& page = pages.search;
    page.setMode(credit ? ClientSearchPage::Mode::Credit : ClientSearchPage::Mode::Menu);
    page.activate();
    // The row index comes from the grid's own order, since activation leaves it unspecified;
    // `indexOf` returns a size type, hence the cast.
    page.selectRow(ClientSearchPage::kClientes, static_cast<int>(listed(page).indexOf(QStringLiteral("2001000"))));
    QSignalSpy closed(&page, &ClientSearchPage::closeRequested);
    ScriptedInteraction ui;
    // The answer is used only if a question comes; with no contract it stays queued.
    ui.queueAnswer(answer);
    QVERIFY(page.run(ClientSearchPage::kElegir, ui));

    // The page asks to close exactly once, with `true` as its argument, in every mode.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), true);
    QCOMPARE(ran, log);
    QCOMPARE(ui.errors(), QStringList());
    // Credit mode keeps the identity on the page for the caller and leaves the panel and the
    // interaction untouched.
    if (credit) {
        QCOMPARE(page.CedulaSeleccionada(), QStringLiteral("2001000"));
        QVERIFY(panel.field(ClientPanel::kIdentificacion).isEmpty());
        QVERIFY(ui.events().isEmpty());
        return;
    }
    // Menu mode keeps nothing on the page: it fills the panel, moves the focus to the
    // identification field and asks one question only when a contract exists.
    QVERIFY(page.CedulaSeleccionada().isEmpty());
    QCOMPARE(panel.field(ClientPanel::kIdentificacion), QStringLiteral("2001000"));
    QCOMPARE(panel.field(ClientPanel::kCliente), QStringLiteral("Bruno Diaz"));
    QCOMPARE(ui.lastFocus(), ClientPanel::kIdentificacion);
    QCOMPARE(ui.questions().size(), contract ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestClientSearchPage)
#include "TestClientSearchPage.moc"
