/*
 * Tests the page that writes off contracts, portfolio rows and purchased articles into DESECHOS.
 * Each test builds its own Fixture, which seeds a test database, opens the core under a chosen
 * role and drives the page through its named actions with a ScriptedInteraction. The interaction
 * queues the answers to confirmation questions and records the questions, messages and focus
 * requests the page sends back. No state carries between tests, because every slot creates a fresh
 * Fixture. The cases cover listing, searching, writing off each source, refusals, selections that
 * have gone stale, the restricted role and when lists are read again.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Session.h"
#include "contracts/CustodyPage.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/PortfolioPage.h"
#include "contracts/WrittenOffPage.h"
#include "db/Query.h"
#include "inventory/PurchasesPage.h"
#include "inventory/RecyclingPage.h"
#include "inventory/SalesPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// The clock and the seeded dates are relative to this day, so every FECHA written to DESECHOS is
// this day.
const QDate kToday(2026, 12, 13);

// Members are built in declaration order: `test` comes before `core`, because core takes its
// settings and clock.
struct Fixture
{
    // The default role passes the page's checks; theRestrictedRoleIsRefusedInTheCore passes
    // "Vendedor" instead.
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // The database must be open before seeding, since db() hands back the core's database.
        core.openDatabase();
        Session& session = core.session();
        // The session is filled in directly rather than through a sign-in step.
        session.role = role;
        session.signedIn = true;
        // Two open contracts, one paid off, two portfolio rows, an article bought today and one bought before.
        seedContract(db(),
            { 10, QStringLiteral("0012345678"), QStringLiteral("María Peña"), kToday.addDays(-20), QStringLiteral("n"),
                300000 });
        // Contract 11 is newer than 10 (2 days old against 20), which is why the contracts list
        // shows 11 before 10.
        seedContract(db(),
            { 11, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), kToday.addDays(-2), QStringLiteral("n"),
                450000 });
        // The 's' marks this contract as paid off, the same flag the stale-selection case sets in
        // PAGO, so contract 12 never appears in any list.
        seedContract(db(),
            { 12, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), kToday.addDays(-1), QStringLiteral("s"),
                100000 });
        // Each description embeds its key, so contract 10 reads "RELOJ 10 DORADO"; the search and
        // write-off tests rely on this text.
        execSql(db(), QStringLiteral("UPDATE RETROVENTA SET DES = 'RELOJ ' || REGISTRO || ' DORADO'"));
        // As the tests show, this row is listed as "Cadena 7" with value 800000.
        seedPortfolioRow(
            db(), { 3, 7, QStringLiteral("0012345678"), QStringLiteral("María Peña"), kToday.addMonths(-6), 800000 });
        // A zero value; the refusal cases reuse its "Cadena 8" description with a zero price.
        seedPortfolioRow(
            db(), { 4, 8, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), kToday.addMonths(-7), 0 });
        // Listed VALOR is quantity times the first price: 2 × 60000 = 120000.
        seedArticle(db(), { 20, QStringLiteral("Taladro"), 2, 60000, 90000, kToday });
        // Also 3 × 40000 = 120000, and bought before today, so writing it off removes the row.
        seedArticle(db(), { 21, QStringLiteral("Licuadora"), 3, 40000, 70000, kToday.addDays(-5) });
    }

    Database& db() { return core.database(); }
    RecyclingPage& page() { return core.recycling(); }

    // ui is cleared after showing, so later checks only see what the step under test produced.
    void open()
    {
        core.menu().activate();
        QVERIFY(page().run(RecyclingPage::kMostrar, ui));
        ui.clear();
    }

    // Values are trimmed text, so a key compares as "11" whatever width the column pads it to.
    QStringList column(const QString& list, const QString& name)
    {
        QStringList values;
        const RowSet rows = core.recycling().list(list);
        for (int row = 0; row < rows.size(); ++row)
            values << toText(rows.value(row, name)).trimmed();
        return values;
    }

    // Double-click on the row of `list` whose key column holds `key`.
    void choose(const QString& list, const QString& keyColumn, int key)
    {
        // The tab is switched first, so the selection and kSeleccionar act on that list.
        page().setField(RecyclingPage::kPagina, list);
        // indexOf gives -1 for a key not in the list; the next check catches that.
        page().selectRow(list, column(list, keyColumn).indexOf(QString::number(key)));
        QVERIFY(page().selectedRow(list) >= 0);
        QVERIFY(page().run(RecyclingPage::kSeleccionar, ui));
    }

    // The queued answer replies to the confirmation question; the result of kExportar is returned
    // so callers can check it or ignore it.
    bool writeOff(bool yes = true)
    {
        ui.clear();
        ui.queueAnswer(yes);
        return page().run(RecyclingPage::kExportar, ui);
    }

    // Returns the first column of the first row, or an invalid QVariant when there are no rows;
    // its toString() is then empty, as the "bought before" case expects.
    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // LIST folds all rows into one comma-separated string of ID:PRODUCTO:VALOR:FECHA, so one
    // comparison checks both how many rows there are and what they contain.
    QString desechos()
    {
        return value(QStringLiteral("SELECT LIST(ID || ':' || PRODUCTO || ':' || VALOR || ':' || FECHA) FROM DESECHOS"))
            .toString();
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// Key column of the contracts list; the other two lists key on ID.
const QString kRegistro = QStringLiteral("REGISTRO");
const QString kId = QStringLiteral("ID");

} // namespace

// QtTest pairs each `_data` slot with the slot of the same name and runs that slot once per row.
class TestRecyclingPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsTheThreeSources();
    void searchFiltersThePageOnScreenAndClearingListsItAgain_data();
    void searchFiltersThePageOnScreenAndClearingListsItAgain();
    void aContractWrittenOffLeavesCustodyAndMarksTheContractsForResending();
    void aPortfolioRowWrittenOffLeavesThePortfolio();
    void anInventoryRowBoughtTodayIsKeptSoldOut_data();
    void anInventoryRowBoughtTodayIsKeptSoldOut();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aSourceGoneAfterTheSelectionIsRefused_data();
    void aSourceGoneAfterTheSelectionIsRefused();
    void theRestrictedRoleIsRefusedInTheCore();
    void listsFollowOtherWritesOnlyOnScreen_data();
    void listsFollowOtherWritesOnlyOnScreen();
};

void TestRecyclingPage::listsTheThreeSources()
{
    Fixture f;
    f.open();
    // After showing, the portfolio tab is the one on screen.
    QCOMPARE(f.page().field(RecyclingPage::kPagina), RecyclingPage::kCartera);
    // Open contracts only, the newest first.
    QCOMPARE(f.column(RecyclingPage::kRetroventa, kRegistro), (QStringList { "11", "10" }));
    QCOMPARE(f.column(RecyclingPage::kRetroventa, QStringLiteral("DES")),
        (QStringList { "RELOJ 11 DORADO", "RELOJ 10 DORADO" }));
    QCOMPARE(f.column(RecyclingPage::kCartera, kId), (QStringList { "3", "4" }));
    QCOMPARE(f.column(RecyclingPage::kCompras, kId), (QStringList { "20", "21" }));
    // Both articles list 120000 (2 × 60000 and 3 × 40000).
    QCOMPARE(f.column(RecyclingPage::kCompras, QStringLiteral("VALOR")), (QStringList { "120000", "120000" }));
}

void TestRecyclingPage::searchFiltersThePageOnScreenAndClearingListsItAgain_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("all");
    // The contracts search their full description, in any case; a paid-off one never shows.
    QTest::newRow("retroventa") << RecyclingPage::kRetroventa << kRegistro << "reloj 1" << QStringList { "11", "10" }
                                << QStringList { "11", "10" };
    // Padding around the text is still a match: only 11 comes back.
    QTest::newRow("retroventa one") << RecyclingPage::kRetroventa << kRegistro << " 11 " << QStringList { "11" }
                                    << QStringList { "11", "10" };
    // "dena 8" matches row 4's "Cadena 8" and not row 3's "Cadena 7".
    QTest::newRow("cartera") << RecyclingPage::kCartera << kId << "dena 8" << QStringList { "4" }
                             << QStringList { "3", "4" };
    // Upper case still finds "Licuadora".
    QTest::newRow("compras") << RecyclingPage::kCompras << kId << "LICUA" << QStringList { "21" }
                             << QStringList { "20", "21" };
    // A quote is a value like any other, not part of the statement.
    QTest::newRow("quote") << RecyclingPage::kCompras << kId << "o' OR 1=1 --" << QStringList {}
                           << QStringList { "20", "21" };
}

void TestRecyclingPage::searchFiltersThePageOnScreenAndClearingListsItAgain()
{
    QFETCH(QString, pagina);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(QStringList, all);
    Fixture f;
    f.open();
    f.page().setField(RecyclingPage::kPagina, pagina);
    f.page().setField(RecyclingPage::kBuscar, text);
    // kTecla runs the search over the tab set in kPagina.
    QVERIFY(f.page().run(RecyclingPage::kTecla, f.ui));
    QCOMPARE(f.column(pagina, key), found);
    // The other pages keep their rows.
    for (const QString& other : { RecyclingPage::kRetroventa, RecyclingPage::kCartera, RecyclingPage::kCompras })
        if (other != pagina)
            QVERIFY(!f.page().list(other).isEmpty());
    // A search of only spaces counts as empty and lists the whole tab again.
    f.page().setField(RecyclingPage::kBuscar, QStringLiteral("   "));
    QVERIFY(f.page().run(RecyclingPage::kTecla, f.ui));
    QCOMPARE(f.column(pagina, key), all);
}

void TestRecyclingPage::aContractWrittenOffLeavesCustodyAndMarksTheContractsForResending()
{
    Fixture f;
    f.open();
    // The resend flag starts false and must be set only by writing off a contract.
    QVERIFY(!f.core.session().swretro);
    // Custody count taken before, so the check after can expect exactly one fewer.
    const int custodyBefore = f.core.custody().list(CustodyPage::kArticulos).size();
    QCOMPARE(f.core.writtenOff().list(WrittenOffPage::kDesechos).size(), 0);
    f.choose(RecyclingPage::kRetroventa, kRegistro, 10);
    QCOMPARE(f.page().field(RecyclingPage::kId), QStringLiteral("10"));
    // The stored 300000 is shown formatted with '.' for thousands and ',' for decimals.
    QCOMPARE(f.page().field(RecyclingPage::kValor), QStringLiteral("$300.000,00"));
    QCOMPARE(f.page().field(RecyclingPage::kDescripcion), QStringLiteral("RELOJ 10 DORADO"));

    QVERIFY(f.writeOff());
    // Question text is compared verbatim, spacing included.
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas Exportar este  Articulo?") });
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Exportaccion Exictosa.") });
    // ID 1 because DESECHOS starts empty; VALOR is the contract's raw 300000.
    QCOMPARE(f.desechos(), QStringLiteral("1:RELOJ 10 DORADO:300000:2026-12-13"));
    // The contract row is deleted rather than marked.
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 10")), 0);
    QVERIFY(f.core.session().swretro);
    // No ledger rows for a write-off.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    // Every list that showed it, or shows the written-off, follows at once.
    QCOMPARE(f.column(RecyclingPage::kRetroventa, kRegistro), QStringList { "11" });
    QCOMPARE(f.core.custody().list(CustodyPage::kArticulos).size(), custodyBefore - 1);
    QCOMPARE(f.core.writtenOff().list(WrittenOffPage::kDesechos).size(), 1);
}

void TestRecyclingPage::aPortfolioRowWrittenOffLeavesThePortfolio()
{
    Fixture f;
    f.open();
    // Both portfolio rows are present before the write-off.
    QCOMPARE(f.core.portfolio().list(PortfolioPage::kCartera).size(), 2);
    f.choose(RecyclingPage::kCartera, kId, 3);
    QVERIFY(f.writeOff());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Exportaccion Exictosa.") });
    QCOMPARE(f.desechos(), QStringLiteral("1:Cadena 7:800000:2026-12-13"));
    // Row 3 is deleted from CARTERA, leaving only row 4.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 1);
    QCOMPARE(f.core.portfolio().list(PortfolioPage::kCartera).size(), 1);
    QCOMPARE(f.column(RecyclingPage::kCartera, kId), QStringList { "4" });
    // Only a contract in custody is in the cloud's contracts.
    QVERIFY(!f.core.session().swretro);
}

void TestRecyclingPage::anInventoryRowBoughtTodayIsKeptSoldOut_data()
{
    // `left` is ID:CANTIDAD:SEPARE of the article row after the write-off, or empty when the row
    // is gone.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("left");
    // Bought today: the cash box still counts the purchase until it closes, so the row stays, sold out.
    QTest::newRow("bought today") << 20 << "20:0:1";
    // Row 21 is deleted, so the query returns no row and the string is empty.
    QTest::newRow("bought before") << 21 << "";
}

void TestRecyclingPage::anInventoryRowBoughtTodayIsKeptSoldOut()
{
    QFETCH(int, id);
    QFETCH(QString, left);
    Fixture f;
    f.open();
    // The sales page is shown first so its article list exists to count before and after.
    f.core.sales().activate();
    const int salesBefore = f.core.sales().list(SalesPage::kArticulos).size();
    f.choose(RecyclingPage::kCompras, kId, id);
    QVERIFY(f.writeOff());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Exportaccion Exictosa.") });
    QCOMPARE(f.value(QStringLiteral("SELECT ID || ':' || CANTIDAD || ':' || TRIM(SEPARE) FROM COMDIRECTA WHERE ID = %1")
                         .arg(id))
                 .toString(),
        left);
    // Either article is written off at its listed 120000.
    QCOMPARE(f.value(QStringLiteral("SELECT VALOR FROM DESECHOS")).toInt(), 120000);
    QCOMPARE(f.core.sales().list(SalesPage::kArticulos).size(), salesBefore - 1);
}

void TestRecyclingPage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With no selection both fields are empty; the description is checked first, so focus goes
    // there.
    QTest::newRow("nothing selected") << ""
                                      << "" << true << "Este campo no puede estar vacío cliente."
                                      << RecyclingPage::kDescripcion;
    QTest::newRow("blank description") << "   "
                                       << "$5.000,00" << true << "Este campo no puede estar vacío cliente."
                                       << RecyclingPage::kDescripcion;
    // The number is compared, not the text.
    QTest::newRow("zero as listed") << "Cadena 8"
                                    << "$0,00" << true << "Error de Precio." << RecyclingPage::kValor;
    QTest::newRow("zero") << "Cadena 8"
                          << " 0 " << true << "Error de Precio." << RecyclingPage::kValor;
    // Answering no ends the export silently: no message and no focus.
    QTest::newRow("no") << "Cadena 8"
                        << "$5.000,00" << false << ""
                        << "";
}

void TestRecyclingPage::refusalsWriteNothing()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, valor);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.open();
    // Fields are filled in directly without a selection, so only the page's own checks decide.
    f.page().setField(RecyclingPage::kDescripcion, descripcion);
    f.page().setField(RecyclingPage::kValor, valor);
    // The result is ignored; the outcome is read from messages, focus and row counts.
    f.writeOff(yes);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList {} : QStringList { message });
    // ui records each focus request under "focus", naming the field that got it.
    QCOMPARE(f.ui.texts(QStringLiteral("focus")), focus.isEmpty() ? QStringList {} : QStringList { focus });
    QCOMPARE(countRows(f.db(), QStringLiteral("DESECHOS")), 0);
    // CARTERA still holding both rows shows the portfolio was left untouched.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 2);
}

void TestRecyclingPage::aSourceGoneAfterTheSelectionIsRefused_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("meanwhile");
    // Each row changes the chosen source after selection and before the export.
    QTest::newRow("contract paid off") << RecyclingPage::kRetroventa << kRegistro << 10
                                       << "UPDATE RETROVENTA SET PAGO = 's' WHERE REGISTRO = 10";
    QTest::newRow("contract moved to the portfolio")
        << RecyclingPage::kRetroventa << kRegistro << 11 << "DELETE FROM RETROVENTA WHERE REGISTRO = 11";
    QTest::newRow("portfolio row exported")
        << RecyclingPage::kCartera << kId << 3 << "DELETE FROM CARTERA WHERE ID = 3";
    QTest::newRow("article sold out") << RecyclingPage::kCompras << kId << 20
                                      << "UPDATE COMDIRECTA SET CANTIDAD = 0, SEPARE = '1' WHERE ID = 20";
    QTest::newRow("article deleted") << RecyclingPage::kCompras << kId << 21 << "DELETE FROM COMDIRECTA WHERE ID = 21";
}

void TestRecyclingPage::aSourceGoneAfterTheSelectionIsRefused()
{
    QFETCH(QString, pagina);
    QFETCH(QString, key);
    QFETCH(int, id);
    QFETCH(QString, meanwhile);
    Fixture f;
    f.open();
    f.choose(pagina, key, id);
    execSql(f.db(), meanwhile);
    // The flag is taken after selection so the check proves a refused export leaves it as it was.
    const bool swretro = f.core.session().swretro;
    f.writeOff();
    QCOMPARE(f.ui.messages().size(), 1);
    // Only the start of the message is fixed; the rest may vary by source.
    QVERIFY(f.ui.messages().first().startsWith(QStringLiteral("El artículo ya no está")));
    QCOMPARE(countRows(f.db(), QStringLiteral("DESECHOS")), 0);
    QCOMPARE(f.core.session().swretro, swretro);
    // The list no longer offers it.
    QVERIFY(!f.column(pagina, key).contains(QString::number(id)));
}

void TestRecyclingPage::theRestrictedRoleIsRefusedInTheCore()
{
    // Under this role showing the page fails and the lists are never filled.
    Fixture f(QStringLiteral("Vendedor"));
    QVERIFY(!f.page().run(RecyclingPage::kMostrar, f.ui));
    QVERIFY(f.page().list(RecyclingPage::kCartera).isEmpty());
    f.page().setField(RecyclingPage::kDescripcion, QStringLiteral("Cadena 7"));
    f.page().setField(RecyclingPage::kValor, QStringLiteral("$800.000,00"));
    f.page().setField(RecyclingPage::kId, QStringLiteral("3"));
    // An answer is queued anyway, so a question asked by mistake would be recorded and caught
    // below.
    f.ui.clear();
    f.ui.queueAnswer(true);
    // The export is refused before any question, even with all fields filled.
    QVERIFY(!f.page().run(RecyclingPage::kExportar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList {});
    QCOMPARE(countRows(f.db(), QStringLiteral("DESECHOS")), 0);
}

void TestRecyclingPage::listsFollowOtherWritesOnlyOnScreen_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("pagina"); // the tab on screen when the other window writes
    // Whether the window was hidden with kOcultar before the write.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("read"); // the lists read again at the write
    // Then the purchases' tab comes on screen: read then if it was written meanwhile.
    QTest::addColumn<QStringList>("readOnSwitch");
    const QString compras = RecyclingPage::kCompras;
    const QString retroventa = RecyclingPage::kRetroventa;
    QTest::newRow("a purchase, the portfolio on screen")
        << "purchase" << RecyclingPage::kCartera << false << QStringList {} << QStringList { compras };
    QTest::newRow("a purchase, the purchases on screen")
        << "purchase" << compras << false << QStringList { compras } << QStringList {};
    QTest::newRow("a move out of custody, the contracts on screen")
        << "custody" << retroventa << false << QStringList { retroventa } << QStringList { compras };
    // An intake leads to no read, now or on switch.
    QTest::newRow("an intake, the portfolio on screen")
        << "intake" << RecyclingPage::kCartera << false << QStringList {} << QStringList {};
    // A hidden window reads nothing, even with the written tab selected.
    QTest::newRow("a purchase, the window closed") << "purchase" << compras << true << QStringList {} << QStringList {};
}

void TestRecyclingPage::listsFollowOtherWritesOnlyOnScreen()
{
    QFETCH(QString, writer);
    QFETCH(QString, pagina);
    QFETCH(bool, closed);
    QFETCH(QStringList, read);
    QFETCH(QStringList, readOnSwitch);
    Fixture f;
    f.open();
    f.page().setField(RecyclingPage::kPagina, pagina);
    if (closed)
        QVERIFY(f.page().run(RecyclingPage::kOcultar, f.ui));
    QStringList reads;
    // Every list the page reads again emits its name here; `reads` outlives the connection's use
    // because the lambda only runs inside this function.
    connect(&f.page(), &Page::listChanged, this, [&reads](const QString& name) { reads << name; });

    // The article is written straight to the database, so it can only show up through a read of
    // the list.
    seedArticle(f.db(), { 22, QStringLiteral("Nevera"), 1, 300000, 450000, kToday });
    if (writer == QLatin1String("purchase"))
        Q_EMIT f.core.purchases().inventoryWritten();
    else if (writer == QLatin1String("custody"))
        Q_EMIT f.core.custody().articlesMoved();
    else
        Q_EMIT f.core.intakeOro().saved();
    QCOMPARE(reads, read);

    reads.clear();
    // Bringing the purchases tab up is what triggers a deferred read.
    f.page().setField(RecyclingPage::kPagina, RecyclingPage::kCompras);
    QCOMPARE(reads, readOnSwitch);
    // Whatever was read shows the new article; shown again, the window reads everything.
    if (read.contains(RecyclingPage::kCompras) || readOnSwitch.contains(RecyclingPage::kCompras))
        QVERIFY(f.column(RecyclingPage::kCompras, kId).contains(QStringLiteral("22")));
    // Showing the window again rereads every list, so article 22 appears in every case, the hidden
    // window included.
    QVERIFY(f.page().run(RecyclingPage::kMostrar, f.ui));
    QVERIFY(f.column(RecyclingPage::kCompras, kId).contains(QStringLiteral("22")));
}

// Builds a main that runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestRecyclingPage)
#include "TestRecyclingPage.moc"
