/*
 * Checks, for each of six moves of a contract or article, that the custody, portfolio and sales
 * lists read straight from the pages already show the move. A fresh Fixture seeds a test database,
 * opens the menu and has the layaway, credit-sale and recycling pages run "Mostrar" so they hold
 * lists beforehand. Each data row indexes the static move table, runs its lambda against one page,
 * then compares the resulting columns with the row's expected values, where an empty expectation
 * skips that check.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "contracts/CustodyPage.h"
#include "contracts/ExportPage.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/PortfolioPage.h"
#include "contracts/RetroventaPage.h"
#include "credit/CreditSalePage.h"
#include "db/Query.h"
#include "inventory/LayawayPage.h"
#include "inventory/PurchasesPage.h"
#include "inventory/RecyclingPage.h"
#include "inventory/SalesPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <functional>

// The operation window's lists follow an article the moment it changes place: custody (RETROVENTA), the
// portfolio (CARTERA) and the sales inventory (COMDIRECTA), whichever page or window moved it.

namespace {

// Given to TestDatabase, whose settings and clock Core receives; every seeded date lies before it.
const QDate kToday(2026, 12, 13);

struct Fixture
{
    // Members initialise in declaration order, so `test` exists before `core` reads its settings
    // and clock.
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // Opened before seeding, since the seed helpers write through db().
        core.openDatabase();
        core.session().role = QStringLiteral("admin");
        core.session().signedIn = true;
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        // Contract 25 in custody; contract 26 past its grace date, for the overdue pass.
        seedContract(db(),
            { 25, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 11, 2), QStringLiteral("n"),
                800000 });
        execSql(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAGRACIA, CEDULA, NOMBRES, CATEGORIA, "
                           "TIPO, DESCRIPCION, CAPITAL, CAP, EVALUO, PRESTAMO, PAGO) VALUES (26, '2026-06-02', "
                           "'2026-06-02', '2026-11-07', '80123456', 'ANA GOMEZ', 'RELOJES', 'PULSO', 'Reloj 26', "
                           "300000, 300000, 30000, 420000, 'n')"));
        // Portfolio row 31.
        seedPortfolioRow(
            db(), { 1, 31, QStringLiteral("81000000"), QStringLiteral("ANDRES PAEZ"), QDate(2026, 7, 20), 450000 });
        // Activation and first display load the operation window's lists, so the baseline checks
        // have something to read.
        core.menu().activate();
        core.menu().firstDisplay(ui);
        // The windows that list the inventory or the contracts stand open beside the operation window.
        for (Page* page : QList<Page*> { &core.layaway(), &core.creditSale(), &core.recycling() })
            page->run(QStringLiteral("Mostrar"), ui);
        // Cleared after setup, so the later errors() check concerns only what the move itself did.
        ui.clear();
    }

    Database& db() { return core.database(); }

    // Reads one named column from every row of a page's list, as text and in row order; an empty
    // list gives an empty QStringList.
    QStringList column(Page& page, const QString& list, const QString& name)
    {
        QStringList values;
        const RowSet rows = page.list(list);
        for (int row = 0; row < rows.size(); ++row)
            values << toText(rows.value(row, name));
        return values;
    }
    QStringList inCustody() { return column(core.custody(), CustodyPage::kArticulos, QStringLiteral("REGISTRO")); }
    QStringList inPortfolio() { return column(core.portfolio(), PortfolioPage::kCartera, QStringLiteral("IDREG")); }
    QStringList onSale() { return column(core.sales(), SalesPage::kArticulos, QStringLiteral("DETALLE")); }
    QStringList purchased() { return column(core.purchases(), PurchasesPage::kCompras, QStringLiteral("DETALLE")); }
    // The same inventory and contracts as the windows beside the operation window list them; the write-off window
    // shows one list at a time, the one whose tab the operator brings on screen.
    QStringList onSaleElsewhere()
    {
        // kPagina chooses which list the recycling page holds, so it is switched to the purchases
        // tab before reading; inCustodyForWriteOff switches it back to the custody tab.
        core.recycling().setField(RecyclingPage::kPagina, RecyclingPage::kCompras);
        QStringList lists;
        // Each page's column is joined into one comma-separated string, giving three strings: all
        // empty before a move, and each equal to "Reloj 25" after the custody export.
        lists << column(core.layaway(), LayawayPage::kArticulos, QStringLiteral("DETALLE")).join(QLatin1Char(','))
              << column(core.creditSale(), CreditSalePage::kArticulos, QStringLiteral("DETALLE")).join(QLatin1Char(','))
              << column(core.recycling(), RecyclingPage::kCompras, QStringLiteral("DETALLE")).join(QLatin1Char(','));
        return lists;
    }
    QStringList inCustodyForWriteOff()
    {
        core.recycling().setField(RecyclingPage::kPagina, RecyclingPage::kRetroventa);
        return column(core.recycling(), RecyclingPage::kRetroventa, QStringLiteral("REGISTRO"));
    }

    // Selects the first row whose column equals value. On no match, QFAIL records the failure and
    // leaves only this helper, so the caller's lambda continues and the test stops at its
    // currentTestFailed() check.
    void selectWhere(Page& page, const QString& list, const QString& name, const QString& value)
    {
        const RowSet rows = page.list(list);
        for (int row = 0; row < rows.size(); ++row) {
            if (toText(rows.value(row, name)) == value) {
                page.selectRow(list, row);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("%1 = %2 not listed").arg(name, value)));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
    // Filled by the contract-save move and used wherever an expectation is kNewContract.
    QString savedNumber; // the number a contract save took
};

// A marker, not a register number: the test replaces it with savedNumber before checking custody.
const QString kNewContract = QStringLiteral("the new contract");

// One data row: a row name, the actions that make the move, and the list expectations checked
// afterwards.
struct Move
{
    const char* name;
    std::function<void(Fixture&)> run;
    // What the lists must show afterwards; empty: that list is not checked.
    QString custodyHas, custodyLacks, portfolioHas, portfolioLacks, onSale;
};

const QList<Move>& moves()
{
    // Built once on first call, so the data function and the test function index the same table.
    static const QList<Move> list = {
        { "custody export",
            [](Fixture& f) {
                CustodyPage& page = f.core.custody();
                f.selectWhere(page, CustodyPage::kArticulos, QStringLiteral("REGISTRO"), QStringLiteral("25"));
                // Queues an affirmative answer for the question the kElegir step asks through the
                // interaction.
                f.ui.queueAnswer(true);
                QVERIFY(page.run(CustodyPage::kElegir, f.ui));
                page.setField(CustodyPage::kPrecioVenta, QStringLiteral("1200000"));
                QVERIFY(page.run(CustodyPage::kExportar, f.ui));
            },
            {}, QStringLiteral("25"), {}, {}, QStringLiteral("Reloj 25") },
        { "portfolio export",
            [](Fixture& f) {
                PortfolioPage& page = f.core.portfolio();
                f.selectWhere(page, PortfolioPage::kCartera, QStringLiteral("IDREG"), QStringLiteral("31"));
                // Prices are typed plain or dot-grouped across the moves, so both input forms go
                // through the export paths.
                page.setField(PortfolioPage::kPrecioVenta, QStringLiteral("700.000"));
                QVERIFY(page.run(PortfolioPage::kExportar, f.ui));
            },
            {}, {}, {}, QStringLiteral("31"), QStringLiteral("Cadena 31") },
        { "portfolio return to custody",
            [](Fixture& f) {
                PortfolioPage& page = f.core.portfolio();
                f.selectWhere(page, PortfolioPage::kCartera, QStringLiteral("IDREG"), QStringLiteral("31"));
                page.setField(PortfolioPage::kFechaGracia, QStringLiteral("13/01/2027"));
                QVERIFY(page.run(PortfolioPage::kDevolver, f.ui));
            },
            QStringLiteral("31"), {}, {}, QStringLiteral("31"), {} },
        { "export window export",
            [](Fixture& f) {
                ExportPage& page = f.core.exportPage();
                page.setField(ExportPage::kIdentificacion, QStringLiteral("80123456"));
                QVERIFY(page.run(ExportPage::kBuscar, f.ui));
                f.selectWhere(page, ExportPage::kContratos, QStringLiteral("REGISTRO"), QStringLiteral("25"));
                page.setField(ExportPage::kPrecioVenta, QStringLiteral("1.200.000"));
                QVERIFY(page.run(ExportPage::kExportar, f.ui));
            },
            {}, QStringLiteral("25"), {}, {}, QStringLiteral("Reloj 25") },
        { "contract save",
            [](Fixture& f) {
                f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
                f.core.clientPanel().setField(ClientPanel::kCliente, QStringLiteral("María Peña"));
                // Read before kGuardar; the retroventa page's register field gives the number
                // expected in custody afterwards.
                f.savedNumber = f.core.retroventa().field(RetroventaPage::kRegistro);
                IntakeSubPage& page = f.core.intakeOro();
                page.setField(IntakeSubPage::kDescripcion, QStringLiteral("Anillo 18k"));
                page.setField(IntakeSubPage::kPrecio, QStringLiteral("250.000"));
                QVERIFY(page.run(IntakeSubPage::kCalcular, f.ui));
                QVERIFY(page.run(IntakeSubPage::kGuardar, f.ui));
            },
            kNewContract, {}, {}, {}, {} },
        { "overdue pass", [](Fixture& f) { QVERIFY(f.core.portfolio().run(PortfolioPage::kPasarVencidos, f.ui)); }, {},
            QStringLiteral("26"), QStringLiteral("26"), {}, {} },
    };
    // Rows run in this order, but each gets its own Fixture, so no move sees another's changes.
    return list;
}

} // namespace

class TestMovesRefreshLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsFollowTheMove_data();
    void listsFollowTheMove();
};

void TestMovesRefreshLists::listsFollowTheMove_data()
{
    // The column holds an index into moves(), since int is a registered metatype and Move is not.
    QTest::addColumn<int>("move");
    for (int i = 0; i < moves().size(); ++i)
        QTest::newRow(moves().at(i).name) << i;
}

void TestMovesRefreshLists::listsFollowTheMove()
{
    QFETCH(int, move);
    const Move& m = moves().at(move);
    // A new database per row, so every move starts from the same seeded state.
    Fixture f;
    // Baseline: 25 and 26 in custody, only 31 in the portfolio, nothing on sale; a lacks-check is
    // only meaningful because these start present.
    QVERIFY(f.inCustody().contains(QStringLiteral("25")));
    QVERIFY(f.inCustody().contains(QStringLiteral("26")));
    QCOMPARE(f.inPortfolio(), QStringList { QStringLiteral("31") });
    QVERIFY(f.onSale().isEmpty());
    QCOMPARE(f.onSaleElsewhere(), QStringList(3, QString()));

    // QVERIFY inside the lambda returns from the lambda alone, hence the failure check right
    // after.
    m.run(f);
    if (QTest::currentTestFailed())
        return;
    // Any error the interaction collected fails the row and prints the messages one per line.
    QVERIFY2(f.ui.errors().isEmpty(), qPrintable(f.ui.errors().join(QLatin1Char('\n'))));

    // No activation of the window in between: the lists as the operator sees them right after the move.
    if (!m.custodyHas.isEmpty()) {
        // Resolves the marker: for the contract save, the expected number is the one read before
        // saving.
        const QString number = m.custodyHas == kNewContract ? f.savedNumber : m.custodyHas;
        // An empty number would make the custody check meaningless, so it is rejected first.
        QVERIFY(!number.isEmpty());
        QVERIFY2(f.inCustody().contains(number), qPrintable(f.inCustody().join(QLatin1Char(','))));
        // The write-off window's custody tab must follow the move as well as the custody page.
        QVERIFY(f.inCustodyForWriteOff().contains(number));
    }
    if (!m.custodyLacks.isEmpty()) {
        QVERIFY2(!f.inCustody().contains(m.custodyLacks), qPrintable(f.inCustody().join(QLatin1Char(','))));
        QVERIFY(!f.inCustodyForWriteOff().contains(m.custodyLacks));
    }
    if (!m.portfolioHas.isEmpty())
        QVERIFY(f.inPortfolio().contains(m.portfolioHas));
    if (!m.portfolioLacks.isEmpty())
        QVERIFY(!f.inPortfolio().contains(m.portfolioLacks));
    if (!m.onSale.isEmpty()) {
        // Exact one-element comparisons: the move must add only that article, e.g. "Cadena 31" for
        // portfolio row 31, to both sales and purchases.
        QCOMPARE(f.onSale(), QStringList { m.onSale });
        QCOMPARE(f.purchased(), QStringList { m.onSale });
        // Three copies of the same description, one each for layaway, credit sale and recycling.
        QCOMPARE(f.onSaleElsewhere(), QStringList(3, m.onSale));
    }
}

// Generates a main without a GUI application; the pages are driven without showing windows.
QTEST_GUILESS_MAIN(TestMovesRefreshLists)
#include "TestMovesRefreshLists.moc"
