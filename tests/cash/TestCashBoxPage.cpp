/*
 * Drives the cash box page of a Core opened on a test database, checking how it opens, computes
 * the cash expected in the drawer, compares that with a counted amount and closes. Fixture builds
 * the Core on a fixed day, seeds a client and a category, signs in an admin and activates the
 * menu. It wraps each page operation: set the fields, clear the scripted interaction, queue a yes
 * for any question, and run. Purchases and sales go through their own pages, so the box reads what
 * those pages wrote; expenses and other rows are inserted directly. Tests check the messages, the
 * rows in MCAJA, HYCAJA, SAID and COMDIRECTA, and the figures CashBoxPage reports.
 */
#include "app/CashBoxTimer.h"
#include "app/Core.h"
#include "app/MenuModel.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "cash/CashPayouts.h"
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

namespace {

// TestDatabase is built with this day and supplies Core's clock, and the rows tests insert carry
// it, so they count as today's movements.
const QDate kToday(2026, 12, 13);

struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // The database has to be open before the seeding inserts below, which all go through
        // core.database().
        core.openDatabase();
        execSql(db(), QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRES) VALUES (4, 'JOYERIA SOL')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 24K')"));
        // The session is set before the menu is activated. The label it builds, "Usuario. " plus
        // the employee, is what MCAJA and HYCAJA later store as the user.
        signIn(QStringLiteral("ANA PEREZ"));
        core.menu().activate();
        core.menu().firstDisplay(ui);
        // Drops whatever the first display showed, so each test sees only the messages of its own
        // operations.
        ui.clear();
    }

    Database& db() { return core.database(); }
    CashBoxPage& box() { return core.cashBox(); }

    // Writes the session directly instead of through a login. Calling it again with another
    // employee changes the label used by the next opening and closing.
    void signIn(const QString& employee)
    {
        Session& session = core.session();
        session.role = QStringLiteral("admin");
        session.userLabel = QStringLiteral("Usuario. ") + employee;
        session.signedIn = true;
    }

    // Returns run's result, which stays true when the page refuses with a message, as
    // opening_refuses shows; tests read the message to tell a refusal apart.
    bool open(const QString& amount)
    {
        box().setField(CashBoxPage::kValorInicial, amount);
        ui.clear();
        return box().run(CashBoxPage::kAbrir, ui);
    }

    bool compare(const QString& counted, const QString& observation = QStringLiteral("CONTEO TARDE"))
    {
        box().setField(CashBoxPage::kTotalFisico, counted);
        box().setField(CashBoxPage::kObservacion, observation);
        ui.clear();
        return box().run(CashBoxPage::kComparar, ui);
    }

    // The queued yes answers the closing's confirmation question. A refusal shown before the
    // question leaves that answer unused.
    bool close(const QString& observation = QString())
    {
        box().setField(CashBoxPage::kObservacion, observation);
        ui.clear();
        ui.queueAnswer(true);
        return box().run(CashBoxPage::kCierre, ui);
    }

    // Forces one recalculation pass before reading, so rows written since the last pass are
    // counted.
    qint64 expected()
    {
        box().RecalcularCaja();
        return box().expectedCash();
    }

    // Selects the first row whose column, as text, equals value. When none matches, the test fails
    // with the value as its message.
    void pick(Page& page, const QString& list, const QString& column, const QString& value)
    {
        const RowSet rows = page.list(list);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, column)) == value)
                return page.selectRow(list, row);
        QFAIL(qPrintable(value));
    }

    // A purchase through the purchases page: `quantity` rings at `unitCost`, sold at `sale`; a restock of article
    // `restockId` when given.
    int buy(const QString& quantity, const QString& unitCost, const QString& sale, int restockId = 0)
    {
        PurchasesPage& page = core.purchases();
        pick(page, PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), QStringLiteral("JOYERIA SOL"));
        pick(page, PurchasesPage::kTipos, QStringLiteral("DES"), QStringLiteral("ORO"));
        // The type's choice operation runs before a category is picked, and the category's before
        // a subcategory, following the page's own order.
        page.run(PurchasesPage::kElegirTipo, ui);
        pick(page, PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS"));
        page.run(PurchasesPage::kElegirCategoria, ui);
        pick(page, PurchasesPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), QStringLiteral("ORO 24K"));
        page.setField(PurchasesPage::kDescripcion, QStringLiteral("Anillo liso"));
        page.setField(PurchasesPage::kCantidad, quantity);
        page.setField(PurchasesPage::kValorUnitario, unitCost);
        // kValorCompra is 999 in every call, yet the payouts the tests expect are quantity times
        // unit cost (3 × 10.000 = 30.000), so this field does not feed the figure.
        page.setField(PurchasesPage::kValorCompra, QStringLiteral("999"));
        page.setField(PurchasesPage::kValorVenta, sale);
        page.setField(PurchasesPage::kCodigoBarra, QStringLiteral("7701"));
        if (restockId != 0)
            page.setField(PurchasesPage::kIdCompra, QString::number(restockId));
        ui.clear();
        // A failed save returns 0, which the callers check with > 0.
        if (!page.run(PurchasesPage::kGuardar, ui))
            return 0;
        // The newest COMDIRECTA id is taken as the article just bought.
        return toInt32(column(QStringLiteral("SELECT MAX(ID) FROM COMDIRECTA")));
    }

    // Sells quantity of article id to the client in the panel. The menu is activated again before
    // the sales list is read, and the queued yes answers the sale's question.
    bool sell(int id, const QString& quantity)
    {
        core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
        SalesPage& page = core.sales();
        core.menu().activate();
        pick(page, SalesPage::kArticulos, QStringLiteral("ID"), QString::number(id));
        page.run(SalesPage::kSeleccionar, ui);
        page.setField(SalesPage::kCantidad, quantity);
        ui.clear();
        ui.queueAnswer(true);
        return page.run(SalesPage::kVender, ui);
    }

    // Inserts an expense straight into GASTO with the next free id, using the same date for FECHA
    // and FECHAI. Expenses never go through a page.
    void expense(qint32 valor, const QDate& fecha = kToday)
    {
        Query(db(),
            QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI) VALUES ((SELECT "
                           "COALESCE(MAX(ID), 0) + 1 FROM GASTO), 1, 'ARRIENDO', :valor, :fecha, :fecha)"))
            .bind(QStringLiteral("valor"), valor)
            .bind(QStringLiteral("fecha"), fecha)
            .exec();
    }

    // A column the pass reads is renamed, so every pass fails until it is mended.
    void breakExpenses() { execSql(db(), QStringLiteral("ALTER TABLE GASTO ALTER COLUMN VALOR TO VALOR_ROTO")); }
    // Must follow breakExpenses before any pass is expected to succeed again.
    void mendExpenses() { execSql(db(), QStringLiteral("ALTER TABLE GASTO ALTER COLUMN VALOR_ROTO TO VALOR")); }

    // First column of the first row, or an invalid QVariant when the query returns nothing.
    QVariant column(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // Each row becomes its cells' text joined by '|', so whole rows compare as single strings.
    QStringList rows(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        QStringList result;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.raw().record().count(); ++i)
                cells << toText(query.value(i));
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestCashBoxPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening_refuses_data();
    void opening_refuses();
    void first_opening_writes_row_one();
    void opening_twice_is_refused();
    void expected_cash_after_purchase_and_expense();
    void purchase_counts_every_unit_paid_even_after_a_sale();
    void restock_counts_what_it_paid();
    void contract_moved_the_same_day_still_counts_its_payout();
    void payouts_follow_undos_and_cost_additions_data();
    void payouts_follow_undos_and_cost_additions();
    void rows_come_in_their_order();
    void credit_receipts_count_their_cash_and_show_transfers_apart();
    void negative_figures_show_a_minus_and_no_sign();
    void comparison_data();
    void comparison();
    void comparison_on_closed_box_is_refused();
    void box_holding_exactly_zero_can_be_closed();
    void closing_observation_fits_the_history_data();
    void closing_observation_fits_the_history();
    void closing_writes_history_snapshot_and_removes_sold_out();
    void closing_rolled_back_on_failure();
    void five_shop_years_close_to_the_peso();
    void closing_records_one_moment();
    void two_users_close_on_one_day();
    void box_closed_elsewhere_while_asking_is_not_closed_twice();
    void failing_pass_is_told_once();
    void failing_pass_of_an_operation_is_told_by_the_operation_alone_data();
    void failing_pass_of_an_operation_is_told_by_the_operation_alone();
    void timer_runs_from_start_up();
};

void TestCashBoxPage::opening_refuses_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("Digite el valor de la caja inicia");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("Digite el valor de la caja inicia");
}

void TestCashBoxPage::opening_refuses()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    Fixture f;
    // The empty and zero amounts are refused by message while run still returns true; no MCAJA row
    // is written and no box counts as open.
    QVERIFY(f.open(amount));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM MCAJA")).toInt(), 0);
    QVERIFY(!CashBoxPage::HayCajaAbierta(f.db()));
}

void TestCashBoxPage::first_opening_writes_row_one()
{
    Fixture f;
    // 100.000 is read with the dot as thousands separator, 100000, and echoed back with a decimal
    // comma.
    QVERIFY(f.open(QStringLiteral("100.000")));
    QCOMPARE(
        f.ui.messages(), QStringList { QStringLiteral("Caja abierta con éxito con un monto inicial de: 100.000,00") });
    // The first opening takes id 1, today's date, the session's user label and the fixed comment.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, FECHA, TIPOMOVIMIENTO, USUARIO, COMENTARIO FROM MCAJA")),
        QStringList { QStringLiteral("1|2026-12-13|apertura|Usuario. ANA PEREZ|Apertura de caja") });
    QVERIFY(f.box().isOpen());
    QCOMPARE(f.box().expectedCash(), 100000);
    // The session keeps the expected cash as plain digits with no separators.
    QCOMPARE(f.core.session().expectedCash, QStringLiteral("100000"));
}

void TestCashBoxPage::opening_twice_is_refused()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    // A second opening while one is open is refused, and the only row keeps the first amount,
    // 100000.
    QVERIFY(f.open(QStringLiteral("5.000")));
    QCOMPARE(f.ui.messages(),
        QStringList { QStringLiteral("Ya hay una caja abierta. Debes cerrarla antes de abrir una nueva.") });
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, CAST(MONTO AS INTEGER) FROM MCAJA")),
        QStringList { QStringLiteral("1|100000") });
}

void TestCashBoxPage::expected_cash_after_purchase_and_expense()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("30.000"), QStringLiteral("45.000")) > 0);
    f.expense(20000);
    // 100000 opening − 30000 purchase − 20000 expense = 50000, which the total field shows as
    // 50.000,00.
    QCOMPARE(f.expected(), 50000);
    QCOMPARE(f.box().figures().value(QStringLiteral("E. Compras Directas:")), 30000);
    QCOMPARE(f.box().figures().value(QStringLiteral("Gastos")), 20000);
    QCOMPARE(f.box().field(CashBoxPage::kTotalCaja), QStringLiteral("50.000,00"));
}

// The article's row loses the sold unit; the drawer paid all three.
void TestCashBoxPage::purchase_counts_every_unit_paid_even_after_a_sale()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    const int id = f.buy(QStringLiteral("3"), QStringLiteral("10.000"), QStringLiteral("15.000"));
    QVERIFY(id > 0);
    QVERIFY(f.sell(id, QStringLiteral("1")));
    // After one sale the row holds 2 units, yet the payout stays 3 × 10000 = 30000.
    QCOMPARE(f.column(QStringLiteral("SELECT CANTIDAD FROM COMDIRECTA")).toInt(), 2);
    const CashBoxPage::Figures figures = CashBoxPage::readFigures(f.db());
    QCOMPARE(figures.value(QStringLiteral("E. Compras Directas:")), 30000);
    // The 15000 sale splits into its 10000 cost on the C.P row and its 5000 gain on the GNC row.
    // Expected: 100000 − 30000 + 15000 = 85000.
    QCOMPARE(figures.value(QStringLiteral("Ingreso    x Venta Directa (C.P).")), 10000);
    QCOMPARE(figures.value(QStringLiteral("Ingreso    x Venta Directa (GNC).")), 5000);
    QCOMPARE(figures.expected, 85000);
}

void TestCashBoxPage::restock_counts_what_it_paid()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    const int id = f.buy(QStringLiteral("1"), QStringLiteral("10.000"), QStringLiteral("15.000"));
    // A restock of 2 at 12000 adds 24000 to the first 10000, giving 34000, and brings the
    // article's quantity to 3.
    QVERIFY(f.buy(QStringLiteral("2"), QStringLiteral("12.000"), QStringLiteral("18.000"), id) > 0);
    QCOMPARE(f.ui.errors(), QStringList {});
    QCOMPARE(f.column(QStringLiteral("SELECT CANTIDAD FROM COMDIRECTA")).toInt(), 3);
    QCOMPARE(CashBoxPage::readFigures(f.db()).value(QStringLiteral("E. Compras Directas:")), 34000);
}

void TestCashBoxPage::payouts_follow_undos_and_cost_additions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<qint32>("purchases");
    QTest::addColumn<qint32>("additions");
    QTest::addColumn<qint32>("expected");
    // Opened with 1.000.000. An undone or deleted purchase gave its money back to the drawer.
    QTest::newRow("purchase undone") << "buy undo" << 0 << 0 << 1000000;
    QTest::newRow("purchase deleted from the grid") << "buy delete" << 0 << 0 << 1000000;
    // A kept purchase of 200000 leaves 1000000 − 200000 = 800000.
    QTest::newRow("purchase kept") << "buy" << 200000 << 0 << 800000;
    // Article 50 was bought yesterday; selling its last unit deletes its row, not what was paid to improve it.
    QTest::newRow("cost addition, then sold out") << "add10 sell" << 0 << 10000 << 1090000;
    // 1000000 − 10000 − 5000 = 985000.
    QTest::newRow("a second addition adds to the first") << "add10 add5" << 0 << 15000 << 985000;
    // Undoing the purchase takes back its ledger rows, the additions' among them, and so their payouts.
    QTest::newRow("purchase with an addition undone") << "buy addbought undo" << 0 << 0 << 1000000;
}

void TestCashBoxPage::payouts_follow_undos_and_cost_additions()
{
    QFETCH(QString, steps);
    QFETCH(qint32, purchases);
    QFETCH(qint32, additions);
    QFETCH(qint32, expected);
    Fixture f;
    // Article 50 was bought the day before, so none of its purchase counts today; only additions
    // made today do.
    seedArticle(f.db(), { 50, QStringLiteral("Cadena vieja"), 1, 40000, 50000, kToday.addDays(-1) });
    QVERIFY(f.open(QStringLiteral("1.000.000")));
    SalesPage& sales = f.core.sales();
    PurchasesPage& purchasesPage = f.core.purchases();
    int bought = 0;
    // Adds amount to an article's cost through the sales page's update operation, expecting no
    // error.
    auto addCost = [&](int id, const QString& amount) {
        f.core.menu().activate();
        f.pick(sales, SalesPage::kArticulos, QStringLiteral("ID"), QString::number(id));
        sales.setField(SalesPage::kValorAdicion, amount);
        f.ui.clear();
        QVERIFY(sales.run(SalesPage::kActualizar, f.ui));
        QCOMPARE(f.ui.errors(), QStringList {});
    };
    // The steps run in the order the data row lists them, separated by spaces.
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("buy")) {
            bought = f.buy(QStringLiteral("1"), QStringLiteral("200.000"), QStringLiteral("300.000"));
            QVERIFY(bought > 0);
        } else if (step == QLatin1String("undo")) {
            f.ui.clear();
            f.ui.queueAnswer(true);
            // Undoes the purchase page's last saved purchase after a yes to its question.
            QVERIFY(purchasesPage.run(PurchasesPage::kEliminar, f.ui));
        } else if (step == QLatin1String("delete")) {
            f.pick(purchasesPage, PurchasesPage::kCompras, QStringLiteral("ID"), QString::number(bought));
            f.ui.clear();
            f.ui.queueAnswer(true);
            // Deletes the bought row from the purchases grid instead of undoing it; the drawer
            // gets the money back either way.
            QVERIFY(purchasesPage.run(PurchasesPage::kNavegadorEliminar, f.ui));
        } else if (step == QLatin1String("add10")) {
            addCost(50, QStringLiteral("10.000"));
        } else if (step == QLatin1String("add5")) {
            addCost(50, QStringLiteral("5.000"));
        } else if (step == QLatin1String("addbought")) {
            addCost(bought, QStringLiteral("7.000"));
            // The addition is a save of another window: the purchase is still the operation window's last.
        } else if (step == QLatin1String("sell")) {
            f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
            f.core.menu().activate();
            f.pick(sales, SalesPage::kArticulos, QStringLiteral("ID"), QStringLiteral("50"));
            sales.run(SalesPage::kSeleccionar, f.ui);
            sales.setField(SalesPage::kCantidad, QStringLiteral("1"));
            // The sale price is set to 100.000, which is the income counted in the expected total.
            sales.setField(SalesPage::kPrecio, QStringLiteral("100.000"));
            f.ui.clear();
            f.ui.queueAnswer(true);
            QVERIFY(sales.run(SalesPage::kVender, f.ui));
            // Selling the only unit removes article 50's row from COMDIRECTA.
            QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM COMDIRECTA WHERE ID = 50")).toInt(), 0);
        }
    }
    QCOMPARE(f.ui.errors(), QStringList {});
    const CashBoxPage::Figures figures = CashBoxPage::readFigures(f.db());
    QCOMPARE(figures.value(QStringLiteral("E. Compras Directas:")), purchases);
    QCOMPARE(
        figures.value(QStringLiteral("E.Adicion al precio de compra(Inventario de Articulos en Ventas)")), additions);
    QCOMPARE(figures.expected, expected);
}

void TestCashBoxPage::contract_moved_the_same_day_still_counts_its_payout()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("1.000.000")));
    seedContract(f.db(), { 7, QStringLiteral("0012345678"), QStringLiteral("LUZ DIAZ"), kToday, QStringLiteral("n") });
    // The payout is recorded through CashPayouts, separate from the contract row, so deleting that
    // row below leaves the figure at 500000.
    CashPayouts::record(f.db(), kToday, CashPayouts::Origin::Contract, 7, 500000);
    // Moved to the portfolio the same day: the row leaves RETROVENTA.
    execSql(f.db(), QStringLiteral("DELETE FROM RETROVENTA WHERE REGISTRO = 7"));
    QCOMPARE(CashBoxPage::readFigures(f.db()).value(QStringLiteral("E. Compra con RV:")), 500000);
    // 1000000 opening − 500000 payout = 500000.
    QCOMPARE(f.expected(), 500000);
}

void TestCashBoxPage::rows_come_in_their_order()
{
    QStringList captions;
    // Captions are compared exactly, spacing included, and in the order rows() returns them: the
    // opening, then income, then outgoing movements.
    for (const CashBoxPage::Row& row : CashBoxPage::rows())
        captions << row.caption;
    QCOMPARE(captions,
        (QStringList { QStringLiteral("Apertura de Caja Monto:"), QStringLiteral("CAJA GENERAL DE EFECTIVO:"),
            QStringLiteral("Movimientos de Ingresos"), QStringLiteral("Ingreso x  Pago de Prorroga:"),
            QStringLiteral("Ingreso x pago parcial  o total al precio de compra (RV)."),
            QStringLiteral("Ingreso    x Venta Directa (GNC)."), QStringLiteral("Ingreso    x Venta Directa (C.P)."),
            QStringLiteral("Ingreso Plan separe ( G)."), QStringLiteral("Ingreso Plan separe (C )."),
            QStringLiteral("Ingreso Por Ventas a Credito ( C)."), QStringLiteral("Ingreso Por Ventas a Credito (G)."),
            QStringLiteral("Ventas a Credito por transferencia (no es efectivo):"), QStringLiteral("Ingreso  Libre:"),
            QStringLiteral("Movimientos de Egresos"), QStringLiteral("CAJA GENERAL DE EFECTIVO"),
            QStringLiteral("Adicion al Capital (P.C):"), QStringLiteral("E. Compra con RV:"),
            QStringLiteral("E. Compras Directas:"),
            QStringLiteral("E.Adicion al precio de compra(Inventario de Articulos en Ventas)"),
            QStringLiteral("Gastos") }));
}

// A sale of 500 000 with 200 000 profit, paid off today in cash (300 000) and by bank transfer (200 000): the drawer
// holds the cash only. The cash receipt carries its share of the profit, 120 000; the transfer shows on its own row.
void TestCashBoxPage::credit_receipts_count_their_cash_and_show_transfers_apart()
{
    Fixture f;
    for (const QString& values :
        { QStringLiteral("1, 1, 300000, 'CONTADO'"), QStringLiteral("2, 1, 200000, 'TRAFERENCIA'") })
        execSql(f.db(),
            QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, MONTO_PAGADO, FORMA_PAGO, FECHA_PAGO, "
                           "GANANCIA) VALUES (%1, '%2', 200000)")
                .arg(values, kToday.toString(Qt::ISODate)));
    QVERIFY(f.open(QStringLiteral("100.000")));
    const CashBoxPage::Figures figures = f.box().figures();
    // The cash receipt's 300000 splits by the profit share, 300000 × 200000 / 500000 = 120000 as
    // gain, leaving 180000 as cost.
    QCOMPARE(figures.value(QStringLiteral("Ingreso Por Ventas a Credito ( C).")), 120000);
    QCOMPARE(figures.value(QStringLiteral("Ingreso Por Ventas a Credito (G).")), 180000);
    QCOMPARE(figures.value(QStringLiteral("Ventas a Credito por transferencia (no es efectivo):")), 200000);
    // Income and expected both reach 400000: the 100000 opening plus the 300000 paid in cash. The
    // 200000 transfer stays out of both.
    QCOMPARE(figures.income, 400000);
    QCOMPARE(f.expected(), 400000);
    QCOMPARE(f.box().field(QStringLiteral("Ventas a Credito por transferencia (no es efectivo):")),
        QStringLiteral("200.000,00"));
    QCOMPARE(f.box().field(CashBoxPage::kTotalCaja), QStringLiteral("400.000,00"));
}

// Expenses over the cash: the total reads as every other row, with a minus in front.
void TestCashBoxPage::negative_figures_show_a_minus_and_no_sign()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    f.expense(1750000);
    // 100000 − 1750000 = −1650000.
    QCOMPARE(f.expected(), -1650000);
    QCOMPARE(f.box().field(CashBoxPage::kTotalCaja), QStringLiteral("-1.650.000,00"));
    // The outgoing total is shown without a sign, as a plain sum.
    QCOMPARE(f.box().field(QStringLiteral("Movimientos de Egresos")), QStringLiteral("1.750.000,00"));
}

void TestCashBoxPage::comparison_data()
{
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("closing");
    // Expected is 50000 in every row: 60000 counted is 10000 over, 45000 is 5000 under, and 50000
    // matches.
    QTest::newRow("more") << QStringLiteral("60.000") << QStringLiteral("Descuadre a favor: 10.000,00") << 60000;
    QTest::newRow("less") << QStringLiteral("45.000") << QStringLiteral("Descuadre en contra: 5.000,00") << 45000;
    QTest::newRow("equal") << QStringLiteral("50.000") << QStringLiteral("La caja menor esta correcta") << 50000;
}

// A comparison holds the counted amount; the closing records it.
void TestCashBoxPage::comparison()
{
    QFETCH(QString, counted);
    QFETCH(QString, message);
    QFETCH(int, closing);
    Fixture f;
    QVERIFY(f.open(QStringLiteral("70.000")));
    f.expense(20000);
    QCOMPARE(f.expected(), 50000);
    QVERIFY(f.compare(counted));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // After a comparison the box reports the counted amount as its expected cash, and that amount
    // is what the closing records.
    QCOMPARE(f.box().expectedCash(), closing);
    QVERIFY(f.box().RecalcularCaja()); // the pass leaves a counted amount alone
    QCOMPARE(f.box().expectedCash(), closing);
    QVERIFY(f.close());
    // The counted amount goes both to the history's closing figure and to the snapshot's cash.
    QCOMPARE(f.column(QStringLiteral("SELECT CIERRECAJA FROM HYCAJA")).toInt(), closing);
    QCOMPARE(f.column(QStringLiteral("SELECT CAJA FROM SAID")).toInt(), closing);
}

void TestCashBoxPage::comparison_on_closed_box_is_refused()
{
    Fixture f;
    // With no box open the comparison is refused by message. The closing that follows shows the
    // same message, asks no question and leaves the box uncounted.
    QVERIFY(f.compare(QStringLiteral("60.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe abrir la caja") });
    QVERIFY(!f.box().isCounted());
    QVERIFY(f.close());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe abrir la caja") });
    QCOMPARE(f.ui.questions(), QStringList {});
}

// Another terminal closes the box while this one's question is open: this closing writes nothing.
void TestCashBoxPage::box_closed_elsewhere_while_asking_is_not_closed_twice()
{
    // Records the question like any scripted interaction, then closes the open MCAJA row as id 7
    // before answering yes, as a second terminal would.
    struct OtherTerminal : ScriptedInteraction
    {
        Database* db = nullptr;
        bool ask(const QString& text) override
        {
            ScriptedInteraction::ask(text);
            execSql(*db,
                QStringLiteral("UPDATE MCAJA SET ID = 7, TIPOMOVIMIENTO = 'cierre', COMENTARIO = 'Cierre de caja'"));
            return true;
        }
    };
    Fixture f;
    QVERIFY(f.open(QStringLiteral("50.000")));
    OtherTerminal other;
    other.db = &f.db();
    f.box().setField(CashBoxPage::kObservacion, QStringLiteral("CIERRE"));
    // run still returns true: the page sees the row is no longer open and writes no history or
    // snapshot.
    QVERIFY(f.box().run(CashBoxPage::kCierre, other));
    QCOMPARE(other.texts(QStringLiteral("message")),
        QStringList { QStringLiteral("La caja ya fue cerrada desde otro equipo; no se guardó nada.") });
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM SAID")).toInt(), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM HYCAJA")).toInt(), 0);
    // The row the other terminal wrote is left as it is.
    QCOMPARE(f.column(QStringLiteral("SELECT ID FROM MCAJA")).toInt(), 7);
    QVERIFY(!f.box().isOpen());
}

void TestCashBoxPage::box_holding_exactly_zero_can_be_closed()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("20.000")));
    f.expense(20000);
    // 20000 − 20000 = 0; a zero balance does not stop the closing.
    QCOMPARE(f.expected(), 0);
    QVERIFY(f.box().isOpen());
    QVERIFY(f.close(QStringLiteral("SIN FALTANTES")));
    QCOMPARE(f.ui.messages().last(), QStringLiteral("Caja cerrada con éxito. Saldo final: 0,00"));
    QVERIFY(!CashBoxPage::HayCajaAbierta(f.db()));
}

void TestCashBoxPage::closing_observation_fits_the_history_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<bool>("closes");
    // HYCAJA.USUARIO holds 500 characters: "Usuario. ANA PEREZ" takes 18. Each emoji is one character, two UTF-16
    // units.
    QTest::newRow("just fits") << 482 << true;
    QTest::newRow("one too many") << 483 << false;
}

// An observation the history cannot hold whole is refused before the question: nothing is written, nothing cut.
void TestCashBoxPage::closing_observation_fits_the_history()
{
    QFETCH(int, characters);
    QFETCH(bool, closes);
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    // Each emoji takes two UTF-16 units, so the string's size() is twice the count the page
    // checks.
    const QString observation = QString(QStringLiteral("😀")).repeated(characters);
    QVERIFY(f.close(observation));
    QVERIFY(f.ui.errors().isEmpty());
    if (closes) {
        // The observation is appended to the user label with nothing between, so a separating
        // space has to come from the observation itself, as in " TARDE" below.
        QCOMPARE(f.column(QStringLiteral("SELECT USUARIO FROM HYCAJA")).toString(),
            QStringLiteral("Usuario. ANA PEREZ") + observation);
        return;
    }
    QCOMPARE(f.ui.messages(),
        QStringList { QStringLiteral("La observación admite hasta 482 caracteres y tiene 483. Acórtela y vuelva a "
                                     "intentarlo; la caja sigue abierta.") });
    QVERIFY(f.ui.questions().isEmpty());
    QVERIFY(CashBoxPage::HayCajaAbierta(f.db()));
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM HYCAJA")).toInt(), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM SAID")).toInt(), 0);
}

void TestCashBoxPage::closing_writes_history_snapshot_and_removes_sold_out()
{
    Fixture f;
    // Article 40 still has 2 units; article 41 has none and is marked SEPARE '1'. After the
    // closing only 40 remains.
    seedArticle(f.db(), { 40, QStringLiteral("Cadena"), 2, 10000, 15000, kToday });
    seedArticle(f.db(), { 41, QStringLiteral("Dije vendido"), 0, 5000, 9000, kToday });
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SEPARE = '1' WHERE ID = 41"));
    seedContract(
        f.db(), { 7, QStringLiteral("0012345678"), QStringLiteral("LUZ DIAZ"), kToday, QStringLiteral("n"), 300000 });
    // The CAJAMAYOR amount, 70000, becomes SAID.CM.
    execSql(f.db(), QStringLiteral("INSERT INTO CAJAMAYOR (ID, VALORCAJA, FECHA) VALUES (1, 70000, '2026-12-01')"));
    // The 40000 still pending on this credit sale is shown at closing and subtracted in
    // PATRIMONIO.
    execSql(f.db(),
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, MONTO_TOTAL, COSTO_TOTAL, MONTO_PENDIENTE) VALUES "
                       "(1, 90000, 50000, 40000)"));
    QVERIFY(f.open(QStringLiteral("100.000")));
    // The leading space keeps the observation apart from the user label in HYCAJA.
    QVERIFY(f.close(QStringLiteral(" TARDE")));
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("VENTAS CREDITO: 40.000,00"),
            QStringLiteral("Caja cerrada con éxito. Saldo final: 100.000,00") }));
    // The closing rewrites the opening row as id 1 with the closing amount and comment; it does
    // not add a second row.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, FECHA, TIPOMOVIMIENTO, CAST(MONTO AS INTEGER), COMENTARIO FROM MCAJA")),
        QStringList { QStringLiteral("1|2026-12-13|cierre|100000|Cierre de caja") });
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO FROM HYCAJA")),
        QStringList { QStringLiteral("1|2026-12-13|100000|100000|Usuario. ANA PEREZ TARDE") });
    // TOTAL = 70 000 + 300 000 + 20 000 + 100 000; PATRIMONIO = 300 000 + 20 000 − 40 000.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, FECHA, CM, PATRIMONIO, CAJA, TOTAL FROM SAID")),
        QStringList { QStringLiteral("1|2026-12-13|70000|280000|100000|490000") });
    QCOMPARE(f.rows(QStringLiteral("SELECT ID FROM COMDIRECTA ORDER BY ID")), QStringList { QStringLiteral("40") });
    QVERIFY(!f.box().isOpen());
    // After closing, the opening amount shows 0,00 and the session's expected cash is "0".
    QCOMPARE(f.box().field(QStringLiteral("Apertura de Caja Monto:")), QStringLiteral("0,00"));
    QCOMPARE(f.core.session().expectedCash, QStringLiteral("0"));
}

// The history row fails after the closing row and the snapshot are written: nothing of the closing stays, and the
// box is still open.
void TestCashBoxPage::closing_rolled_back_on_failure()
{
    Fixture f;
    seedArticle(f.db(), { 41, QStringLiteral("Dije vendido"), 0, 5000, 9000, kToday });
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET SEPARE = '1' WHERE ID = 41"));
    // A trigger that always raises on HYCAJA inserts makes the history write fail after the
    // closing row and the snapshot are written.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_SIN_HISTORIAL FOR HYCAJA BEFORE INSERT AS BEGIN EXCEPTION PRUEBA_FALLA; "
                       "END"));
    QVERIFY(f.open(QStringLiteral("100.000")));
    QVERIFY(f.close());
    // One error, saying the box stays open, and no success message.
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.errors().first().contains(QStringLiteral("la caja sigue abierta")));
    QVERIFY(!f.ui.messages().join(QLatin1Char('\n')).contains(QStringLiteral("Caja cerrada")));
    // Everything rolls back together: MCAJA still says apertura, SAID and HYCAJA are empty, and
    // article 41 was not deleted.
    QCOMPARE(
        f.rows(QStringLiteral("SELECT ID, TIPOMOVIMIENTO FROM MCAJA")), QStringList { QStringLiteral("1|apertura") });
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM SAID")).toInt(), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM HYCAJA")).toInt(), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM COMDIRECTA")).toInt(), 1);
    QVERIFY(f.box().isOpen());
    QVERIFY(CashBoxPage::HayCajaAbierta(f.db()));
}

// Years of custody and portfolio, and a drawer holding three of the largest amounts a field takes: every sum
// passes 32 bits, and the box still passes, compares and closes with the exact figures.
void TestCashBoxPage::five_shop_years_close_to_the_peso()
{
    Fixture f;
    // Six custody rows of 999999999 give 5999999994 toward PATRIMONIO.
    for (int i = 1; i <= 6; ++i)
        execSql(f.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CAPITAL) VALUES (%1, 999999999)").arg(i));
    // Four portfolio rows of 999999999 give 3999999996.
    for (int i = 1; i <= 4; ++i)
        execSql(f.db(), QStringLiteral("INSERT INTO CARTERA (ID, CAPITAL) VALUES (%1, 999999999)").arg(i));
    // Three free incomes dated today add 2999999997 to the drawer: 100000 + 2999999997 =
    // 3000099997, past 32 bits.
    for (int i = 1; i <= 3; ++i)
        execSql(f.db(),
            QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA) VALUES (%1, 'AVALUO', 999999999, '%2')")
                .arg(i)
                .arg(kToday.toString(Qt::ISODate)));
    QVERIFY(f.open(QStringLiteral("100.000")));
    QCOMPARE(f.expected(), Q_INT64_C(3000099997));
    QCOMPARE(f.box().field(CashBoxPage::kTotalCaja), QStringLiteral("3.000.099.997,00"));
    // The session's copy keeps all ten digits with no separators.
    QCOMPARE(f.core.session().expectedCash, QStringLiteral("3000099997"));
    QVERIFY(f.close(QStringLiteral(" CIERRE")));
    QVERIFY(f.ui.errors().isEmpty());
    QCOMPARE(f.rows(QStringLiteral("SELECT CAST(MONTO AS BIGINT) FROM MCAJA")),
        QStringList { QStringLiteral("3000099997") });
    QCOMPARE(f.rows(QStringLiteral("SELECT CAJAINICIO, CIERRECAJA FROM HYCAJA")),
        QStringList { QStringLiteral("100000|3000099997") });
    // PATRIMONIO = 5 999 999 994 + 3 999 999 996; TOTAL adds the drawer.
    QCOMPARE(f.rows(QStringLiteral("SELECT CM, PATRIMONIO, CAJA, TOTAL FROM SAID")),
        QStringList { QStringLiteral("0|9999999990|3000099997|13000099987") });
}

// Another terminal saves an income between the closing's own pass and its writes: the cash recorded is read with
// the other figures, in the closing's transaction, and so counts that income.
void TestCashBoxPage::closing_records_one_moment()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    bool saved = false;
    // figuresChanged is emitted by the closing's own pass. The handler inserts 50000 of income
    // once, and only while the box is still open, as another terminal would.
    QObject::connect(&f.box(), &CashBoxPage::figuresChanged, &f.box(), [&] {
        if (saved || !CashBoxPage::HayCajaAbierta(f.db()))
            return;
        saved = true;
        execSql(f.db(),
            QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA) VALUES (1, 'AVALUO', 50000, '%1')")
                .arg(kToday.toString(Qt::ISODate)));
    });
    QVERIFY(f.close());
    QVERIFY(saved);
    QCOMPARE(
        f.rows(QStringLiteral("SELECT CAST(MONTO AS BIGINT) FROM MCAJA")), QStringList { QStringLiteral("150000") });
    QCOMPARE(f.rows(QStringLiteral("SELECT CIERRECAJA FROM HYCAJA")), QStringList { QStringLiteral("150000") });
    QCOMPARE(f.rows(QStringLiteral("SELECT CAJA, TOTAL FROM SAID")), QStringList { QStringLiteral("150000|150000") });
}

// Each user's closing keeps its own history row; closing again updates only that user's row.
void TestCashBoxPage::two_users_close_on_one_day()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    QVERIFY(f.close());
    f.signIn(QStringLiteral("LUIS ROJAS"));
    // Each opening after a closing takes the next MCAJA id.
    QVERIFY(f.open(QStringLiteral("200.000")));
    QVERIFY(f.close());
    f.signIn(QStringLiteral("ANA PEREZ"));
    QVERIFY(f.open(QStringLiteral("300.000")));
    QVERIFY(f.close());
    // The first user's second closing updates history row 1 to 300000; the second user's row 2
    // keeps 200000. SAID gains a row on every closing, and the MCAJA id ends at 3, one per
    // opening.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, CAJAINICIO, CIERRECAJA, USUARIO FROM HYCAJA ORDER BY ID")),
        (QStringList { QStringLiteral("1|300000|300000|Usuario. ANA PEREZ"),
            QStringLiteral("2|200000|200000|Usuario. LUIS ROJAS") }));
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM SAID")).toInt(), 3);
    QCOMPARE(f.column(QStringLiteral("SELECT ID FROM MCAJA")).toInt(), 3);
}

void TestCashBoxPage::failing_pass_is_told_once()
{
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    f.breakExpenses();
    // passFailed is what the timer's notice listens for. It is emitted once at the start of a run
    // of failed passes, not on every failed pass.
    QSignalSpy failures(&f.box(), &CashBoxPage::passFailed);
    QVERIFY(!f.box().RecalcularCaja());
    QVERIFY(!f.box().RecalcularCaja());
    QVERIFY(!f.box().RecalcularCaja());
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().first().toString().startsWith(QStringLiteral("Error al calcular la caja: ")));
    f.mendExpenses();
    // A successful pass ends the run of failures, so the next failure is signalled again.
    QVERIFY(f.box().RecalcularCaja());
    f.breakExpenses();
    QVERIFY(!f.box().RecalcularCaja());
    QCOMPARE(failures.size(), 2);
}

void TestCashBoxPage::failing_pass_of_an_operation_is_told_by_the_operation_alone_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("refresh") << CashBoxPage::kActualizar;
    QTest::newRow("one pass now") << CashBoxPage::kRecalcular;
    QTest::newRow("compare") << CashBoxPage::kComparar;
    QTest::newRow("close") << CashBoxPage::kCierre;
}

// The operator who pressed the button sees the failure in the operation's own error box; the timer's notice
// stays away, then and at the next passes that fail the same way.
void TestCashBoxPage::failing_pass_of_an_operation_is_told_by_the_operation_alone()
{
    QFETCH(QString, operation);
    Fixture f;
    QVERIFY(f.open(QStringLiteral("100.000")));
    f.breakExpenses();
    QSignalSpy failures(&f.box(), &CashBoxPage::passFailed);
    // Counted amount and observation are filled so that compare and close reach their pass, not a
    // missing-field refusal; the queued yes serves the closing's question.
    f.box().setField(CashBoxPage::kTotalFisico, QStringLiteral("60.000"));
    f.box().setField(CashBoxPage::kObservacion, QStringLiteral("CONTEO"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    f.box().run(operation, f.ui);
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.errors().first().startsWith(QStringLiteral("Error al calcular la caja: ")));
    // A later failed pass emits nothing, since the operation already showed this failure.
    QVERIFY(!f.box().RecalcularCaja());
    QCOMPARE(failures.size(), 0);
    // Even a closing leaves the box open when its pass fails.
    QVERIFY(CashBoxPage::HayCajaAbierta(f.db()));
}

void TestCashBoxPage::timer_runs_from_start_up()
{
    Fixture f;
    // The timer is already running once Core is built and the menu activated, before any cash box
    // operation runs.
    QVERIFY(f.core.cashBoxTimer().isActive());
    QCOMPARE(f.core.cashBoxTimer().interval(), CashBoxTimer::kInterval);
}

QTEST_GUILESS_MAIN(TestCashBoxPage)
#include "TestCashBoxPage.moc"
