/*
 * Tests the custody page through the full `Core`, with the clock fixed at `kToday` and an admin
 * session signed in. The page lists open contracts newest first, in batches. It re-reads only on
 * change, searches by identity, name or number, and exports a chosen contract into COMDIRECTA for
 * sale. It also shows a client's contracts, edits category cells, refuses new rows and prints an
 * inventory. `Fixture` owns the database, the core and the scripted interaction; `seed` adds five
 * contracts and activates the menu so the page loads them. Answers go into `ScriptedInteraction`
 * before a run, and the questions, messages, errors, focus and reports are read back from it.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "contracts/CustodyPage.h"
#include "contracts/RetroventaPage.h"
#include "db/Query.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The date the fixed clock gives; an exported row takes it as its FECHA.
const QDate kToday(2026, 12, 13);

using Contract = SeedContract;

// `test` is declared before `core` because `core` is built from its settings and clock.
struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // The database is opened before the session is set, and `db()` returns the core's open
        // database.
        core.openDatabase();
        // The page is the administrator's.
        core.session().role = QStringLiteral("admin");
        core.session().signedIn = true;
    }

    Database& db() { return core.database(); }
    CustodyPage& page() { return core.custody(); }

    // The `foto` argument replaces any picture in `c`, so each call sets the picture it is given
    // or none.
    void contract(Contract c, const QByteArray& foto = {})
    {
        c.foto = foto;
        seedContract(db(), c);
    }

    // The numbers the list shows, top to bottom.
    QStringList listed()
    {
        QStringList numbers;
        const RowSet rows = core.custody().list(CustodyPage::kArticulos);
        for (int row = 0; row < rows.size(); ++row)
            numbers << toText(rows.value(row, QStringLiteral("REGISTRO")));
        return numbers;
    }

    // Selects the grid row whose REGISTRO matches. It then checks that the selected row really
    // holds that number, so a missing contract fails the check.
    void choose(int registro)
    {
        const RowSet rows = page().list(CustodyPage::kArticulos);
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.value(row, QStringLiteral("REGISTRO")).toInt() == registro)
                page().selectRow(CustodyPage::kArticulos, row);
        }
        QCOMPARE(page()
                     .list(CustodyPage::kArticulos)
                     .value(page().selectedRow(CustodyPage::kArticulos), QStringLiteral("REGISTRO"))
                     .toInt(),
            registro);
    }

    // Double-click on the contract and answer Yes: the export panel takes it.
    void chooseForExport(int registro)
    {
        choose(registro);
        ui.queueAnswer(true);
        QVERIFY(page().run(CustodyPage::kElegir, ui));
        // Clearing here leaves only the export step's events for the later checks.
        ui.clear();
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// Five contracts: open, redeemed and without PAGO; identities and names that share their starts.
void seed(Fixture& f)
{
    const QString n = QStringLiteral("n");
    // The only seeded contract with a purchase price, 800000.
    f.contract({ 25, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 11, 2), n, 800000 });
    f.contract({ 250, QStringLiteral("81000000"), QStringLiteral("ANDRES PAEZ"), QDate(2026, 11, 20), n });
    f.contract({ 3, QStringLiteral("0012345678"), QStringLiteral("ana ruiz"), QDate(2026, 10, 5), n });
    // Paid ('s'), and named with % and _ for the pattern tests.
    f.contract({ 4, QStringLiteral("80999999"), QStringLiteral("BETO %_"), QDate(2026, 9, 1), QStringLiteral("s") });
    // A null PAGO: this contract is neither open nor paid.
    f.contract({ 5, QStringLiteral("80555555"), QStringLiteral("CARLOS"), QDate(2026, 8, 1),
        QVariant(QMetaType::fromType<QString>()) });
    f.core.menu().activate();
}

} // namespace

class TestCustodyPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsTheOpenContractsNewestFirst();
    void listsInBatchesAndRereadsOnlyWhatChanged();
    void searches_data();
    void searches();
    void exportsContract25ForSale();
    void exportRefusals_data();
    void exportRefusals();
    void aFailedExportLeavesTheContractInCustody_data();
    void aFailedExportLeavesTheContractInCustody();
    void noExportOfAContractThatMovedOn();
    void showsTheClientsContractsOnSecondAnswer();
    void editsCategoryAndSubcategoryInTheList();
    void refusesNewRowsAndPrintsTheInventory();
};

// Of the five seeded contracts only 250, 25 and 3 are open, listed by date: November 20, then
// November 2, then October 5.
void TestCustodyPage::listsTheOpenContractsNewestFirst()
{
    Fixture f;
    seed(f);
    // Redeemed ("s") and PAGO-less contracts are not in custody.
    QCOMPARE(f.listed(), (QStringList { QStringLiteral("250"), QStringLiteral("25"), QStringLiteral("3") }));

    // The picture follows the list, and the chosen row stays chosen when the window is activated again.
    f.contract({ 7, QStringLiteral("123456"), QStringLiteral("ZOE"), QDate(2026, 12, 1), QStringLiteral("n") },
        QByteArray("GIF89a-picture"));
    f.core.menu().activate();
    f.choose(7);
    QCOMPARE(f.page().picture(CustodyPage::kFoto), QByteArray("GIF89a-picture"));
    // Dated December 12, after every other contract, so it becomes the first row and pushes
    // contract 7 down one.
    f.contract({ 8, QStringLiteral("123456"), QStringLiteral("ZOE"), QDate(2026, 12, 12), QStringLiteral("n") });
    f.core.menu().activate();
    QCOMPARE(f.listed().first(), QStringLiteral("8"));
    // The selection follows contract 7 to its new row instead of staying on the row index.
    QCOMPARE(toText(f.page()
                        .list(CustodyPage::kArticulos)
                        .value(f.page().selectedRow(CustodyPage::kArticulos), QStringLiteral("REGISTRO"))),
        QStringLiteral("7"));
    f.choose(25);
    // Contract 25 has no picture, so choosing it clears the picture shown.
    QVERIFY(f.page().picture(CustodyPage::kFoto).isEmpty());
}

// Contracts 1 to 130 are dated one to 130 days before today, so 1 is the newest and 130 the
// oldest. Contract 7 sits at row 6.
void TestCustodyPage::listsInBatchesAndRereadsOnlyWhatChanged()
{
    Fixture f;
    for (int r = 1; r <= 130; ++r)
        f.contract(
            { r, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), kToday.addDays(-r), QStringLiteral("n") });
    f.core.menu().activate();
    QCOMPARE(f.listed().size(), 100);
    QCOMPARE(f.listed().first(), QStringLiteral("1"));
    QVERIFY(f.page().canLoadMore());
    f.choose(7);
    f.page().loadMore();
    QCOMPARE(f.listed().size(), 130);
    QCOMPARE(f.listed().last(), QStringLiteral("130"));
    QVERIFY(!f.page().canLoadMore());
    QCOMPARE(f.page().selectedRow(CustodyPage::kArticulos), 6); // the chosen row stays chosen

    // Nothing changed: the activation leaves the list as it is.
    QSignalSpy changed(&f.page(), &Page::listChanged);
    f.core.menu().activate();
    QVERIFY(!changed.contains(QVariantList { CustodyPage::kArticulos }));

    // A new contract: the list is read again, as many rows as it held; the oldest is now one more to load.
    f.contract({ 131, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), kToday, QStringLiteral("n") });
    f.core.menu().activate();
    QVERIFY(changed.contains(QVariantList { CustodyPage::kArticulos }));
    QCOMPARE(f.listed().size(), 130);
    QCOMPARE(f.listed().first(), QStringLiteral("131"));
    QVERIFY(f.page().canLoadMore());
    QCOMPARE(f.page().selectedRow(CustodyPage::kArticulos), 7);
}

// Columns: the key action to run, the text in its box before the key, and the expected numbers.
void TestCustodyPage::searches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before"); // the box's text before the key
    QTest::addColumn<QStringList>("listed");
    const QString cliente = CustodyPage::kTeclaCliente;
    const QString registro = CustodyPage::kTeclaRegistro;
    // Typing 8 then 0: the second key searches with "8".
    QTest::newRow("second digit of 80") << cliente << "8" << QStringList { "250", "25", "4", "5" };
    // Only identity 0012345678 starts with "00".
    QTest::newRow("identity with a leading zero") << cliente << "00" << QStringList { "3" };
    // Matches ANA GOMEZ and ANDRES PAEZ; "ana ruiz" differs in case.
    QTest::newRow("name, capitals only") << cliente << "AN" << QStringList { "250", "25" };
    QTest::newRow("lower case is another name") << cliente << "an" << QStringList { "3" };
    QTest::newRow("a typed % is a percent sign") << cliente << "%" << QStringList {};
    QTest::newRow("a typed _ is an underscore") << cliente << "BETO _" << QStringList {};
    // The % is matched as the literal character in "BETO %_".
    QTest::newRow("% inside a name") << cliente << "BETO %" << QStringList { "4" };
    QTest::newRow("a quote is just text") << cliente << "O'" << QStringList {};
    // An empty box lists all five contracts, paid and null-PAGO ones included, in no set order.
    QTest::newRow("first key: every contract") << cliente << "" << QStringList { "25", "250", "3", "4", "5" };
    // Number prefixes compare as text: "2" and "25" both match 250 and 25, and "3" matches only 3.
    QTest::newRow("number 2") << registro << "2" << QStringList { "250", "25" };
    QTest::newRow("number 25") << registro << "25" << QStringList { "250", "25" };
    QTest::newRow("number 3") << registro << "3" << QStringList { "3" };
    QTest::newRow("number, first key") << registro << "" << QStringList { "25", "250", "3", "4", "5" };
}

// The text goes into the box that belongs to the key action, and that one key is run.
void TestCustodyPage::searches()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QStringList, listed);
    Fixture f;
    seed(f);
    f.page().setField(
        box == CustodyPage::kTeclaCliente ? CustodyPage::kBuscarCliente : CustodyPage::kBuscarRegistro, before);
    QVERIFY(f.page().run(box, f.ui));
    QVERIFY(f.ui.errors().isEmpty());
    QStringList got = f.listed();
    if (before.isEmpty()) // no order asked for: compare as a set
        got.sort();
    QCOMPARE(got, listed);
}

// Contract 25 is removed and re-seeded with a nine-byte picture, and COMDIRECTA starts with row
// 17. The export then runs in two steps: choose and answer Yes, then type a sale price and export.
void TestCustodyPage::exportsContract25ForSale()
{
    Fixture f;
    seed(f);
    const QByteArray picture("\xff\xd8\xff\xe0-jpeg", 9);
    execSql(f.db(), QStringLiteral("DELETE FROM RETROVENTA WHERE REGISTRO = 25"));
    f.contract({ 25, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 11, 2), QStringLiteral("n"),
                   800000 },
        picture);
    execSql(f.db(), QStringLiteral("INSERT INTO COMDIRECTA (ID, DETALLE) VALUES (17, 'Compra')"));
    f.core.menu().activate();
    QSignalSpy moved(&f.page(), &CustodyPage::articlesMoved);

    f.choose(25);
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CustodyPage::kElegir, f.ui));
    // The choose step asks only the export question; then the panel shows the contract's number,
    // identity, description, purchase price, category and subcategory.
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Quiere Exportar El articulo?") });
    QCOMPARE(f.page().field(CustodyPage::kRegistro), QStringLiteral("25"));
    QCOMPARE(f.page().field(CustodyPage::kIdentificacion), QStringLiteral("80123456"));
    QCOMPARE(f.page().field(CustodyPage::kDescripcion), QStringLiteral("Reloj 25"));
    QCOMPARE(f.page().field(CustodyPage::kPrecioCompra), QStringLiteral("800000"));
    QCOMPARE(f.page().field(CustodyPage::kCategoria), QStringLiteral("RELOJES"));
    QCOMPARE(f.page().field(CustodyPage::kSubcategoria), QStringLiteral("PULSO"));

    f.ui.clear();
    f.page().setField(CustodyPage::kPrecioVenta, QStringLiteral("1200000"));
    QVERIFY(f.page().run(CustodyPage::kExportar, f.ui));
    QVERIFY(f.ui.events().isEmpty()); // no message

    Query row(f.db(),
        QStringLiteral("SELECT ID, IDREG, REGISTRO, CEDULAPRO, DETALLE, VALOR, MES1, VENTA, CANTIDAD, FECHA, N, "
                       "EXPORTAR, TIPO, TIPO2, SUBCATEGORIA, FOTO, MES, ANO, SEPARE FROM COMDIRECTA WHERE ID <> 17"));
    row.exec();
    QVERIFY(row.next());
    // ID 18 is one above the existing 17. IDREG and REGISTRO are the contract's number, VALOR and
    // MES1 its purchase price, VENTA the typed sale price, FECHA today, and then the fixed export
    // marks and the category values.
    const QStringList expected { "18", "25", "25", "80123456", "Reloj 25", "800000", "800000", "1200000", "1",
        "2026-12-13", "1", "Y", "Exp:retroventa", "RELOJES", "PULSO" };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(toText(row.value(i)), expected.at(i));
    QCOMPARE(row.value(15).toByteArray(), picture);
    // MES, ANO and SEPARE stay null.
    for (int i = 16; i < 19; ++i)
        QVERIFY(row.value(i).isNull());
    QVERIFY(!row.next());

    // The contract leaves RETROVENTA, and nothing is written to BALANCE.
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 25")), 0);
    QVERIFY(f.core.session().swretro1); // the exported contract leaves the cloud at the next upload
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QVERIFY(!f.listed().contains(QStringLiteral("25")));
    QCOMPARE(moved.size(), 1);
    // The panel is empty again; the captions of category and subcategory stay.
    for (const QString& label : { CustodyPage::kRegistro, CustodyPage::kIdentificacion, CustodyPage::kDescripcion,
             CustodyPage::kPrecioCompra, CustodyPage::kPrecioVenta })
        QVERIFY2(f.page().field(label).isEmpty(), qPrintable(label));
    QCOMPARE(f.page().field(CustodyPage::kCategoria), QStringLiteral("RELOJES"));
}

// Columns: the four panel fields typed before exporting, the one message expected, and where the
// focus must end. An empty focus means the check left the focus alone.
void TestCustodyPage::exportRefusals_data()
{
    QTest::addColumn<QString>("identificacion");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("compra");
    QTest::addColumn<QString>("venta");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString blank = QStringLiteral("No deje un Datos en Blanco");
    const QString digite = QStringLiteral("Digite El Valor/Venta  Del Articulo");
    QTest::newRow("no identity") << ""
                                 << "Reloj 25"
                                 << "800000"
                                 << "1200000" << blank << "";
    QTest::newRow("no description") << "80123456"
                                    << ""
                                    << "800000"
                                    << "1200000" << blank << "";
    QTest::newRow("sale price 0") << "80123456"
                                  << "Reloj 25"
                                  << "800000"
                                  << "0" << digite << "Precio/Venta";
    // A missing purchase price gets the same message and focus as a zero sale price.
    QTest::newRow("no purchase price") << "80123456"
                                       << "Reloj 25"
                                       << ""
                                       << "1200000" << digite << "Precio/Venta";
}

// Each refused export shows one message and writes nothing. Contract 25 stays in custody.
void TestCustodyPage::exportRefusals()
{
    QFETCH(QString, identificacion);
    QFETCH(QString, descripcion);
    QFETCH(QString, compra);
    QFETCH(QString, venta);
    Fixture f;
    seed(f);
    f.chooseForExport(25);
    f.page().setField(CustodyPage::kIdentificacion, identificacion);
    f.page().setField(CustodyPage::kDescripcion, descripcion);
    f.page().setField(CustodyPage::kPrecioCompra, compra);
    f.page().setField(CustodyPage::kPrecioVenta, venta);
    QVERIFY(f.page().run(CustodyPage::kExportar, f.ui));
    QCOMPARE(f.ui.messages().size(), 1);
    QTEST(f.ui.messages().first(), "message");
    QTEST(f.ui.lastFocus(), "focus");
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 25")), 1);
}

// Two ways to break the export. Renaming a COMDIRECTA column makes the insert fail; the trigger
// raises an exception before the contract row can be deleted.
void TestCustodyPage::aFailedExportLeavesTheContractInCustody_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the sales inventory refuses the row")
        << QStringLiteral("ALTER TABLE COMDIRECTA ALTER COLUMN SUBCATEGORIA TO SUBCATEGORIA_ROTA");
    QTest::newRow("the contract refuses to go")
        << QStringLiteral("CREATE TRIGGER T_ROTO FOR RETROVENTA BEFORE DELETE AS BEGIN EXCEPTION E_ROTO; END");
}

void TestCustodyPage::aFailedExportLeavesTheContractInCustody()
{
    QFETCH(QString, fault);
    Fixture f;
    seed(f);
    f.chooseForExport(25);
    // The exception is made first because the trigger in the second row names it.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION E_ROTO 'paso roto'"));
    Query::execDirect(f.db(), fault);
    f.page().setField(CustodyPage::kPrecioVenta, QStringLiteral("1200000"));
    // In both cases the run returns false with one error, and neither table keeps a change. The
    // insert into COMDIRECTA and the delete from RETROVENTA therefore succeed or fail together.
    QVERIFY(!f.page().run(CustodyPage::kExportar, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 25")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QVERIFY(!f.core.session().swretro1); // nothing left custody
    // The panel keeps the choice, so the operator can try again once it is mended.
    QCOMPARE(f.page().field(CustodyPage::kRegistro), QStringLiteral("25"));
}

// After the contract has been chosen, it moves to CARTERA and leaves RETROVENTA. The export then
// shows a message, still returns true and writes no sale row.
void TestCustodyPage::noExportOfAContractThatMovedOn()
{
    Fixture f;
    seed(f);
    f.chooseForExport(25);
    // Meanwhile the transfer pass took it to the portfolio.
    execSql(f.db(), QStringLiteral("INSERT INTO CARTERA (ID, IDREG) VALUES (1, 25)"));
    execSql(f.db(), QStringLiteral("DELETE FROM RETROVENTA WHERE REGISTRO = 25"));
    f.page().setField(CustodyPage::kPrecioVenta, QStringLiteral("1200000"));
    QVERIFY(f.page().run(CustodyPage::kExportar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("El articulo ya no esta en custodia.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
}

void TestCustodyPage::showsTheClientsContractsOnSecondAnswer()
{
    Fixture f;
    seed(f);
    // A second contract for the same identity, so the client's contract list shows two rows.
    f.contract({ 9, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 12, 1), QStringLiteral("n") });
    int followUps = 0;
    QObject::connect(&f.core.clientPanel(), &ClientPanel::clientFound, [&followUps](Interaction&) { ++followUps; });
    f.core.menu().activate();
    f.choose(25);

    // No to both questions: nothing is filled and no follow-up runs.
    f.ui.queueAnswer(false);
    f.ui.queueAnswer(false);
    QVERIFY(f.page().run(CustodyPage::kElegir, f.ui));
    QCOMPARE(f.ui.questions().size(), 2);
    QVERIFY(f.core.clientPanel().field(ClientPanel::kIdentificacion).isEmpty());
    QCOMPARE(followUps, 0);

    f.ui.clear();
    // No to the export, Yes to the contracts: the client panel takes the identity, the contracts
    // page lists contracts 25 and 9, and `clientFound` fires once.
    f.ui.queueAnswer(false);
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CustodyPage::kElegir, f.ui));
    QCOMPARE(f.ui.questions(),
        (QStringList { QStringLiteral("¿Quiere Exportar El articulo?"),
            QStringLiteral("¿Este cliente Tiene Prestamos Desea Verlos?") }));
    QCOMPARE(f.core.clientPanel().field(ClientPanel::kIdentificacion), QStringLiteral("80123456"));
    QCOMPARE(f.core.retroventa().list(RetroventaPage::kContratos).size(), 2);
    QCOMPARE(followUps, 1);
    QVERIFY(f.page().field(CustodyPage::kRegistro).isEmpty()); // the export panel was not touched
}

// CATEGORIA.ID links to CATEGORIA1.IDCATEGORIA, which is how the subcategory list finds "ORO 18K".
void TestCustodyPage::editsCategoryAndSubcategoryInTheList()
{
    Fixture f;
    seed(f);
    execSql(f.db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
    execSql(f.db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 18K')"));
    f.core.menu().activate();
    QCOMPARE(f.page().list(CustodyPage::kCategorias).size(), 1);
    QCOMPARE(toText(f.page().list(CustodyPage::kSubcategorias).value(0, QStringLiteral("SUBCATEGORIA"))),
        QStringLiteral("ORO 18K"));

    f.choose(3);
    // The cell edits write CATEGORIA and TIPO of the selected contract. The quotes in "ORO
    // 'ANTIGUO'" are stored as typed.
    f.page().setField(CustodyPage::kFilaCategoria, QStringLiteral("ANILLOS"));
    QVERIFY(f.page().run(CustodyPage::kEditarCategoria, f.ui));
    f.page().setField(CustodyPage::kFilaSubcategoria, QStringLiteral("ORO 'ANTIGUO'"));
    QVERIFY(f.page().run(CustodyPage::kEditarSubcategoria, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"),
                 QStringLiteral("REGISTRO = 3 AND CATEGORIA = 'ANILLOS' AND TIPO = 'ORO ''ANTIGUO'''")),
        1);
    // Only that contract changed, and the list shows the change where it was.
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("CATEGORIA = 'RELOJES'")), 4);
    const int row = f.page().selectedRow(CustodyPage::kArticulos);
    QCOMPARE(
        toText(f.page().list(CustodyPage::kArticulos).value(row, QStringLiteral("REGISTRO"))), QStringLiteral("3"));
    QCOMPARE(toText(f.page().list(CustodyPage::kArticulos).value(row, QStringLiteral("TIPO"))),
        QStringLiteral("ORO 'ANTIGUO'"));
}

// Inserting a row only shows a message and leaves the three listed contracts. The inventory action
// hands one titled report to the interaction.
void TestCustodyPage::refusesNewRowsAndPrintsTheInventory()
{
    Fixture f;
    seed(f);
    QVERIFY(f.page().run(CustodyPage::kInsertarFila, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No puede ingresar  más .") });
    QCOMPARE(f.listed().size(), 3);

    QVERIFY(f.page().run(CustodyPage::kInventario, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    QCOMPARE(f.ui.reports().first()->title(), QStringLiteral("Inventario de Retroventa"));
}

QTEST_GUILESS_MAIN(TestCustodyPage)
#include "TestCustodyPage.moc"
