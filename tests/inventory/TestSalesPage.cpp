/*
 * Qt Test cases that drive the inventory sales page against a real test database and check what
 * each action writes. A Fixture builds a TestDatabase for one fixed day and opens a Core on it. It
 * seeds one client and one category with a subcategory, signs a session in under a role, and fills
 * the client panel with that client's identification. Each test seeds articles into COMDIRECTA,
 * calls open(), then drives the page through setField, selectRow and run with a
 * ScriptedInteraction that supplies answers and records questions, messages, errors, focus and
 * reports. The tests then compare rows in VENTASDIRECTAS, COMDIRECTA, AUX and BALANCE, and the
 * text of rendered PDFs, with fixed expectations.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "reports/PdfExport.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

namespace {

// The day every test treats as today: it is handed to TestDatabase, whose clock Core is built on,
// and it is the default purchase date for seeded articles, so sale and reversal rows carry this
// date.
const QDate kToday(2026, 12, 13);

// Shared setup for every test; each test builds its own Fixture, so no database state carries over
// between tests.
struct Fixture
{
    // The role defaults to "Vendedor"; gridEditsAndTheRole passes "Admin" and "admin" to show the
    // role check is case-sensitive. The initializer order matches the member order: test must
    // exist before core reads its settings and clock.
    explicit Fixture(const QString& role = QStringLiteral("Vendedor"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // The database must be open before any seeding, because every seed helper writes through
        // core.database().
        core.openDatabase();
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        // Category 1 and its subcategory 'ORO 18K' are what leavingTheSubcategorySetsTheCategory
        // maps to 'ANILLOS', and the value gridEditsAndTheRole writes into SUBCATEGORIA.
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 18K')"));
        // The role is written straight into the session with no sign-in flow; isEditable and
        // kEditar answer from it.
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
        // Sales are recorded under this identification as CEDULA; refusalsWriteNothing overwrites
        // it to test a blank client.
        core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
    }

    Database& db() { return core.database(); }
    SalesPage& page() { return core.sales(); }

    // An article on sale, bought on `fecha`.
    void article(int id, const QString& detalle, int cantidad, int mes1, int venta, const QDate& fecha = kToday,
        const QString& barra = {})
    {
        // Packs the arguments in the order seedArticle expects: ID, description, stock, unit cost
        // (MES1), sale price (VENTA), purchase date and barcode.
        seedArticle(db(), { id, detalle, cantidad, mes1, venta, fecha, barra });
    }

    // Must be called after seeding so the first display lists the seeded rows; clearing ui
    // afterwards keeps anything recorded during the first display out of later assertions.
    void open()
    {
        core.menu().activate();
        core.menu().firstDisplay(ui);
        ui.clear();
    }

    // Finds the grid row of an article by its ID column, in the order the page lists them; returns
    // -1 when the article is not listed, for example after it was set aside or deleted.
    int rowOf(int id)
    {
        const RowSet rows = core.sales().list(SalesPage::kArticulos);
        for (int row = 0; row < rows.size(); ++row)
            if (rows.value(row, QStringLiteral("ID")).toInt() == id)
                return row;
        return -1;
    }

    // Double-click on the article's row.
    void choose(int id)
    {
        // Passes rowOf's result straight on, so an unlisted article selects row -1.
        page().selectRow(SalesPage::kArticulos, rowOf(id));
        // A failing QVERIFY here returns only from choose; the calling test goes on but is
        // reported as failed.
        QVERIFY(page().run(SalesPage::kSeleccionar, ui));
    }

    // Queues a yes before run so the confirmation question is answered; the result is run's own
    // return value.
    bool sell(int id, const QString& quantity)
    {
        choose(id);
        page().setField(SalesPage::kCantidad, quantity);
        ui.queueAnswer(true);
        return page().run(SalesPage::kVender, ui);
    }

    // Returns the first column of the first row, or a null QVariant when the query finds nothing,
    // which toInt turns into 0.
    QVariant column(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // IDs in the grid's current order, so comparisons against a list check the sort order too.
    QList<int> listedIds()
    {
        QList<int> ids;
        const RowSet rows = core.sales().list(SalesPage::kArticulos);
        for (int row = 0; row < rows.size(); ++row)
            ids << rows.value(row, QStringLiteral("ID")).toInt();
        return ids;
    }

    // Declared before core on purpose: members are built in declaration order, and core's
    // initializer uses test.
    TestDatabase test;
    Core core;
    // Records everything the page asks or shows; tests call clear() between steps so each
    // assertion sees only its own events.
    ScriptedInteraction ui;
};

// Each ledger row as "account side amount saldo reference code description".
QStringList ledger(Database& db)
{
    // Ordered by ID so the rows come out in the order the postings were inserted.
    Query query(db,
        QStringLiteral("SELECT NUMERO_CUENTA, DEBITO, CREDITO, SALDO, REFERENCIA, N, DESCR, CUENTA FROM BALANCE ORDER "
                       "BY ID"));
    query.exec();
    QStringList rows;
    while (query.next()) {
        // A row counts as a debit when DEBITO is not null, and then prints DEBITO; otherwise it
        // prints CREDITO. For example, a 20000 debit on account 1100 with saldo 20000 becomes
        // "1100 D20000 20000 ...".
        const bool debit = !query.value(1).isNull();
        rows << QStringLiteral("%1 %2%3 %4 ref%5 n%6 %7")
                    .arg(query.value(0).toInt())
                    .arg(debit ? QStringLiteral("D") : QStringLiteral("C"))
                    .arg(debit ? query.value(1).toInt() : query.value(2).toInt())
                    .arg(query.value(3).toInt())
                    .arg(query.value(4).toInt())
                    .arg(query.value(5).toInt())
                    .arg(query.value(6).toString());
    }
    return rows;
}

// Renders a report to report.pdf in the test directory, overwriting the previous one, and returns
// its text from the pdftotext tool. It returns an empty string if rendering fails; if the tool is
// missing, the output is empty and every contains() check fails.
QString pdfText(const ReportPtr& report, const QString& dir)
{
    const QString pdf = dir + QStringLiteral("/report.pdf");
    if (!renderToPdf(*report, pdf))
        return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    pdftotext.waitForFinished();
    // simplified() collapses the layout's runs of spaces and line breaks into single spaces, which
    // is why the expected lines use one space between columns.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

// QtTest runs these slots in declaration order; each name ending in _data supplies the rows for
// the slot that follows it.
class TestSalesPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sellingTwoOfFiveWritesTheSaleStockAndFourPostings();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void quantityChangedWithoutLeavingTheField();
    void lastUnitAndItsReversal_data();
    void lastUnitAndItsReversal();
    void reversalWithoutSales();
    void aFailureHalfWayLeavesNothingWritten_data();
    void aFailureHalfWayLeavesNothingWritten();
    void barcodeLookups();
    void searchByDescriptionRunsWithTheTextBeforeTheKey();
    void searchByNumber();
    void newestFirstMatchesAFullSortAcrossTheWindows();
    void costAdditionTouchesOnlyItsArticle();
    void gridEditsAndTheRole_data();
    void gridEditsAndTheRole();
    void leavingTheSubcategorySetsTheCategory();
    void sumsTheWholeStatement();
    void printsTheDaySalesTheInvoiceAndTheStock();
    void amountsMustMakeSense_data();
    void amountsMustMakeSense();
};

// Worked sale: 2 units at 10000 give TOTAL 20000. CAP keeps the unit cost 6000, and CAPITAL is
// 20000 − 2 × 6000 = 8000. Stock goes from 5 to 3, and VALOR becomes 3 × 6000 = 18000.
void TestSalesPage::sellingTwoOfFiveWritesTheSaleStockAndFourPostings()
{
    Fixture f;
    f.article(7, QStringLiteral("Anillo 18k"), 5, 6000, 10000);
    f.open();
    // The next invoice number shown before any sale has been made.
    QCOMPARE(f.page().field(SalesPage::kSiguiente), QStringLiteral("1"));
    f.choose(7);
    // The total is shown with dot thousands separators while the cost is shown unformatted.
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("10.000"));
    QCOMPARE(f.page().field(SalesPage::kCosto), QStringLiteral("6000"));
    f.page().setField(SalesPage::kCantidad, QStringLiteral("2"));
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(SalesPage::kVender, f.ui));

    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?") });
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Venta Realizada") });
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTASDIRECTAS"),
                 QStringLiteral("IDREG = 1 AND REF = 7 AND DES = 'Anillo 18k' AND CANTIDAD = 2 AND VENTA = 10000 AND "
                                "TOTAL = 20000 AND CAP = 6000 AND CAPITAL = 8000 AND FECHA = '2026-12-13' AND MES = 12 "
                                "AND ANO = 2026 AND CEDULA = '0012345678' AND ESTADO IS NULL")),
        1);
    // Stock after selling 2 of 5.
    QCOMPARE(f.column(QStringLiteral("SELECT CANTIDAD FROM COMDIRECTA WHERE ID = 7")).toInt(), 3);
    QCOMPARE(f.column(QStringLiteral("SELECT VALOR FROM COMDIRECTA WHERE ID = 7")).toInt(), 18000);
    // AUX holds the last invoice number used; it goes from nothing to 1, which is why kSiguiente
    // shows 2 afterwards.
    QCOMPARE(f.column(QStringLiteral("SELECT REG FROM AUX")).toInt(), 1);
    // The cost rows carry the unit cost once, whatever the quantity.
    QCOMPARE(ledger(f.db()),
        QStringList({ QStringLiteral("1100 D20000 20000 ref7 n3 Ingreso por venta directa en efectivo"),
            QStringLiteral("4100 C20000 -20000 ref7 n3 Registro de venta directa"),
            QStringLiteral("5100 D6000 6000 ref7 n3 Costo del artículo vendido"),
            QStringLiteral("1400 C6000 -6000 ref7 n3 Salida de inventario por venta") }));
    // All four postings carry the article description as REF and today's date.
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM BALANCE WHERE REF = 'Anillo 18k' AND FECHA = '2026-12-13'"))
                 .toInt(),
        4);

    // After a sale, the form drops the chosen article and shows the next invoice number.
    QCOMPARE(f.page().field(SalesPage::kRegistro), SalesPage::kSinRegistro);
    QVERIFY(f.page().field(SalesPage::kArticulo).isEmpty());
    QVERIFY(f.page().field(SalesPage::kTotal).isEmpty());
    QCOMPARE(f.page().field(SalesPage::kSiguiente), QStringLiteral("2"));
    // The grid is refreshed with the new stock without reopening the page.
    QCOMPARE(f.page().list(SalesPage::kArticulos).value(f.rowOf(7), QStringLiteral("CANTIDAD")).toInt(), 3);
}

// Each row describes one refused sale: the client identification, the answer to the confirmation
// question, the quantity and price typed, whether an article was chosen, how many questions should
// be asked, the one message expected and the field that should get focus.
void TestSalesPage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The stock is 2 in every case.
    QTest::newRow("empty client, before the question")
        << "  " << true << "1"
        << "10.000" << true << 0 << "Este campo no puede estar vacío cliente." << ClientPanel::kIdentificacion;
    QTest::newRow("answered no") << "0012345678" << false << "1"
                                 << "10.000" << true << 1 << QString() << QString();
    QTest::newRow("quantity not a number") << "0012345678" << true << "dos"
                                           << "10.000" << true << 1 << "Cantidad no válida" << SalesPage::kCantidad;
    QTest::newRow("price not a number") << "0012345678" << true << "1"
                                        << "diez" << true << 1 << "Precio no válido" << SalesPage::kPrecio;
    QTest::newRow("nothing chosen") << "0012345678" << true << "1"
                                    << "10.000" << false << 1 << "No esta Registrado" << QString();
    QTest::newRow("three asked, two in stock")
        << "0012345678" << true << "3"
        << "10.000" << true << 1 << "No hay suficiente stock para el artículo \"Cadena\". Disponible: 2, solicitado: 3."
        << QString();
}

// Whatever the reason for refusing, run still returns true, and no sale, posting, AUX row or stock
// change may appear.
void TestSalesPage::refusalsWriteNothing()
{
    QFETCH(QString, cedula);
    QFETCH(bool, answer);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, chosen);
    QFETCH(int, questions);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.article(3, QStringLiteral("Cadena"), 2, 6000, 10000);
    f.open();
    // Overrides the identification the Fixture set, so the blank-client row can be tested.
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, cedula);
    if (chosen)
        f.choose(3);
    f.page().setField(SalesPage::kCantidad, quantity);
    f.page().setField(SalesPage::kPrecio, price);
    f.ui.queueAnswer(answer);
    // run reports success even though the page refused the sale; the refusal shows only through
    // the recorded events and the unchanged tables.
    QVERIFY(f.page().run(SalesPage::kVender, f.ui));

    QCOMPARE(f.ui.questions().size(), questions);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    // An empty expected focus means no field should have been focused.
    QCOMPARE(f.ui.lastFocus(), focus);
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTASDIRECTAS")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX")), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT CANTIDAD FROM COMDIRECTA WHERE ID = 3")).toInt(), 2);
}

// The sale reads the quantity field directly instead of the shown total: 3 × 45000 = 135000, with
// CAPITAL 135000 − 3 × 30000 = 45000.
void TestSalesPage::quantityChangedWithoutLeavingTheField()
{
    Fixture f;
    f.article(4, QStringLiteral("Reloj"), 5, 30000, 45000);
    f.open();
    f.choose(4);
    // The total field still shows one unit: the sale takes the quantity and the price as they are.
    f.page().setField(SalesPage::kCantidad, QStringLiteral("3"));
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("45.000"));
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(SalesPage::kVender, f.ui));
    QCOMPARE(f.column(QStringLiteral("SELECT TOTAL FROM VENTASDIRECTAS")).toInt(), 135000);
    QCOMPARE(f.column(QStringLiteral("SELECT CAPITAL FROM VENTASDIRECTAS")).toInt(), 135000 - 90000);

    // Leaving the quantity field works the total out and moves on to it.
    f.choose(4);
    f.page().setField(SalesPage::kCantidad, QStringLiteral("2"));
    // kSalirCantidad recomputes the total as 2 × 45000 = 90000 and moves focus to the total field.
    QVERIFY(f.page().run(SalesPage::kSalirCantidad, f.ui));
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("90.000"));
    QCOMPARE(f.ui.lastFocus(), SalesPage::kTotal);
    f.page().setField(SalesPage::kCantidad, QStringLiteral("x"));
    // With a quantity that is not a number, leaving the price field sets the total to "0" instead
    // of raising an error.
    QVERIFY(f.page().run(SalesPage::kSalirPrecio, f.ui));
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("0"));
}

// Selling the last unit behaves differently depending on whether the article was bought today.
void TestSalesPage::lastUnitAndItsReversal_data()
{
    QTest::addColumn<QDate>("bought");
    QTest::newRow("bought today: kept, set aside") << kToday;
    QTest::newRow("bought earlier: deleted") << kToday.addDays(-40);
}

// Two articles are seeded so the grid is never empty. After article 9 sells out, the grid shows
// only article 10 in either case.
void TestSalesPage::lastUnitAndItsReversal()
{
    QFETCH(QDate, bought);
    const bool today = bought == kToday;
    Fixture f;
    f.article(9, QStringLiteral("Pulsera"), 1, 50000, 80000, bought);
    f.article(10, QStringLiteral("Otra"), 4, 1000, 2000, bought);
    f.open();
    QVERIFY(f.sell(9, QStringLiteral("1")));
    // Bought today: the row stays with stock 0 and is set aside through SEPARE. Bought earlier:
    // the row is deleted.
    QCOMPARE(
        countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9 AND CANTIDAD = 0 AND SEPARE = '1'")),
        today ? 1 : 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9")), today ? 1 : 0);
    QCOMPARE(f.listedIds(), QList<int> { 10 });

    f.ui.clear();
    // A reversal asks no question and acts on the latest sale.
    QVERIFY(f.page().run(SalesPage::kRevertir, f.ui));
    QCOMPARE(f.ui.questions(), QStringList());
    QCOMPARE(f.ui.messages(),
        today ? QStringList({ QStringLiteral("paso actualizar cantidad"),
            QStringLiteral("Reversión de venta realizada correctamente.") })
              : QStringList { QStringLiteral("Reversión de venta realizada correctamente.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTASDIRECTAS")), 0);
    // The reversal removes the sale but writes no counter postings, so the sale's 4 ledger rows
    // remain.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 4); // the sale's postings stay
    if (today) {
        // The unit is back, but the row stays out of the list.
        QCOMPARE(
            countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9 AND CANTIDAD = 1 AND SEPARE = '1'")),
            1);
        // SEPARE is still '1', so the restored unit stays out of the list.
        QCOMPARE(f.listedIds(), QList<int> { 10 });
    } else {
        // Back under a new number, with the old one as its IDREG.
        QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                     QStringLiteral("ID = 11 AND IDREG = 9 AND TIPO = 'VENTA' AND DETALLE = 'Pulsera' AND CANTIDAD = 1 "
                                    "AND MES1 = 50000 AND VENTA = 80000 AND VALOR = 0 AND CEDULAPRO = '0012345678' AND "
                                    "FECHA = '2026-12-13'")),
            1);
        QVERIFY(f.listedIds().contains(11));
    }
}

// With VENTASDIRECTAS empty, a reversal only reports that there is nothing to revert.
void TestSalesPage::reversalWithoutSales()
{
    Fixture f;
    f.open();
    QVERIFY(f.page().run(SalesPage::kRevertir, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No hay registros en VENTASDIRECTAS.") });
}

// Each row makes one write fail after earlier writes in the same operation have already succeeded.
void TestSalesPage::aFailureHalfWayLeavesNothingWritten_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("sale: the postings fail after the stock and the sale") << SalesPage::kVender;
    QTest::newRow("cost addition: the postings fail after the article") << SalesPage::kActualizar;
    QTest::newRow("reversal: the sale's delete fails after the stock") << SalesPage::kRevertir;
}

// The failure is forced through the schema. For a reversal, a sale is made first and then a
// trigger raises a database exception on any delete from VENTASDIRECTAS. For a sale or a cost
// addition, renaming BALANCE.DESCR makes the posting insert fail.
void TestSalesPage::aFailureHalfWayLeavesNothingWritten()
{
    QFETCH(QString, operation);
    Fixture f;
    f.article(5, QStringLiteral("Cadena"), 3, 6000, 10000);
    f.open();
    if (operation == SalesPage::kRevertir) {
        QVERIFY(f.sell(5, QStringLiteral("1")));
        Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
        Query::execDirect(f.db(),
            QStringLiteral("CREATE TRIGGER PRUEBA_NO_BORRAR FOR VENTASDIRECTAS BEFORE DELETE AS BEGIN EXCEPTION "
                           "PRUEBA_FALLA; END"));
    } else {
        execSql(f.db(), QStringLiteral("ALTER TABLE BALANCE ALTER COLUMN DESCR TO DESCR_ROTO"));
    }
    // 0 for the sale and cost-addition cases, 1 for the reversal case, which sold one unit first.
    const int ventas = countRows(f.db(), QStringLiteral("VENTASDIRECTAS"));
    f.choose(5);
    // Fills the addition amount so the cost-addition case gets past its "must enter the addition"
    // check and reaches the writes.
    f.page().setField(SalesPage::kValorAdicion, QStringLiteral("1.000"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    // run returns false only for a database failure like this one, and reports exactly one error.
    QVERIFY(!f.page().run(operation, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTASDIRECTAS")), ventas);
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("REG IS NOT NULL")), ventas);
    // Stock stays at 3 − ventas, MES1 stays 6000 and ADICION stays null, so the stock change, the
    // sale row and the cost change were all rolled back with the failed step.
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 5 AND MES1 = 6000 AND ADICION IS NULL AND CANTIDAD = %1").arg(3 - ventas)),
        1);
}

// Barcode 7705555 is shared by a sold-out article (3) and one in stock (4); 7709999 belongs only
// to a sold-out article.
void TestSalesPage::barcodeLookups()
{
    Fixture f;
    f.article(1, QStringLiteral("Televisor"), 2, 300000, 450000, kToday, QStringLiteral("7701234"));
    f.article(2, QStringLiteral("Agotado hoy"), 0, 1000, 2000, kToday, QStringLiteral("7709999"));
    f.article(3, QStringLiteral("Nevera vieja"), 0, 1000, 2000, kToday, QStringLiteral("7705555"));
    f.article(4, QStringLiteral("Nevera"), 1, 900000, 1200000, kToday, QStringLiteral("7705555"));
    f.open();

    // Enter looks the code up and empties the field; a pause looks it up and leaves it.
    f.page().setField(SalesPage::kCodigoBarra, QStringLiteral("7701234"));
    QVERIFY(f.page().run(SalesPage::kBarraEnter, f.ui));
    QCOMPARE(f.page().field(SalesPage::kCodigoBarra), QString());
    QCOMPARE(f.page().field(SalesPage::kRegistro), QStringLiteral("1"));
    QCOMPARE(f.page().field(SalesPage::kArticulo), QStringLiteral("Televisor"));
    QCOMPARE(f.page().field(SalesPage::kPrecio), QStringLiteral("450.000"));
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("450.000"));
    // As after a double-click, the cost is shown unformatted while price and total use thousands
    // dots.
    QCOMPARE(f.page().field(SalesPage::kCosto), QStringLiteral("300000"));

    // Two articles under one code: the one in stock answers.
    f.page().setField(SalesPage::kCodigoBarra, QStringLiteral("7705555"));
    QVERIFY(f.page().run(SalesPage::kBarraPausa, f.ui));
    QCOMPARE(f.page().field(SalesPage::kCodigoBarra), QStringLiteral("7705555"));
    QCOMPARE(f.page().field(SalesPage::kRegistro), QStringLiteral("4"));

    // Sold out: an error, and the article on show stays.
    f.page().setField(SalesPage::kCodigoBarra, QStringLiteral("7709999"));
    QVERIFY(f.page().run(SalesPage::kBarraEnter, f.ui));
    QCOMPARE(f.ui.errors(), QStringList { QStringLiteral("El artículo no tiene suficiente stock disponible.") });
    // The sold-out lookup leaves article 4, found by the previous lookup, on show.
    QCOMPARE(f.page().field(SalesPage::kRegistro), QStringLiteral("4"));

    // Unknown: the message with the code, and the article fields start over.
    f.page().setField(SalesPage::kCantidad, QStringLiteral("3"));
    f.page().setField(SalesPage::kCodigoBarra, QStringLiteral("000111"));
    QVERIFY(f.page().run(SalesPage::kBarraPausa, f.ui));
    QCOMPARE(
        f.ui.messages(), QStringList { QStringLiteral("Artículo no encontrado para el código de barras: 000111") });
    QCOMPARE(f.page().field(SalesPage::kCodigoBarra), QString());
    QCOMPARE(f.page().field(SalesPage::kRegistro), SalesPage::kSinRegistro);
    QCOMPARE(f.page().field(SalesPage::kArticulo), QString());
    QCOMPARE(f.page().field(SalesPage::kCantidad), QStringLiteral("1"));
    QCOMPARE(f.page().field(SalesPage::kPrecio), QStringLiteral("0"));
    QCOMPARE(f.page().field(SalesPage::kTotal), QStringLiteral("0"));

    // An empty pause looks nothing up.
    f.ui.clear();
    QVERIFY(f.page().run(SalesPage::kBarraPausa, f.ui));
    // Nothing is recorded at all, not even a message.
    QCOMPARE(f.ui.events().size(), 0);
}

// Article 5 has no stock and is set aside, so the first display lists 5 of the 6 articles.
void TestSalesPage::searchByDescriptionRunsWithTheTextBeforeTheKey()
{
    Fixture f;
    f.article(1, QStringLiteral("ANILLO"), 1, 1, 1);
    f.article(2, QStringLiteral("Aguja"), 1, 1, 1);
    f.article(3, QStringLiteral("aro"), 1, 1, 1);
    f.article(4, QStringLiteral("BOLSO"), 1, 1, 1);
    f.article(5, QStringLiteral("AGOTADO"), 0, 1, 1);
    f.article(6, QStringLiteral("100% ORO"), 1, 1, 1);
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SEPARE = '1' WHERE ID = 5"));
    f.open();
    QCOMPARE(f.listedIds().size(), 5);

    // "a": the field is still empty, so every row shows, the one set aside today too.
    QVERIFY(f.page().run(SalesPage::kTeclaDetalle, f.ui));
    QCOMPARE(f.listedIds(), QList<int>({ 1, 2, 3, 4, 5, 6 }));
    // "n": the field holds "A"; capitals only, and the row set aside is found by its description.
    f.page().setField(SalesPage::kBuscarDetalle, QStringLiteral("A"));
    // The match is case-sensitive: "aro" is left out while ANILLO, Aguja and AGOTADO are listed.
    // The result is sorted before the comparison because the list order is not under test here.
    QVERIFY(f.page().run(SalesPage::kTeclaDetalle, f.ui));
    QList<int> ids = f.listedIds();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, QList<int>({ 1, 2, 5 }));

    // A typed "%" or "_" is itself, not a wildcard.
    for (const QString& text : { QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("1_0") }) {
        f.page().setField(SalesPage::kBuscarDetalle, text);
        QVERIFY(f.page().run(SalesPage::kTeclaDetalle, f.ui));
        QCOMPARE(f.listedIds(), QList<int>());
    }
    f.page().setField(SalesPage::kBuscarDetalle, QStringLiteral("100%"));
    QVERIFY(f.page().run(SalesPage::kTeclaDetalle, f.ui));
    QCOMPARE(f.listedIds(), QList<int> { 6 });
    QCOMPARE(f.ui.messages(), QStringList());

    // The search stays until the next one: activating the window re-runs it.
    f.core.menu().activate();
    QCOMPARE(f.listedIds(), QList<int> { 6 });
}

void TestSalesPage::searchByNumber()
{
    Fixture f;
    f.article(12, QStringLiteral("Bicicleta"), 1, 1, 1);
    f.article(13, QStringLiteral("Casco"), 1, 1, 1);
    f.open();
    QVERIFY(f.page().run(SalesPage::kBuscarPorId, f.ui));
    // An empty ID field only produces a message.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe ingresar un IDREG") });
    f.ui.clear();
    // The surrounding spaces are trimmed before the lookup, and the article found fills the
    // description field.
    f.page().setField(SalesPage::kBuscarId, QStringLiteral(" 13 "));
    QVERIFY(f.page().run(SalesPage::kBuscarPorId, f.ui));
    QCOMPARE(f.listedIds(), QList<int> { 13 });
    QCOMPARE(f.page().field(SalesPage::kDetalleCompra), QStringLiteral("Casco"));
    // Not a number: the search is for ID 0.
    f.page().setField(SalesPage::kBuscarId, QStringLiteral("13 OR 1=1"));
    QVERIFY(f.page().run(SalesPage::kBuscarPorId, f.ui));
    QCOMPARE(f.listedIds(), QList<int>());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No se encontró el registro") });
}

// The grid loads 100 rows per batch; the test checks that each batch equals the next slice of one
// full ordering.
void TestSalesPage::newestFirstMatchesAFullSortAcrossTheWindows()
{
    Fixture f;
    // Dates from this week back to twelve years ago, some without a date, many sharing one: the grid's first
    // batches must be exactly those of a full sort, whichever window they come from.
    Transaction tx(f.db());
    Query insert(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, DETALLE, CANTIDAD, FECHA) VALUES (:id, 'ARTICULO', 1, :fecha)"));
    // Every 37th ID (37, 74, …, 259: 7 rows) gets no date; the rest are dated today minus gaps[(id
    // * 7) % 10] days. For example, id 1 gives index 7, which is 900 days back, and id 3 gives
    // index 1, which is 1 day back.
    const int gaps[] = { 0, 1, 3, 20, 45, 200, 400, 900, 2000, 4000 };
    for (int id = 1; id <= 260; ++id) {
        const QVariant fecha
            = id % 37 == 0 ? QVariant(QMetaType::fromType<QDate>()) : QVariant(kToday.addDays(-gaps[(id * 7) % 10]));
        insert.bind(QStringLiteral("id"), id).bind(QStringLiteral("fecha"), fecha).exec();
    }
    tx.commit();
    QList<int> expected;
    {
        // The reference ordering: newest date first, undated rows last, ties broken by the higher
        // ID, and set-aside rows excluded.
        Query all(f.db(),
            QStringLiteral("SELECT ID FROM COMDIRECTA WHERE SEPARE IS NULL ORDER BY FECHA DESC NULLS LAST, ID DESC"));
        all.exec();
        while (all.next())
            expected << all.value(0).toInt();
    }
    f.open();
    // Batches of 100, 200, then all 260 rows, after which no more can be loaded.
    QCOMPARE(f.listedIds(), expected.mid(0, 100));
    QVERIFY(f.page().canLoadMore());
    f.page().loadMore();
    QCOMPARE(f.listedIds(), expected.mid(0, 200));
    f.page().loadMore();
    QCOMPARE(f.listedIds(), expected);
    QVERIFY(!f.page().canLoadMore());
    // A refresh keeps as many rows as the grid had loaded.
    f.core.menu().activate();
    QCOMPARE(f.listedIds().size(), 260);
}

// Each row sets one amount field to a bad value; the expected message names the field and ends
// with the same "correct it and try again" suffix.
void TestSalesPage::amountsMustMakeSense_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString tryAgain = QStringLiteral(" Corríjalo y vuelva a intentarlo.");
    QTest::newRow("sale at a negative price")
        << SalesPage::kVender << SalesPage::kPrecio << "-10.000"
        << QStringLiteral("El valor de \"Precio/venta\" no puede ser negativo.") + tryAgain;
    QTest::newRow("negative cost addition")
        << SalesPage::kActualizar << SalesPage::kValorAdicion << "-1.000"
        << QStringLiteral("El valor de \"Valor/Adicion\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("negative new sale price")
        << SalesPage::kActualizar << SalesPage::kValorALaVenta << "-12.000"
        << QStringLiteral("El valor de \"Valor/A la Venta\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("cost addition beyond 32 bits")
        << SalesPage::kActualizar << SalesPage::kValorAdicion << "99.999.999.999"
        << QStringLiteral("El valor de \"Valor/Adicion\" es demasiado grande: el máximo es 999.999.999.") + tryAgain;
    QTest::newRow("cost addition past the largest amount")
        << SalesPage::kActualizar << SalesPage::kValorAdicion << "1.000.000.000"
        << QStringLiteral("El valor de \"Valor/Adicion\" es demasiado grande: el máximo es 999.999.999.") + tryAgain;
}

// A sale needs a chosen article. A cost update needs only a selected row plus a valid addition, so
// the field under test is the only bad input.
void TestSalesPage::amountsMustMakeSense()
{
    QFETCH(QString, operation);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fixture f;
    f.article(1, QStringLiteral("Portatil"), 3, 6000, 10000);
    f.open();
    if (operation == SalesPage::kVender) {
        f.choose(1);
    } else {
        f.page().selectRow(SalesPage::kArticulos, f.rowOf(1));
        f.page().setField(SalesPage::kValorAdicion, QStringLiteral("1.000"));
    }
    f.page().setField(field, value);
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(operation, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // Focus goes to the field that holds the bad value, and nothing is written: no sale, no
    // postings, and the article's stock, cost, price and ADICION are unchanged.
    QCOMPARE(f.ui.lastFocus(), field);
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTASDIRECTAS")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 1 AND CANTIDAD = 3 AND MES1 = 6000 AND VENTA = 10000 AND ADICION IS NULL")),
        1);
}

// Article 2's VALOR is set to 999 by hand, and row 3 has VALOR 5000 but no MES1; both must stay as
// they are when article 1's cost changes.
void TestSalesPage::costAdditionTouchesOnlyItsArticle()
{
    Fixture f;
    f.article(1, QStringLiteral("Portatil"), 3, 6000, 10000);
    f.article(2, QStringLiteral("Tablet"), 2, 5000, 9000);
    // A row without a unit cost whose value was set by hand: an addition elsewhere must not zero it.
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, VALOR, FECHA) VALUES (3, 3, 'Exportado', "
                       "1, 5000, '2026-12-13')"));
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET VALOR = 999 WHERE ID = 2"));
    f.open();
    // Selecting a row alone fills the IDREG and current-cost fields, with the cost shown as
    // "6.000".
    f.page().selectRow(SalesPage::kArticulos, f.rowOf(1));
    QCOMPARE(f.page().field(SalesPage::kIdReg), QStringLiteral("1"));
    QCOMPARE(f.page().field(SalesPage::kValorCapital), QStringLiteral("6.000"));

    // With no addition typed, the update stops with a message, moves focus to the addition field
    // and writes no postings.
    QVERIFY(f.page().run(SalesPage::kActualizar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe digitar el valor de la Adicion ") });
    QCOMPARE(f.ui.lastFocus(), SalesPage::kValorAdicion);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);

    f.ui.clear();
    f.page().setField(SalesPage::kValorAdicion, QStringLiteral("1.000"));
    f.page().setField(SalesPage::kValorALaVenta, QStringLiteral("12.000"));
    QVERIFY(f.page().run(SalesPage::kActualizar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Actualizacion Realizada") });
    // Worked update: MES1 6000 + 1000 = 7000, VALOR 3 × 7000 = 21000, ADICION records the 1000
    // added, FECHAA is today and VENTA takes the new price 12000.
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 1 AND MES1 = 7000 AND VALOR = 21000 AND ADICION = 1000 AND FECHAA = "
                                "'2026-12-13' AND VENTA = 12000")),
        1);
    QCOMPARE(f.column(QStringLiteral("SELECT VALOR FROM COMDIRECTA WHERE ID = 2")).toInt(), 999);
    QCOMPARE(f.column(QStringLiteral("SELECT VALOR FROM COMDIRECTA WHERE ID = 3")).toInt(), 5000);
    // The addition is posted once as a credit to 1100 and a debit to 1400, both for 1000.
    QCOMPARE(ledger(f.db()),
        QStringList({ QStringLiteral("1100 C1000 -1000 ref1 n2 Adicion por compra de artículo"),
            QStringLiteral("1400 D1000 1000 ref1 n2 Adiccion Compra de artículo para venta") }));
    // After the update, the amount fields reset to "0" and the capital field shows the new unit
    // cost.
    QCOMPARE(f.page().field(SalesPage::kValorAdicion), QStringLiteral("0"));
    QCOMPARE(f.page().field(SalesPage::kValorALaVenta), QStringLiteral("0"));
    QCOMPARE(f.page().field(SalesPage::kValorCapital), QStringLiteral("7.000"));
    // The purchase list shows the new cost too.
    const RowSet compras = f.core.purchases().list(PurchasesPage::kCompras);
    // The purchases page reads the same COMDIRECTA rows, so article 1's new MES1 shows there too.
    for (int row = 0; row < compras.size(); ++row)
        if (compras.value(row, QStringLiteral("ID")).toInt() == 1)
            QCOMPARE(compras.value(row, QStringLiteral("MES1")).toInt(), 7000);
}

// Each row gives a role, a grid column and a value, whether the edit should be written, and a
// condition the article row must meet afterwards.
void TestSalesPage::gridEditsAndTheRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("check");
    QTest::newRow("subcategory by anyone") << "Vendedor"
                                           << "SUBCATEGORIA"
                                           << "ORO 18K" << true << "SUBCATEGORIA = 'ORO 18K'";
    QTest::newRow("quantity refused to a seller") << "Vendedor"
                                                  << "CANTIDAD"
                                                  << "9" << false << "CANTIDAD = 2";
    QTest::newRow("category refused to a seller") << "Vendedor"
                                                  << "TIPO2"
                                                  << "RELOJES" << false << "TIPO2 IS NULL";
    // "Admin" with a capital letter gets the seller's rights; only "admin" may edit cost, quantity
    // and category.
    QTest::newRow("cost refused to 'Admin'") << "Admin"
                                             << "MES1"
                                             << "1" << false << "MES1 = 6000";
    // Editing the quantity recomputes VALOR as 9 × 6000 = 54000, and editing the cost gives 2 ×
    // 7000 = 14000.
    QTest::newRow("quantity by the administrator, value follows") << "admin"
                                                                  << "CANTIDAD"
                                                                  << "9" << true << "CANTIDAD = 9 AND VALOR = 54000";
    QTest::newRow("cost by the administrator") << "admin"
                                               << "MES1"
                                               << "7.000" << true << "MES1 = 7000 AND VALOR = 14000";
    QTest::newRow("category by the administrator") << "admin"
                                                   << "TIPO2"
                                                   << "RELOJES" << true << "TIPO2 = 'RELOJES'";
}

// isEditable and kEditar must agree: a refused edit makes run return false with one error and
// leaves the row as it was.
void TestSalesPage::gridEditsAndTheRole()
{
    QFETCH(QString, role);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, written);
    QFETCH(QString, check);
    Fixture f(role);
    f.article(8, QStringLiteral("Anillo"), 2, 6000, 10000);
    f.open();
    QCOMPARE(f.page().isEditable(column), written);
    // VENTA cannot be edited under any role.
    QVERIFY(!f.page().isEditable(QStringLiteral("VENTA")));
    f.page().selectRow(SalesPage::kArticulos, f.rowOf(8));
    f.page().setField(SalesPage::kEditarColumna, column);
    f.page().setField(SalesPage::kEditarValor, value);
    QCOMPARE(f.page().run(SalesPage::kEditar, f.ui), written);
    QCOMPARE(f.ui.errors().size(), written ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 8 AND ") + check), 1);
    // Dots are removed on both sides because the grid may show 7000 where "7.000" was typed.
    if (written)
        QCOMPARE(toText(f.page().list(SalesPage::kArticulos).value(f.rowOf(8), column)).remove(QLatin1Char('.')),
            QString(value).remove(QLatin1Char('.')));
    // Trying to edit VENTA gives an information message instead of an error, and run returns true.
    f.page().setField(SalesPage::kEditarColumna, QStringLiteral("VENTA"));
    f.ui.clear();
    QVERIFY(f.page().run(SalesPage::kEditar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("La columna VENTA no se puede editar.") });
}

// Article 8 has a subcategory that belongs to a category; article 9 has one that does not, and
// already has a TIPO2.
void TestSalesPage::leavingTheSubcategorySetsTheCategory()
{
    Fixture f;
    f.article(8, QStringLiteral("Anillo"), 2, 6000, 10000);
    f.article(9, QStringLiteral("Sin dueño"), 2, 6000, 10000);
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SUBCATEGORIA = 'ORO 18K' WHERE ID = 8"));
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SUBCATEGORIA = 'NINGUNA', TIPO2 = 'X' WHERE ID = 9"));
    f.open();
    // The subcategory list holds only the one seeded subcategory.
    QCOMPARE(f.page().list(SalesPage::kSubcategorias).size(), 1);
    for (int id : { 8, 9 }) {
        f.page().selectRow(SalesPage::kArticulos, f.rowOf(id));
        // Leaving the subcategory field shows a message each time, whether or not a category was
        // found.
        QVERIFY(f.page().run(SalesPage::kSalirSubcategoria, f.ui));
    }
    QCOMPARE(f.ui.messages(), QStringList(2, QStringLiteral("Salí de SUBCATEGORIA")));
    // A known subcategory sets TIPO2 to its category's name; an unknown one leaves TIPO2 as it
    // was. The grid shows the new value without reopening the page.
    QCOMPARE(
        f.column(QStringLiteral("SELECT TIPO2 FROM COMDIRECTA WHERE ID = 8")).toString(), QStringLiteral("ANILLOS"));
    QCOMPARE(f.column(QStringLiteral("SELECT TIPO2 FROM COMDIRECTA WHERE ID = 9")).toString(), QStringLiteral("X"));
    QCOMPARE(toText(f.page().list(SalesPage::kArticulos).value(f.rowOf(8), QStringLiteral("TIPO2"))),
        QStringLiteral("ANILLOS"));
}

void TestSalesPage::sumsTheWholeStatement()
{
    Fixture f;
    // Before open() the page has no active data, so the sum reports that instead of a total.
    QVERIFY(f.page().run(SalesPage::kSumar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Error: El DataSet no está activo.") });
    // More rows than one batch: the sum is over the statement, not over what the grid has loaded.
    Transaction tx(f.db());
    Query insert(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, DETALLE, CANTIDAD, VALOR, FECHA) VALUES (:id, 'A', 1, 1500, :f)"));
    for (int id = 1; id <= 150; ++id)
        insert.bind(QStringLiteral("id"), id).bind(QStringLiteral("f"), kToday).exec();
    tx.commit();
    // Rows 1 (no VALOR) and 2 (set aside) add nothing, so the sum is 148 × 1500 = 222000. The grid
    // has loaded only 100 rows, which could give at most 150000.
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET VALOR = NULL WHERE ID = 1"));
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SEPARE = '1' WHERE ID = 2"));
    f.open();
    QVERIFY(f.page().run(SalesPage::kSumar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("La suma Total de Compras Directas $ 222.000,00") });
}

// One sale of 2 units is made, and article 2's VALOR is set to 1 so the stock report has to
// restore it.
void TestSalesPage::printsTheDaySalesTheInvoiceAndTheStock()
{
    Fixture f;
    f.article(1, QStringLiteral("Anillo de oro"), 5, 6000, 10000);
    f.article(2, QStringLiteral("Reloj antiguo"), 1, 40000, 70000, kToday.addDays(-3));
    f.open();
    QVERIFY(f.sell(1, QStringLiteral("2")));
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET VALOR = 1 WHERE ID = 2"));

    QVERIFY(f.page().run(SalesPage::kFactura, f.ui));
    const QString invoice = pdfText(f.ui.reports().last(), f.test.dir());
    // The invoice line shows quantity, description, unit price and line total: 2 × 10000 = 20000.
    for (const QString& text : { QStringLiteral("Factura No: 1"), QStringLiteral("Cliente: María Peña"),
             QStringLiteral("Documento: 0012345678"), QStringLiteral("Desccripcion."),
             QStringLiteral("2 Anillo de oro $ 10.000,00 $ 20.000,00") })
        QVERIFY2(invoice.contains(text), qPrintable(text + QStringLiteral(" / ") + invoice));

    f.page().setField(SalesPage::kFechaDia, QStringLiteral("13/12/2026"));
    QVERIFY(f.page().run(SalesPage::kVentasDelDia, f.ui));
    const QString day = pdfText(f.ui.reports().last(), f.test.dir());
    // The day's line shows price, capital and cost as stored on the sale: 10000, 8000 and 6000.
    for (const QString& text : { QStringLiteral("Reporte de Ventas Directas del Dia"),
             QStringLiteral("1 Anillo de oro $ 10.000,00 $ 8.000,00 $ 6.000,00"),
             QStringLiteral("Total Venta Directa $ 10.000,00 $ 8.000,00 $ 6.000,00") })
        QVERIFY2(day.contains(text), qPrintable(text + QStringLiteral(" / ") + day));

    // The stock report restores every row's value first.
    QVERIFY(f.page().run(SalesPage::kInventario, f.ui));
    // The stock report first resets VALOR to stock × cost: 1 × 40000 for article 2.
    QCOMPARE(f.column(QStringLiteral("SELECT VALOR FROM COMDIRECTA WHERE ID = 2")).toInt(), 40000);
    const QString stock = pdfText(f.ui.reports().last(), f.test.dir());
    // Article 1 now has 3 left at 6000, giving 18000. The totals add the unit costs (6000 + 40000
    // = 46000) and the values (18000 + 40000 = 58000).
    for (const QString& text : { QStringLiteral("Inventario de Compras Directas Existencia"),
             QStringLiteral("1 3 Anillo de oro $ 6.000,00 $ 18.000,00"),
             QStringLiteral("2 1 Reloj antiguo $ 40.000,00 $ 40.000,00"),
             QStringLiteral("Total Inventario $ 46.000,00 $ 58.000,00") })
        QVERIFY2(stock.contains(text), qPrintable(text + QStringLiteral(" / ") + stock));
}

// Builds the application object and runs every slot above; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSalesPage)
#include "TestSalesPage.moc"
