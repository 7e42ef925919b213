/*
 * Tests the credit sale page, which sells inventory units to a client on credit: it records the
 * sale, takes the units out of COMDIRECTA, stores the sale number in AUX and writes four ledger
 * rows. It also tests the credit list page that shows and filters those sales. A Fixture builds a
 * fresh database on a fixed date with two clients and a session of the given role. Tests seed
 * articles, set the identity, choose an article, set quantity and price, and answer yes to the
 * confirmation before running the save. ScriptedInteraction records questions, messages, errors,
 * focus, opened windows and reports, and a snapshot of every table a sale writes shows that
 * refusals and failed saves change nothing.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"
#include "credit/CreditListPage.h"
#include "credit/CreditSalePage.h"
#include "db/Query.h"
#include "inventory/LayawayPage.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "reports/AuxRow.h"
#include "reports/BandReport.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// The test clock reports this day, so a saved sale is expected with FECHA_VENTA '2026-12-13', and
// article purchase dates are set relative to it.
const QDate kToday(2026, 12, 13);
const QString kMaria = QStringLiteral("0012345678");

struct Fixture
{
    // The role defaults to admin; theCreditListIsForAdministrators passes another role to check
    // what it may not do.
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(db(), kMaria, QStringLiteral("María Peña"));
        seedClient(db(), QStringLiteral("98765432"), QStringLiteral("Luis Rojas"));
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    CreditSalePage& page() { return core.creditSale(); }

    // Seeds one article with its id, description, units in stock, unit cost (MES1), sale price and
    // purchase date. The tests show that the cost becomes COSTO_TOTAL, and that the date decides
    // whether units sold out of stock are set aside or removed.
    void article(int id, const QString& detalle, int cantidad, int mes1, int venta, const QDate& fecha = kToday)
    {
        seedArticle(db(), { id, detalle, cantidad, mes1, venta, fecha });
    }

    // The operation window is active and the credit sale window is shown.
    void open()
    {
        // The menu is activated before kMostrar runs, and the messages from opening are cleared so
        // later checks see only what followed.
        core.menu().activate();
        QVERIFY(page().run(CreditSalePage::kMostrar, ui));
        ui.clear();
    }

    int rowWhere(const Page& p, const QString& list, const QString& column, const QString& value)
    {
        // Returns the first row whose trimmed column text matches, or -1 when none does.
        const RowSet rows = p.list(list);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, column)).trimmed() == value)
                return row;
        return -1;
    }

    void chooseArticle(int id)
    {
        // Selects the article by its ID column and runs kSeleccionar; the tests show this fills
        // the article, the price and a quantity of 1.
        page().selectRow(CreditSalePage::kArticulos,
            rowWhere(page(), CreditSalePage::kArticulos, QStringLiteral("ID"), QString::number(id)));
        QVERIFY(page().run(CreditSalePage::kSeleccionar, ui));
    }

    // Client, article, quantity and price, and Yes to the question.
    bool sell(const QString& cedula, int id, const QString& cantidad, const QString& precio)
    {
        // The article is chosen after the identity is set, and the quantity and price are typed
        // afterwards so they override what the choice filled in.
        page().setField(CreditSalePage::kIdentificacion, cedula);
        chooseArticle(id);
        page().setField(CreditSalePage::kCantidad, cantidad);
        page().setField(CreditSalePage::kPrecio, precio);
        ui.clear();
        // The queued yes answers the confirmation that the save asks before writing; a refusal
        // raised before the question leaves that answer unused.
        ui.queueAnswer(true);
        return page().run(CreditSalePage::kGuardar, ui);
    }

    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // Every table a sale writes, as text, to compare before and after.
    QString tables()
    {
        QStringList parts;
        for (const QString& sql : {
                 // COALESCE keeps a null CANTIDAD, SEPARE, REG or ULTIMO visible in the lists as
                 // -1 or '-', so a change between null and a value also changes the snapshot.
                 QStringLiteral("SELECT LIST(ID_VENTA || ':' || MONTO_PENDIENTE) FROM VENTAS_CREDITO"),
                 QStringLiteral("SELECT LIST(ID || ':' || COALESCE(CANTIDAD, -1) || ':' || COALESCE(SEPARE, '-')) FROM "
                                "COMDIRECTA"),
                 QStringLiteral("SELECT COUNT(*) FROM BALANCE"),
                 QStringLiteral("SELECT LIST(COALESCE(REG, -1)) FROM AUX"),
                 QStringLiteral("SELECT LIST(COALESCE(ULTIMO, -1)) FROM CONSECUTIVOS"),
             })
            parts << value(sql).toString();
        return parts.join(QLatin1Char('|'));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestCreditSalePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sellsOneUnitWithItsFourLedgerRows();
    void takesOnlyTheUnitsSold_data();
    void takesOnlyTheUnitsSold();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void theArticleIsReadAgainInsideTheSave();
    void anArticleGoneMeanwhileIsNamedSo_data();
    void anArticleGoneMeanwhileIsNamedSo();
    void soldOutArticlesAreNotOffered();
    void theInvoicePrintedIsTheSaleThisWindowSaved();
    void aFailureInsideTheSaveLeavesEveryTableAsBefore();
    void aSecondPressDoesNotSellTheArticleAgain();
    void anUnknownIdentityOpensTheSearchInCreditMode();
    void totalFollowsQuantityAndPrice_data();
    void totalFollowsQuantityAndPrice();
    void theCreditListIsForAdministrators();
    void theCreditListFiltersByNameAndShowsTheReceipts();
};

void TestCreditSalePage::sellsOneUnitWithItsFourLedgerRows()
{
    Fixture f;
    // This is the only unit, bought three days ago, costing 300 000 and priced at 450 000.
    f.article(7, QStringLiteral("Televisor"), 1, 300000, 450000, kToday.addDays(-3));
    f.open();
    QCOMPARE(f.page().field(CreditSalePage::kFactura), QStringLiteral("1"));
    // The sales page offers the same stock, which lets the test check later that it follows the
    // sale.
    QCOMPARE(f.core.sales().list(SalesPage::kArticulos).size(), 1);

    f.page().setField(CreditSalePage::kIdentificacion, kMaria);
    // kBuscarCliente fills the client's name from the identity typed.
    QVERIFY(f.page().run(CreditSalePage::kBuscarCliente, f.ui));
    QCOMPARE(f.page().field(CreditSalePage::kCliente), QStringLiteral("María Peña"));
    f.chooseArticle(7);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Artículo seleccionado: Televisor") });
    // Choosing the article fills the grouped price and a quantity of 1, and moves focus to the
    // total.
    QCOMPARE(f.ui.lastFocus(), CreditSalePage::kTotal);
    QCOMPARE(f.page().field(CreditSalePage::kPrecio), QStringLiteral("450.000"));
    QCOMPARE(f.page().field(CreditSalePage::kCantidad), QStringLiteral("1"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CreditSalePage::kGuardar, f.ui));

    // The question is asked exactly once, and the save goes ahead on the queued yes.
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?") });
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Venta a crédito registrada correctamente.") });
    // GANANCIA 150000 is the 450 000 total less the 300 000 cost, and the pending amount starts
    // equal to the total.
    QCOMPARE(countRows(f.db(), QStringLiteral("VENTAS_CREDITO"),
                 QStringLiteral("ID_VENTA = 1 AND ID_CLIENTE = '0012345678' AND CEDULA = '0012345678' AND CLIENTES = "
                                "'María Peña' AND FECHA_VENTA = '2026-12-13' AND CANTIDAD = 1 AND MONTO_TOTAL = 450000 "
                                "AND COSTO_TOTAL = 300000 AND MONTO_PENDIENTE = 450000 AND VENTA = 450000 AND ESTADO = "
                                "'Pendiente' AND PRODUCTO = 'Televisor' AND GANANCIA = 150000")),
        1);
    QCOMPARE(f.value(QStringLiteral("SELECT REG FROM AUX")).toInt(), 1);
    // The only unit was bought before today, so selling it deletes the article row rather than
    // keeping it.
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);

    // Describes one expected ledger row; an empty debit or credit is written as a null QVariant.
    struct Row
    {
        int cuenta;
        const char* nombre;
        const char* tipo;
        QVariant debito;
        QVariant credito;
        int saldo;
        const char* descr;
    };
    // These are the rows in ID order: cost of sales is debited and inventory credited for 300 000,
    // and the client account is debited and sales credited for 450 000. SALDO is positive for a
    // debit and negative for a credit.
    const QList<Row> expected = {
        { 5100, "Costo de Ventas", "Gasto", 300000, QVariant(), 300000, "Costo del artículo vendido" },
        { 1100, "Clientes", "Activo", 450000, QVariant(), 450000, "Venta a crédito" },
        { 4100, "Ventas", "Ingreso", QVariant(), 450000, -450000, "Venta a crédito" },
        { 1200, "Inventario", "Activo", QVariant(), 300000, -300000, "Salida de inventario" },
    };
    Query ledger(f.db(),
        QStringLiteral("SELECT NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, N, REFERENCIA, REF, "
                       "FECHA FROM BALANCE ORDER BY ID"));
    ledger.exec();
    for (const Row& row : expected) {
        QVERIFY(ledger.next());
        QCOMPARE(ledger.value(0).toInt(), row.cuenta);
        QCOMPARE(toText(ledger.value(1)), QString::fromUtf8(row.nombre));
        QCOMPARE(toText(ledger.value(2)), QString::fromUtf8(row.tipo));
        // A null column is kept as a null QVariant, so that an empty debit or credit can be
        // compared with the expected null.
        QCOMPARE(ledger.value(3).isNull() ? QVariant() : QVariant(ledger.value(3).toInt()), row.debito);
        QCOMPARE(ledger.value(4).isNull() ? QVariant() : QVariant(ledger.value(4).toInt()), row.credito);
        QCOMPARE(ledger.value(5).toInt(), row.saldo);
        QCOMPARE(toText(ledger.value(6)), QString::fromUtf8(row.descr));
        // All four rows share N = 10, the invoice number as REFERENCIA, the article description as
        // REF and today's date.
        QCOMPARE(ledger.value(7).toInt(), 10);
        QCOMPARE(ledger.value(8).toInt(), 1);
        QCOMPARE(toText(ledger.value(9)), QStringLiteral("Televisor"));
        QCOMPARE(ledger.value(10).toDate(), kToday);
    }
    QVERIFY(!ledger.next());

    // The form starts over: no client, no article, the next number.
    QCOMPARE(f.page().field(CreditSalePage::kFactura), QStringLiteral("2"));
    QVERIFY(f.page().field(CreditSalePage::kIdentificacion).isEmpty());
    QVERIFY(f.page().field(CreditSalePage::kCliente).isEmpty());
    QVERIFY(f.page().field(CreditSalePage::kArticulo).isEmpty());
    QCOMPARE(f.page().field(CreditSalePage::kPrecio), QStringLiteral("0"));
    QCOMPARE(f.page().field(CreditSalePage::kTotal), QStringLiteral("0"));
    // The chosen article is cleared, so another save needs a new choice.
    QVERIFY(!f.page().chosenArticle());
    QCOMPARE(f.ui.lastFocus(), CreditSalePage::kIdentificacion);

    // Every list that shows these rows follows at once.
    QCOMPARE(f.page().list(CreditSalePage::kArticulos).size(), 0);
    QCOMPARE(f.core.sales().list(SalesPage::kArticulos).size(), 0);
    const RowSet credit = f.core.creditList().list(CreditListPage::kVentas);
    QCOMPARE(credit.size(), 1);
    // The credit list shows the sale's profit and its full pending amount.
    QCOMPARE(credit.value(0, QStringLiteral("GANANCIA")).toInt(), 150000);
    QCOMPARE(credit.value(0, QStringLiteral("MONTO_PENDIENTE")).toInt(), 450000);

    // The print button previews the sale just saved.
    f.ui.clear();
    QVERIFY(f.page().run(CreditSalePage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
}

void TestCreditSalePage::takesOnlyTheUnitsSold_data()
{
    // The rows vary the stock, how long ago it was bought and the quantity sold.
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("daysAgo"); // when the article was bought
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("left"); // CANTIDAD:SEPARE, empty when the row is gone
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("costo");

    // Totals are quantity × price, so 2 × 450 000 = 900 000 and 2 × 300 000 = 600 000. Selling all
    // units bought before today deletes the row; selling all units bought today keeps it with
    // CANTIDAD 0 and SEPARE 1.
    QTest::newRow("2 of 2 bought before: the row goes") << 2 << 3 << "2" << QString() << 900000 << 600000;
    QTest::newRow("2 of 2 bought today: set aside") << 2 << 0 << "2"
                                                    << "0:1" << 900000 << 600000;
    // Selling 3 of 5 leaves 2 with SEPARE null; the totals are 3 × 450 000 = 1 350 000 and 3 × 300
    // 000 = 900 000.
    QTest::newRow("3 of 5: two stay") << 5 << 3 << "3"
                                      << "2:-" << 1350000 << 900000;
}

void TestCreditSalePage::takesOnlyTheUnitsSold()
{
    QFETCH(int, stock);
    QFETCH(int, daysAgo);
    QFETCH(QString, cantidad);
    QFETCH(QString, left);
    QFETCH(int, total);
    QFETCH(int, costo);

    Fixture f;
    f.article(7, QStringLiteral("Silla"), stock, 300000, 450000, kToday.addDays(-daysAgo));
    f.open();
    QVERIFY(f.sell(kMaria, 7, cantidad, QStringLiteral("450.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Venta a crédito registrada correctamente.") });
    // When the row is gone the query yields a null value, whose text is empty, matching the null
    // expected.
    QCOMPARE(f.value(QStringLiteral("SELECT CANTIDAD || ':' || COALESCE(SEPARE, '-') FROM COMDIRECTA WHERE ID = 7"))
                 .toString(),
        left);
    QCOMPARE(f.value(QStringLiteral("SELECT MONTO_TOTAL FROM VENTAS_CREDITO")).toInt(), total);
    QCOMPARE(f.value(QStringLiteral("SELECT MONTO_PENDIENTE FROM VENTAS_CREDITO")).toInt(), total);
    QCOMPARE(f.value(QStringLiteral("SELECT COSTO_TOTAL FROM VENTAS_CREDITO")).toInt(), costo);
    // VENTA keeps the unit price while MONTO_TOTAL holds the quantity times the price; the ledger
    // rows use the totals.
    QCOMPARE(f.value(QStringLiteral("SELECT VENTA FROM VENTAS_CREDITO")).toInt(), 450000);
    QCOMPARE(f.value(QStringLiteral("SELECT DEBITO FROM BALANCE WHERE NUMERO_CUENTA = 5100")).toInt(), costo);
    QCOMPARE(f.value(QStringLiteral("SELECT CREDITO FROM BALANCE WHERE NUMERO_CUENTA = 1200")).toInt(), costo);
    QCOMPARE(f.value(QStringLiteral("SELECT DEBITO FROM BALANCE WHERE NUMERO_CUENTA = 1100")).toInt(), total);
}

void TestCreditSalePage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<bool>("asked");
    // For the overflow row, "error" stands for a failed run with one error instead of a message.
    QTest::addColumn<QString>("message"); // or the start of the error
    QTest::addColumn<QString>("focus");

    const QString cantidad = QStringLiteral("Cantidad no válida");
    const QString precio = QStringLiteral("Precio no válido");
    const QString noExiste = QStringLiteral("Esta Identificacion no existe.");
    const QString id = CreditSalePage::kIdentificacion;
    // Identity checks run before the question, so a blank, zero or unknown identity is refused
    // without asking, and focus returns to the identity.
    QTest::newRow("no identity") << "  " << true << "1"
                                 << "450.000" << false << "Este campo no puede estar vacío cliente." << id;
    QTest::newRow("identity 0") << "0" << true << "1"
                                << "450.000" << false << noExiste << id;
    QTest::newRow("identity not a client") << "55555555" << true << "1"
                                           << "450.000" << false << noExiste << id;
    // A missing article choice is also refused before the question, with focus on the article
    // list.
    QTest::newRow("no article chosen")
        << kMaria << false << "1"
        << "450.000" << false
        << "No ha elegido el artículo. Haga doble clic en un artículo de la lista antes de guardar la venta."
        << CreditSalePage::kArticulos;
    // Quantity and price checks come only after the question is answered yes, so those rows expect
    // one question.
    QTest::newRow("quantity 0") << kMaria << true << "0"
                                << "450.000" << true << cantidad << CreditSalePage::kCantidad;
    QTest::newRow("quantity -1") << kMaria << true << "-1"
                                 << "450.000" << true << cantidad << CreditSalePage::kCantidad;
    QTest::newRow("quantity not a number") << kMaria << true << "dos"
                                           << "450.000" << true << cantidad << CreditSalePage::kCantidad;
    // Asking for 6 units exceeds the 5 seeded.
    QTest::newRow("quantity above the stock") << kMaria << true << "6"
                                              << "450.000" << true << cantidad << CreditSalePage::kCantidad;
    QTest::newRow("price 0") << kMaria << true << "1"
                             << "0" << true << precio << CreditSalePage::kPrecio;
    QTest::newRow("price below 0") << kMaria << true << "1"
                                   << "-5.000" << true << precio << CreditSalePage::kPrecio;
    // Here a letter O stands where a zero belongs, so the price does not parse.
    QTest::newRow("price not a number") << kMaria << true << "1"
                                        << "45O.000" << true << precio << CreditSalePage::kPrecio;
    // Two units at 2 147 483 647 each exceed the largest 32-bit integer, so the save fails with
    // one error and no focus is checked.
    QTest::newRow("total past 32 bits") << kMaria << true << "2"
                                        << "2.147.483.647" << true << "error" << QString();
}

void TestCreditSalePage::refusalsWriteNothing()
{
    QFETCH(QString, cedula);
    QFETCH(bool, choose);
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Fixture f;
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    f.open();
    // The snapshot is taken before any field is set, so even the choice made on the page must
    // leave the tables untouched.
    const QString before = f.tables();
    f.page().setField(CreditSalePage::kIdentificacion, cedula);
    if (choose)
        f.chooseArticle(7);
    f.page().setField(CreditSalePage::kCantidad, cantidad);
    f.page().setField(CreditSalePage::kPrecio, precio);
    f.ui.clear();
    f.ui.queueAnswer(true);
    const bool ran = f.page().run(CreditSalePage::kGuardar, f.ui);

    QCOMPARE(f.ui.questions().size(), asked ? 1 : 0);
    if (message == QLatin1String("error")) {
        QVERIFY(!ran);
        QCOMPARE(f.ui.errors().size(), 1);
        QVERIFY(f.ui.messages().isEmpty());
    } else {
        QVERIFY(ran);
        QCOMPARE(f.ui.messages(), QStringList { message });
        QCOMPARE(f.ui.lastFocus(), focus);
    }
    QCOMPARE(f.tables(), before);
    // Every refusal leaves invoice number 1 on the form.
    QCOMPARE(f.page().field(CreditSalePage::kFactura), QStringLiteral("1"));
}

void TestCreditSalePage::theArticleIsReadAgainInsideTheSave()
{
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 2, 300000, 450000, kToday.addDays(-3));
    f.open();
    f.page().setField(CreditSalePage::kIdentificacion, kMaria);
    f.chooseArticle(7);
    f.page().setField(CreditSalePage::kCantidad, QStringLiteral("2"));
    // Another terminal sold one unit and raised the cost after the list was read.
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = 1, MES1 = 320000 WHERE ID = 7"));
    const QString before = f.tables();
    f.ui.queueAnswer(true);
    // The save reads the stock again, so 2 now exceeds the 1 left and is refused, even though the
    // list offered 2.
    QVERIFY(f.page().run(CreditSalePage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages().last(), QStringLiteral("Cantidad no válida"));
    QCOMPARE(f.tables(), before);

    f.page().setField(CreditSalePage::kCantidad, QStringLiteral("1"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CreditSalePage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Venta a crédito registrada correctamente.") });
    // The recorded cost is the 320 000 read at save time, not the 300 000 the list showed.
    QCOMPARE(f.value(QStringLiteral("SELECT COSTO_TOTAL FROM VENTAS_CREDITO")).toInt(), 320000);
}

void TestCreditSalePage::anArticleGoneMeanwhileIsNamedSo_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("message");
    // The first row leaves the article at zero units; the second removes it from the inventory.
    QTest::newRow("last unit sold") << QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = 0 WHERE ID = 7")
                                    << QStringLiteral("El artículo ya no tiene unidades disponibles. Elija otro "
                                                      "artículo de la lista.");
    QTest::newRow("article removed") << QStringLiteral("DELETE FROM COMDIRECTA WHERE ID = 7")
                                     << QStringLiteral("El artículo ya no está en el inventario. Elija otro artículo "
                                                       "de la lista.");
}

// Another terminal took the article after this window listed it: the save says what happened to the article, not
// that the quantity typed is wrong, and the list stops offering it.
void TestCreditSalePage::anArticleGoneMeanwhileIsNamedSo()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, message);
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 1, 300000, 450000, kToday.addDays(-3));
    f.open();
    f.page().setField(CreditSalePage::kIdentificacion, kMaria);
    f.chooseArticle(7);
    // The change is made after the article is chosen and before the save, as another terminal
    // would make it.
    execSql(f.db(), elsewhere);
    const QString before = f.tables();
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CreditSalePage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.tables(), before);
    // After the refusal the list reloads without article 7, and the chosen article field is empty.
    QCOMPARE(f.rowWhere(f.page(), CreditSalePage::kArticulos, QStringLiteral("ID"), QStringLiteral("7")), -1);
    QVERIFY(f.page().field(CreditSalePage::kArticulo).isEmpty());
}

void TestCreditSalePage::soldOutArticlesAreNotOffered()
{
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 2, 300000, 450000, kToday.addDays(-3));
    f.article(8, QStringLiteral("Mesa"), 0, 100000, 150000, kToday.addDays(-3));
    f.open();
    // The article with zero units is never listed, while the one in stock is.
    QCOMPARE(f.rowWhere(f.page(), CreditSalePage::kArticulos, QStringLiteral("ID"), QStringLiteral("8")), -1);
    QVERIFY(f.rowWhere(f.page(), CreditSalePage::kArticulos, QStringLiteral("ID"), QStringLiteral("7")) >= 0);
    // The sale of the last units leaves nothing to offer.
    QVERIFY(f.sell(kMaria, 7, QStringLiteral("2"), QStringLiteral("450.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Venta a crédito registrada correctamente.") });
    // Selling both remaining units of the only article leaves the list empty.
    QCOMPARE(f.page().list(CreditSalePage::kArticulos).size(), 0);
}

// AUX is shared: a receipt, a layaway or another terminal may write it between the save and the print.
void TestCreditSalePage::theInvoicePrintedIsTheSaleThisWindowSaved()
{
    // Before any save in this window, printing asks for the sale to be saved first and produces no
    // report.
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    f.open();
    f.ui.clear();
    QVERIFY(f.page().run(CreditSalePage::kImprimir, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Guarde la venta antes de imprimir su factura.") });
    QVERIFY(f.ui.reports().isEmpty());

    QVERIFY(f.sell(QStringLiteral("98765432"), 7, QStringLiteral("1"), QStringLiteral("450.000")));
    QVERIFY(f.sell(kMaria, 7, QStringLiteral("1"), QStringLiteral("450.000")));
    AuxValues aux;
    aux.reg = 1;
    // AUX REG is overwritten with 1, the first sale's number; the invoice still shows sale 2, the
    // last one saved here, for this client.
    writeAux(f.db(), aux);
    f.ui.clear();
    QVERIFY(f.page().run(CreditSalePage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    const auto* invoice = dynamic_cast<const BandReport*>(f.ui.reports().first().get());
    QVERIFY(invoice);
    QCOMPARE(invoice->rows().size(), 1);
    QCOMPARE(invoice->rows().value(0, QStringLiteral("ID_VENTA")).toInt(), 2);
    QCOMPARE(toText(invoice->rows().value(0, QStringLiteral("CEDULA"))), kMaria);
}

void TestCreditSalePage::aFailureInsideTheSaveLeavesEveryTableAsBefore()
{
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    f.open();
    // An existing AUX row holding 41 lets the snapshot show whether the save's AUX write survived.
    execSql(f.db(), QStringLiteral("INSERT INTO AUX (REG) VALUES (41)"));
    // The ledger rows are written last, after the sale, AUX and the units taken out.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_BALANCE FOR BALANCE BEFORE INSERT AS BEGIN EXCEPTION PRUEBA_FALLA; "
                       "END"));
    const QString before = f.tables();
    // With the trigger in place the save returns false with one error, and COMDIRECTA,
    // VENTAS_CREDITO, AUX and the invoice number all stay as before.
    QVERIFY(!f.sell(kMaria, 7, QStringLiteral("2"), QStringLiteral("450.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(f.tables(), before);
    QCOMPARE(f.page().field(CreditSalePage::kFactura), QStringLiteral("1"));
}

void TestCreditSalePage::aSecondPressDoesNotSellTheArticleAgain()
{
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    f.open();
    QVERIFY(f.sell(kMaria, 7, QStringLiteral("1"), QStringLiteral("450.000")));
    const QString after = f.tables();
    // The identity and price are set again, but no article is chosen after the first sale.
    f.page().setField(CreditSalePage::kIdentificacion, kMaria);
    f.page().setField(CreditSalePage::kPrecio, QStringLiteral("450.000"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(CreditSalePage::kGuardar, f.ui));
    // The missing article is caught before the question, and the stock of 4 shows the unit was
    // sold only once.
    QVERIFY(f.ui.questions().isEmpty());
    QCOMPARE(f.ui.messages().size(), 1);
    QVERIFY(f.ui.messages().first().startsWith(QStringLiteral("No ha elegido el artículo.")));
    QCOMPARE(f.tables(), after);
    QCOMPARE(f.value(QStringLiteral("SELECT CANTIDAD FROM COMDIRECTA WHERE ID = 7")).toInt(), 4);
}

void TestCreditSalePage::anUnknownIdentityOpensTheSearchInCreditMode()
{
    Fixture f;
    f.open();
    // An empty identity gives only the "Dato En blanco" message and opens no search.
    f.page().setField(CreditSalePage::kIdentificacion, QString());
    QVERIFY(f.page().run(CreditSalePage::kBuscarCliente, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Dato En blanco") });

    f.ui.clear();
    f.page().setField(CreditSalePage::kIdentificacion, QStringLiteral("5555"));
    // An identity that matches no client opens the search window modally, in credit mode.
    QVERIFY(f.page().run(CreditSalePage::kBuscarCliente, f.ui));
    QCOMPARE(f.ui.texts(QStringLiteral("openWindow")), QStringList { QStringLiteral("Tfbuscar (modal)") });
    ClientSearchPage& search = f.core.clientSearch();
    QCOMPARE(search.mode(), ClientSearchPage::Mode::Credit);
    search.activate();
    search.selectRow(ClientSearchPage::kClientes,
        f.rowWhere(search, ClientSearchPage::kClientes, QStringLiteral("CEDULA"), QStringLiteral("98765432")));
    // Choosing in the search fills this page's identity and client name.
    QVERIFY(search.run(ClientSearchPage::kElegir, f.ui));
    QCOMPARE(f.page().field(CreditSalePage::kIdentificacion), QStringLiteral("98765432"));
    QCOMPARE(f.page().field(CreditSalePage::kCliente), QStringLiteral("Luis Rojas"));
    // The client panel's own search is untouched by a choice made for the credit sale.
    QVERIFY(f.core.clientPanel().field(QStringLiteral("Identificacion")).isEmpty());
}

void TestCreditSalePage::totalFollowsQuantityAndPrice_data()
{
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("total");
    // Grouping dots are read as thousands separators, and the total is shown grouped the same way.
    QTest::newRow("grouped price") << "1"
                                   << "1.200.000"
                                   << "1.200.000";
    QTest::newRow("two units") << "2"
                               << "450.000"
                               << "900.000";
    // A quantity or price that does not parse leaves a total of "0".
    QTest::newRow("quantity not a number") << "x"
                                           << "450.000"
                                           << "0";
    QTest::newRow("price not a number") << "1"
                                        << "abc"
                                        << "0";
}

void TestCreditSalePage::totalFollowsQuantityAndPrice()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QString, total);
    Fixture f;
    f.open();
    f.page().setField(CreditSalePage::kCantidad, cantidad);
    f.page().setField(CreditSalePage::kPrecio, precio);
    // Leaving the price recomputes the total, and leaving the quantity moves focus to the total.
    QVERIFY(f.page().run(CreditSalePage::kSalirPrecio, f.ui));
    QCOMPARE(f.page().field(CreditSalePage::kTotal), total);
    QVERIFY(f.page().run(CreditSalePage::kSalirCantidad, f.ui));
    QCOMPARE(f.ui.lastFocus(), CreditSalePage::kTotal);
}

void TestCreditSalePage::theCreditListIsForAdministrators()
{
    // Without the admin role the sale still works, but the credit list refuses its operations.
    Fixture f(QStringLiteral("empleado"));
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    f.open();
    // The sale itself is every role's.
    QVERIFY(f.sell(kMaria, 7, QStringLiteral("1"), QStringLiteral("450.000")));
    CreditListPage& list = f.core.creditList();
    // The list shows no sales to this role, even with one saved.
    QCOMPARE(list.list(CreditListPage::kVentas).size(), 0);
    // Each list operation fails with one error and produces no report, and the list stays empty
    // afterwards.
    for (const QString& operation : { CreditListPage::kFiltrar, CreditListPage::kCartera, CreditListPage::kDelDia,
             CreditListPage::kMostrarRecibos }) {
        f.ui.clear();
        QVERIFY2(!list.run(operation, f.ui), qPrintable(operation));
        QCOMPARE(f.ui.errors().size(), 1);
        QVERIFY(f.ui.reports().isEmpty());
    }
    QCOMPARE(list.list(CreditListPage::kVentas).size(), 0);
}

void TestCreditSalePage::theCreditListFiltersByNameAndShowsTheReceipts()
{
    Fixture f;
    f.article(7, QStringLiteral("Silla"), 5, 300000, 450000, kToday.addDays(-3));
    // This client's name contains a percent sign, so a "%" search can show whether the sign is
    // matched literally.
    seedClient(f.db(), QStringLiteral("33333333"), QStringLiteral("Pepa 100% Ruiz"));
    f.open();
    QVERIFY(f.sell(kMaria, 7, QStringLiteral("1"), QStringLiteral("450.000")));
    QVERIFY(f.sell(QStringLiteral("98765432"), 7, QStringLiteral("1"), QStringLiteral("400.000")));
    QVERIFY(f.sell(QStringLiteral("33333333"), 7, QStringLiteral("1"), QStringLiteral("300.000")));
    // The receipt belongs to sale 2, the one sold to Luis Rojas.
    execSql(f.db(),
        QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, CEDULA, FECHA_PAGO, MONTO_PAGADO, OBSERVACION) "
                       "VALUES (1, 2, '98765432', '2026-12-13', 50000, 'primer abono')"));
    CreditListPage& list = f.core.creditList();
    QCOMPARE(list.list(CreditListPage::kVentas).size(), 3);

    struct Case
    {
        QString text;
        int rows;
    };
    // A lowercase "rojas" finds only Luis Rojas and "A" finds all three names. "%" finds only the
    // name containing it, text with a quote finds nothing, and an empty search shows all three.
    for (const Case& c : { Case { QStringLiteral("rojas"), 1 }, Case { QStringLiteral("A"), 3 },
             Case { QStringLiteral("%"), 1 }, Case { QStringLiteral("' OR 1=1 --"), 0 }, Case { QString(), 3 } }) {
        list.setField(CreditListPage::kBuscar, c.text);
        QVERIFY(list.run(CreditListPage::kFiltrar, f.ui));
        QCOMPARE(list.list(CreditListPage::kVentas).size(), c.rows);
    }

    list.setField(CreditListPage::kBuscar, QStringLiteral("rojas"));
    QVERIFY(list.run(CreditListPage::kFiltrar, f.ui));
    list.selectRow(CreditListPage::kVentas, 0);
    // Showing receipts lists only those of the selected sale, here the one 50 000 payment.
    QVERIFY(list.run(CreditListPage::kMostrarRecibos, f.ui));
    const RowSet receipts = list.list(CreditListPage::kRecibos);
    QCOMPARE(receipts.size(), 1);
    QCOMPARE(receipts.value(0, QStringLiteral("MONTO_PAGADO")).toInt(), 50000);
    QCOMPARE(toText(receipts.value(0, QStringLiteral("OBSERVACION"))), QStringLiteral("primer abono"));
}

QTEST_GUILESS_MAIN(TestCreditSalePage)
#include "TestCreditSalePage.moc"
