/*
 * Tests the portfolio page, which lists CARTERA rows, through a Core opened on a test database
 * whose clock is fixed at kToday. Each test builds its own Fixture, seeds portfolio rows, and
 * activates the menu so the page reads its list. It then picks a row by IDREG and runs page
 * commands through a ScriptedInteraction, which records messages, errors, focus, events and
 * reports. Results are read back with direct queries and row counts on CARTERA, COMDIRECTA and
 * RETROVENTA.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "contracts/PortfolioPage.h"
#include "db/Query.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The test database and its clock start on this date. The default grace date "13/12/2026", the
// export FECHA "2026-12-13" and the grace dates in the return cases all come from it.
const QDate kToday(2026, 12, 13);

using Row = SeedPortfolioRow;

// Member order matters: test is declared before core, so its settings and clock exist when core is
// built. ui is one recorder per fixture, so its messages pile up across every run call in a test.
struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // Opens the database at once, so seeding can write to it before the page is activated.
        core.openDatabase();
    }

    Database& db() { return core.database(); }
    PortfolioPage& page() { return core.portfolio(); }

    // A portfolio row as the transfer pass writes it.
    void row(Row r, const QByteArray& foto = {})
    {
        // The given bytes replace any picture in r. The default empty array leaves the row without
        // one, which is why row 31 later shows an empty kFoto.
        r.foto = foto;
        seedPortfolioRow(db(), r);
    }

    // Returns the IDREG of each row in the page's current CARTERA list as text, in the order the
    // page gives it. Tests compare this order exactly, except after the empty search.
    QStringList listed()
    {
        QStringList numbers;
        const RowSet rows = page().list(PortfolioPage::kCartera);
        for (int i = 0; i < rows.size(); ++i)
            numbers << toText(rows.value(i, QStringLiteral("IDREG")));
        return numbers;
    }

    // Selects the list row whose IDREG equals idreg. If several rows share the number, each match
    // is selected in turn and the last one stays. Rows sharing a number are therefore picked by ID
    // instead, as the last test does.
    void choose(int idreg)
    {
        const RowSet rows = page().list(PortfolioPage::kCartera);
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.value(i, QStringLiteral("IDREG")).toInt() == idreg)
                page().selectRow(PortfolioPage::kCartera, i);
        }
        // Fails the test when no listed row carried the number, and also checks that selecting
        // fills kIdreg.
        QCOMPARE(page().field(PortfolioPage::kIdreg), QString::number(idreg));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// Seeds three rows. Row 25 has a picture. Row 31 sets a purchase price of 450000, where row 25
// shows 800000. Row 40's client is "Cancelado", which the normal list leaves out but the empty
// search shows.
void seed(Fixture& f)
{
    f.row({ 1, 25, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 7, 2) },
        QByteArray("\x89PNG-cadena", 11));
    f.row({ 2, 31, QStringLiteral("81000000"), QStringLiteral("ANDRES PAEZ"), QDate(2026, 7, 20), 450000 });
    f.row({ 3, 40, QStringLiteral("0012345678"), QStringLiteral("Cancelado"), QDate(2026, 6, 5) });
    f.core.menu().activate();
}

// Reads the RETROVENTA row with REGISTRO equal to registro as 20 values in SELECT order. It
// returns an empty list when there is no such row, so the size check of 20 in the caller fails
// first.
QVariantList contract(Database& db, int registro)
{
    Query q(db,
        QStringLiteral("SELECT CEDULA, NOMBRES, DESCRIPCION, DES, CAPITAL, CAP, PAGO, EVALUO, PRESTAMO, FECHAI, FECHA, "
                       "FECHAGRACIA, MES, ANO, TIPO, CATEGORIA, FOTO, TAZA, PLAZO, FECHAF FROM RETROVENTA "
                       "WHERE REGISTRO = :r"));
    q.bind(QStringLiteral("r"), registro).exec();
    QVariantList values;
    if (q.next()) {
        // 20 must match the number of columns in the SELECT. Positions 16 to 19 are FOTO, TAZA,
        // PLAZO and FECHAF.
        for (int i = 0; i < 20; ++i)
            values << q.value(i);
    }
    return values;
}

} // namespace

// Each slot builds its own Fixture, so no database state passes from one test to the next. The
// _data slots feed their rows to the slot of the same name.
class TestPortfolioPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsThePortfolioAndShowsTheChosenRow();
    void activationRereadsTheListOnlyWhenItChanged();
    void searches_data();
    void searches();
    void exportsRow25ForSale();
    void exportRefusals_data();
    void exportRefusals();
    void returnsARowToTheContracts_data();
    void returnsARowToTheContracts();
    void returnRefusals_data();
    void returnRefusals();
    void aFailedMoveLeavesBothTablesAsBefore_data();
    void aFailedMoveLeavesBothTablesAsBefore();
    void consultarListsAtOnceAndAsksForAPass();
    void editsCategoryAndSubcategoryInTheList();
    void aMoveTakesOnlyTheChosenRowOfASharedNumber_data();
    void aMoveTakesOnlyTheChosenRowOfASharedNumber();
};

// The derived fields follow fixed ratios. For row 25, kProrroga 80000 is a tenth of 800000, and
// kPrecioVentaRV 1120000 is 800000 plus 40%. Row 31 later returns to RETROVENTA with 45000 and
// 630000 from 450000 on the same ratios.
void TestPortfolioPage::listsThePortfolioAndShowsTheChosenRow()
{
    Fixture f;
    seed(f);
    // Row 40 is missing because it is cancelled. Row 31 is listed before row 25.
    QCOMPARE(f.listed(), (QStringList { QStringLiteral("31"), QStringLiteral("25") })); // "Cancelado" left out
    // With nothing chosen, the grace date panel shows today.
    QCOMPARE(f.page().field(PortfolioPage::kFechaGracia), QStringLiteral("13/12/2026"));
    QVERIFY(f.page().field(PortfolioPage::kIdreg).isEmpty());

    f.choose(25);
    QCOMPARE(f.page().field(PortfolioPage::kIdentificacion), QStringLiteral("80123456"));
    QCOMPARE(f.page().field(PortfolioPage::kDescripcion), QStringLiteral("Cadena 25"));
    QCOMPARE(f.page().field(PortfolioPage::kPrecioCompra), QStringLiteral("800000"));
    QCOMPARE(f.page().field(PortfolioPage::kCliente), QStringLiteral("ANA GOMEZ"));
    QCOMPARE(f.page().field(PortfolioPage::kCategoria), QStringLiteral("CADENAS"));
    QCOMPARE(f.page().field(PortfolioPage::kSubcategoria), QStringLiteral("ORO 18K"));
    QCOMPARE(f.page().field(PortfolioPage::kProrroga), QStringLiteral("80000"));
    QCOMPARE(f.page().field(PortfolioPage::kPrecioVentaRV), QStringLiteral("1120000"));
    QCOMPARE(f.page().field(PortfolioPage::kFechaI), QStringLiteral("02/07/2026"));
    // The picture is compared byte for byte with what row() stored for IDREG 25.
    QCOMPARE(f.page().picture(PortfolioPage::kFoto), QByteArray("\x89PNG-cadena", 11));

    // Activating the window again re-runs the list; the chosen row and what was typed into the panels stay.
    f.page().setField(PortfolioPage::kDescripcion, QStringLiteral("Cadena 25, broche roto"));
    // Row 50 goes straight into the table behind the page's back. Only the next activation brings
    // it into the list, at the top, without losing the selection or the typed description.
    f.row({ 4, 50, QStringLiteral("123456"), QStringLiteral("ZOE"), QDate(2026, 8, 1) });
    f.core.menu().activate();
    QCOMPARE(f.listed().first(), QStringLiteral("50"));
    QCOMPARE(f.page().field(PortfolioPage::kIdreg), QStringLiteral("25"));
    QCOMPARE(f.page().field(PortfolioPage::kDescripcion), QStringLiteral("Cadena 25, broche roto"));

    // Choosing another row overwrites the panels with that row's values, so the typed description
    // is lost and the picture is empty.
    f.choose(31);
    QVERIFY(f.page().picture(PortfolioPage::kFoto).isEmpty());
    QCOMPARE(f.page().field(PortfolioPage::kDescripcion), QStringLiteral("Cadena 31"));
}

void TestPortfolioPage::activationRereadsTheListOnlyWhenItChanged()
{
    Fixture f;
    seed(f);
    f.choose(25);
    // The spy records every listChanged. Only emissions carrying kCartera are checked.
    QSignalSpy changed(&f.page(), &Page::listChanged);
    f.core.menu().activate();
    // Activating again with unchanged data must not re-emit for the portfolio list.
    QVERIFY(!changed.contains(QVariantList { PortfolioPage::kCartera }));

    // A change made directly to a listed column counts as a change, so the next activation reloads
    // the list. The selection on 25 stays.
    execSql(f.db(), QStringLiteral("UPDATE CARTERA SET CATEGORIA = 'RELOJES' WHERE IDREG = 31"));
    f.core.menu().activate();
    QVERIFY(changed.contains(QVariantList { PortfolioPage::kCartera }));
    QCOMPARE(f.listed(), (QStringList { QStringLiteral("31"), QStringLiteral("25") }));
    QCOMPARE(f.page().field(PortfolioPage::kIdreg), QStringLiteral("25"));
}

void TestPortfolioPage::searches_data()
{
    // before is the search box text when kTecla runs, and listed is the expected IDREG order.
    QTest::addColumn<QString>("before"); // the box's text before the key
    QTest::addColumn<QStringList>("listed");
    // "8" keeps both listed identities, 80123456 and 81000000, while "80" keeps only the first.
    QTest::newRow("identity 8") << "8" << QStringList { "31", "25" };
    QTest::newRow("identity 80") << "80" << QStringList { "25" };
    QTest::newRow("name AN") << "AN" << QStringList { "31", "25" };
    // The search is case-sensitive: lower-case "an" matches neither ANA nor ANDRES.
    QTest::newRow("lower case finds nothing") << "an" << QStringList {};
    QTest::newRow("a typed % is a percent sign") << "%" << QStringList {};
    // An empty box lists every row, including cancelled row 40. The order is not checked, which is
    // why searches() sorts this case.
    QTest::newRow("first key: every row, cancelled ones too") << "" << QStringList { "25", "31", "40" };
}

void TestPortfolioPage::searches()
{
    QFETCH(QString, before);
    QFETCH(QStringList, listed);
    Fixture f;
    seed(f);
    f.page().setField(PortfolioPage::kBuscar, before);
    QVERIFY(f.page().run(PortfolioPage::kTecla, f.ui));
    QStringList got = f.listed();
    if (before.isEmpty())
        got.sort();
    QCOMPARE(got, listed);
}

void TestPortfolioPage::exportsRow25ForSale()
{
    Fixture f;
    seed(f);
    // With ID 6 already taken, the exported row is expected to get ID and IDREG 7, one past it.
    execSql(f.db(), QStringLiteral("INSERT INTO COMDIRECTA (ID, DETALLE) VALUES (6, 'Compra')"));
    QSignalSpy moved(&f.page(), &PortfolioPage::articlesMoved);
    f.choose(25);
    // The sale price is typed with dot thousands separators and is expected to be stored as
    // 1200000.
    f.page().setField(PortfolioPage::kPrecioVenta, QStringLiteral("1.200.000"));
    QVERIFY(f.page().run(PortfolioPage::kExportar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Exportacion Exitosa a Compras Directas") });

    Query row(f.db(),
        QStringLiteral("SELECT ID, IDREG, REGISTRO, CEDULAPRO, DETALLE, VALOR, MES1, VENTA, CANTIDAD, FECHA, N, "
                       "EXPORTAR, TIPO2, SUBCATEGORIA, FOTO, TIPO FROM COMDIRECTA WHERE ID <> 6"));
    row.exec();
    QVERIFY(row.next());
    // VALOR and MES1 take the purchase price 800000, VENTA the typed price, FECHA today, EXPORTAR
    // 'Y', TIPO2 the category and SUBCATEGORIA the subcategory.
    const QStringList expected { "7", "7", "25", "80123456", "Cadena 25", "800000", "800000", "1200000", "1",
        "2026-12-13", "1", "Y", "CADENAS", "ORO 18K" };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(toText(row.value(i)), expected.at(i));
    QCOMPARE(row.value(14).toByteArray(), QByteArray("\x89PNG-cadena", 11));
    // FOTO carries the row's picture while TIPO stays null.
    QVERIFY(row.value(15).isNull());

    // After the export, the portfolio row is gone, the list and the price panels are cleared, and
    // articlesMoved fires once. No BALANCE row is written.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = 25")), 0);
    QCOMPARE(f.listed(), QStringList { QStringLiteral("31") });
    QVERIFY(f.page().field(PortfolioPage::kIdreg).isEmpty());
    QVERIFY(f.page().field(PortfolioPage::kPrecioCompra).isEmpty());
    QVERIFY(f.page().field(PortfolioPage::kPrecioVenta).isEmpty());
    QCOMPARE(moved.size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
}

void TestPortfolioPage::exportRefusals_data()
{
    QTest::addColumn<QString>("venta");
    QTest::newRow("sale price 0") << "0";
    QTest::newRow("no sale price") << "";
}

// A zero or empty sale price is refused with a message and focus on kPrecioVenta. run still
// returns true, and neither table changes.
void TestPortfolioPage::exportRefusals()
{
    QFETCH(QString, venta);
    Fixture f;
    seed(f);
    f.choose(25);
    f.page().setField(PortfolioPage::kPrecioVenta, venta);
    QVERIFY(f.page().run(PortfolioPage::kExportar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Digite El Valor/Venta  Del Articulo") });
    QCOMPARE(f.ui.lastFocus(), PortfolioPage::kPrecioVenta);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 3);
}

void TestPortfolioPage::returnsARowToTheContracts_data()
{
    // gracia is the typed grace date, and numberTaken fills RETROVENTA numbers first. registro is
    // where the contract should land, and backAfterPass says whether kPasarVencidos sends it back.
    QTest::addColumn<QDate>("gracia");
    QTest::addColumn<bool>("numberTaken");
    QTest::addColumn<int>("registro");
    QTest::addColumn<bool>("backAfterPass");
    QTest::newRow("grace date a month ahead") << kToday.addMonths(1) << false << 31 << false;
    // Yesterday's grace date makes the returned contract overdue, so the pass moves it back into
    // the portfolio.
    QTest::newRow("grace date already past") << kToday.addDays(-1) << false << 31 << true;
    QTest::newRow("its number taken meanwhile") << kToday.addMonths(1) << true << 101 << false;
}

void TestPortfolioPage::returnsARowToTheContracts()
{
    QFETCH(QDate, gracia);
    QFETCH(bool, numberTaken);
    QFETCH(int, registro);
    QFETCH(bool, backAfterPass);
    Fixture f;
    seed(f);
    if (numberTaken) {
        // Numbers 31 and 100 are taken, so the returned row is expected to land on 101, one past
        // the highest.
        execSql(f.db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO, FECHAGRACIA) VALUES (31, 'n', '2027-05-01')"));
        execSql(f.db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO, FECHAGRACIA) VALUES (100, 'n', '2027-05-01')"));
    }
    QSignalSpy moved(&f.page(), &PortfolioPage::articlesMoved);
    f.choose(31);
    // The grace date is typed as dd/MM/yyyy and is expected to be stored as an ISO date.
    f.page().setField(PortfolioPage::kFechaGracia, gracia.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(f.page().run(PortfolioPage::kDevolver, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Exportacion Exitosa a Retroventa") });
    QCOMPARE(moved.size(), 1);

    const QVariantList values = contract(f.db(), registro);
    QCOMPARE(values.size(), 20);
    // FECHA repeats FECHAI. MES 7 and ANO 2026 match FECHAI 2026-07-20. TIPO receives the
    // subcategory and CATEGORIA the category.
    const QStringList expected { "81000000", "ANDRES PAEZ", "Cadena 31", "Cadena 31", "450000", "450000", "n", "45000",
        "630000", "2026-07-20", "2026-07-20", gracia.toString(Qt::ISODate), "7", "2026", "ORO 18K", "CADENAS" };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(toText(values.at(i)), expected.at(i));
    for (int i = 16; i < 20; ++i) // no picture; the terms of the old contract are not known here
        QVERIFY(values.at(i).isNull());
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = 31")), 0);
    QVERIFY(!f.listed().contains(QStringLiteral("31")));

    QVERIFY(f.page().run(PortfolioPage::kPasarVencidos, f.ui));
    // Either the contract stays put or it is moved whole back into CARTERA under the same number.
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = %1").arg(registro)),
        backAfterPass ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = %1").arg(registro)),
        backAfterPass ? 1 : 0);
}

void TestPortfolioPage::returnRefusals_data()
{
    QTest::addColumn<QString>("compra");
    QTest::addColumn<QString>("message");
    const QString choose = QStringLiteral("Selecione el articulo a exportar");
    // Choosing nothing and a zero purchase price both give the same "choose an article" message.
    // Only a negative price gets its own message.
    QTest::newRow("nothing chosen") << "" << choose;
    QTest::newRow("price 0") << "0" << choose;
    QTest::newRow("negative price")
        << "-5.000"
        << "El valor de \"Precio/Compra\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo.";
}

void TestPortfolioPage::returnRefusals()
{
    QFETCH(QString, compra);
    QFETCH(QString, message);
    Fixture f;
    seed(f);
    // An empty price stands for the case where no row is chosen.
    if (!compra.isEmpty()) {
        f.choose(31);
        f.page().setField(PortfolioPage::kPrecioCompra, compra);
    }
    QVERIFY(f.page().run(PortfolioPage::kDevolver, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 3);
}

void TestPortfolioPage::aFailedMoveLeavesBothTablesAsBefore_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fault");
    const QString rowStays
        = QStringLiteral("CREATE TRIGGER T_ROTO FOR CARTERA BEFORE DELETE AS BEGIN EXCEPTION E_ROTO; END");
    // Renaming a column the insert writes makes the first step of the move fail.
    QTest::newRow("export: inventory refuses")
        << PortfolioPage::kExportar << QStringLiteral("ALTER TABLE COMDIRECTA ALTER COLUMN MES1 TO MES1_ROTO");
    QTest::newRow("export: portfolio row refuses to go") << PortfolioPage::kExportar << rowStays;
    QTest::newRow("return: contracts refuse")
        << PortfolioPage::kDevolver << QStringLiteral("ALTER TABLE RETROVENTA ALTER COLUMN DES TO DES_ROTO");
    QTest::newRow("return: portfolio row refuses to go") << PortfolioPage::kDevolver << rowStays;
}

void TestPortfolioPage::aFailedMoveLeavesBothTablesAsBefore()
{
    QFETCH(QString, operation);
    QFETCH(QString, fault);
    Fixture f;
    seed(f);
    // The exception must exist before the trigger that raises it is created.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION E_ROTO 'paso roto'"));
    Query::execDirect(f.db(), fault);
    f.choose(25);
    // A valid sale price lets the export get past its own checks and reach the database.
    f.page().setField(PortfolioPage::kPrecioVenta, QStringLiteral("1200000"));
    // A failed move makes run return false and report exactly one error with no success message.
    // Both tables keep their counts.
    QVERIFY(!f.page().run(operation, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
    QCOMPARE(f.page().field(PortfolioPage::kIdreg), QStringLiteral("25")); // still chosen, to try again
}

void TestPortfolioPage::consultarListsAtOnceAndAsksForAPass()
{
    Fixture f;
    seed(f);
    QSignalSpy asked(&f.page(), &PortfolioPage::transferRequested);
    // Contract 60's grace date of 2026-12-01 is before kToday, so it is overdue.
    execSql(f.db(),
        QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, PAGO, FECHAI, FECHAGRACIA) "
                       "VALUES (60, '123456', 'ZOE', 'n', '2026-08-01', '2026-12-01')"));
    f.row({ 9, 70, QStringLiteral("123456"), QStringLiteral("ZOE"), QDate(2026, 9, 1) });
    f.page().setField(PortfolioPage::kBuscar, QStringLiteral("AN"));
    QVERIFY(f.page().run(PortfolioPage::kTecla, f.ui));
    QCOMPARE(f.listed().size(), 2);

    // kConsultar asks once for a pass and drops the AN filter at once. The overdue contract stays
    // in RETROVENTA until kPasarVencidos runs.
    QVERIFY(f.page().run(PortfolioPage::kConsultar, f.ui));
    QCOMPARE(asked.size(), 1);
    // The list is the page's own again at once; the overdue contract waits for the pass.
    QCOMPARE(f.listed(), (QStringList { QStringLiteral("70"), QStringLiteral("31"), QStringLiteral("25") }));
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 1);
    QVERIFY(f.page().run(PortfolioPage::kPasarVencidos, f.ui));
    // After the pass, 60 appears in the list between 70 and 31.
    QCOMPARE(f.listed(),
        (QStringList { QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("31"), QStringLiteral("25") }));
    QVERIFY(f.ui.events().isEmpty());

    // The inventory command produces exactly one report with this title.
    QVERIFY(f.page().run(PortfolioPage::kInventario, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    QCOMPARE(f.ui.reports().first()->title(), QStringLiteral("Inventario de Cartera"));
}

void TestPortfolioPage::editsCategoryAndSubcategoryInTheList()
{
    Fixture f;
    seed(f);
    // Row 31 has ID 2, which the count below uses to confirm that only the chosen row was edited.
    f.choose(31);
    f.page().setField(PortfolioPage::kFilaSubcategoria, QStringLiteral("ORO 24K"));
    // The list edits write TIPO and CATEGORIA of the selected row. The panels and the listed TIPO
    // follow.
    QVERIFY(f.page().run(PortfolioPage::kEditarSubcategoria, f.ui));
    f.page().setField(PortfolioPage::kFilaCategoria, QStringLiteral("ANILLOS"));
    QVERIFY(f.page().run(PortfolioPage::kEditarCategoria, f.ui));
    QCOMPARE(
        countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("TIPO = 'ORO 24K' AND CATEGORIA = 'ANILLOS'")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("ID = 2 AND TIPO = 'ORO 24K'")), 1);
    QCOMPARE(f.page().field(PortfolioPage::kSubcategoria), QStringLiteral("ORO 24K"));
    QCOMPARE(f.page().field(PortfolioPage::kCategoria), QStringLiteral("ANILLOS"));
    QCOMPARE(toText(f.page()
                        .list(PortfolioPage::kCartera)
                        .value(f.page().selectedRow(PortfolioPage::kCartera), QStringLiteral("TIPO"))),
        QStringLiteral("ORO 24K"));

    // Adding a row to the list is refused with a message.
    QVERIFY(f.page().run(PortfolioPage::kInsertarFila, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No puede ingresar  más .") });
}

// A contract number reused before the numbers were kept: two portfolio rows carry 25. Exporting or returning
// one of them moves that row alone; the other stays in the portfolio with its article.
void TestPortfolioPage::aMoveTakesOnlyTheChosenRowOfASharedNumber_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("export") << PortfolioPage::kExportar;
    QTest::newRow("return") << PortfolioPage::kDevolver;
}

void TestPortfolioPage::aMoveTakesOnlyTheChosenRowOfASharedNumber()
{
    QFETCH(QString, operation);
    Fixture f;
    // Two portfolio rows share IDREG 25, so choose() cannot tell them apart. The row with ID 4 is
    // selected directly instead.
    f.row({ 1, 25, QStringLiteral("80123456"), QStringLiteral("ANA GOMEZ"), QDate(2026, 7, 2) });
    f.row({ 4, 25, QStringLiteral("81000000"), QStringLiteral("ANDRES PAEZ"), QDate(2026, 7, 20), 450000 });
    f.core.menu().activate();
    const RowSet rows = f.page().list(PortfolioPage::kCartera);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.value(i, QStringLiteral("ID")).toInt() == 4)
            f.page().selectRow(PortfolioPage::kCartera, i);
    }
    QCOMPARE(f.page().field(PortfolioPage::kCliente), QStringLiteral("ANDRES PAEZ"));
    // The sale price and grace date are both set, so the same setup passes the checks of either
    // operation.
    f.page().setField(PortfolioPage::kPrecioVenta, QStringLiteral("600.000"));
    f.page().setField(PortfolioPage::kFechaGracia, QStringLiteral("13/01/2027"));
    QVERIFY(f.page().run(operation, f.ui));

    // Only the row with ID 1 stays. The moved row keeps IDREG 25 and its own identity and price
    // 450000 in the target table.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("ID = 1 AND CLIENTE = 'ANA GOMEZ'")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 1);
    if (operation == PortfolioPage::kExportar) {
        QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                     QStringLiteral("REGISTRO = 25 AND CEDULAPRO = '81000000' AND VALOR = 450000")),
            1);
        QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 1);
    } else {
        QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"),
                     QStringLiteral("REGISTRO = 25 AND CEDULA = '81000000' AND CAPITAL = 450000")),
            1);
        QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 1);
    }
    QCOMPARE(f.listed(), QStringList { QStringLiteral("25") });
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPortfolioPage)
#include "TestPortfolioPage.moc"
