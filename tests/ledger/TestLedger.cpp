/*
 * Checks the ledger's posting and reversal functions and the monthly summary builder by comparing
 * table contents as text. Each `_data` slot pairs an `Action` lambda with the rows it should leave
 * behind. The matching test slot runs that lambda on a fresh `TestDatabase`. It then reads
 * `BALANCE` or `BALANCEMENOR` back through the helpers below, which flatten each row to a
 * pipe-joined or slash-joined string. Every expectation is therefore an exact, ordered string-list
 * match. Reversal tests first seed neighbours that share numbers, sequence codes or accounts with
 * their target, so a reversal that takes too much or too little shows up as a changed key list.
 */
#include "base/Errors.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ledger/Ledger.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <functional>

using Action = std::function<void(Database&)>;
// Registering `Action` and `Lado` as metatypes lets `QTest::addColumn` and `QFETCH` carry a
// `std::function` and the side enum through the data tables.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Lado)

namespace {

// Posting tests date every entry on this day, and `rowsDated` counts rows on it. This confirms
// each written row kept the date that was passed, since `ledgerRows` leaves `FECHA` out.
const QDate kDay(2026, 3, 14);

// One BALANCE row per entry, in ID order: cuenta|nombre|tipo|debito|credito|saldo|descr|referencia|ref|n,
// an empty field for NULL.
QStringList ledgerRows(Database& db)
{
    // Ordering by `ID` gives write order, so each expected list also fixes the order in which a
    // posting writes its rows.
    Query query(db,
        QStringLiteral("SELECT NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, REFERENCIA, REF, N "
                       "FROM BALANCE ORDER BY ID"));
    query.exec();
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        // The bound of 10 must match the column count of the `SELECT` above; adding a column means
        // changing both and every expected row string.
        for (int i = 0; i < 10; ++i)
            fields << toText(query.value(i));
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// cuenta/n/referencia of every BALANCE row, in ID order.
QStringList ledgerKeys(Database& db)
{
    // Only these three fields are kept so that reversal tests can name rows compactly. The same
    // key can occur more than once, for example a purchase and its cost addition, which both give
    // `1100/2/25`.
    Query query(db, QStringLiteral("SELECT NUMERO_CUENTA, N, REFERENCIA FROM BALANCE ORDER BY ID"));
    query.exec();
    QStringList keys;
    while (query.next())
        keys << QStringLiteral("%1/%2/%3").arg(toText(query.value(0)), toText(query.value(1)), toText(query.value(2)));
    return keys;
}

// id|cuenta|nombre|tipo|debito|credito|saldo, in ID order.
QStringList summaryLines(Database& db)
{
    // Reads the generated summary including its `ID`, so tests also check that identifiers restart
    // at 1 after a regeneration.
    Query query(db,
        QStringLiteral("SELECT ID, NUMERO_CUENTA, NOMBRE_CUENTA, TIPO, DEBITO, CREDITO, SALDO FROM BALANCEMENOR "
                       "ORDER BY ID"));
    query.exec();
    QStringList lines;
    while (query.next()) {
        QStringList fields;
        // The bound of 7 matches the seven selected columns.
        for (int i = 0; i < 7; ++i)
            fields << toText(query.value(i));
        lines << fields.join(QLatin1Char('|'));
    }
    return lines;
}

// Counts the rows on one date, used to prove every row a posting wrote carries that date.
int rowsDated(Database& db, const QDate& day)
{
    Query query(db, QStringLiteral("SELECT COUNT(*) FROM BALANCE WHERE FECHA = :fecha"));
    query.bind(QStringLiteral("fecha"), day).exec();
    // A `COUNT(*)` query always yields exactly one row, so the result of `next()` is not checked.
    query.next();
    return query.value(0).toInt();
}

} // namespace

// QtTest runs each private slot as a test. A slot named `X_data` supplies the rows that `QFETCH`
// reads in slot `X`, which then runs once per row.
class TestLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postingPatterns_data();
    void postingPatterns();
    void reversals_data();
    void reversals();
    void summaryNamedAfterFirstRowMet_data();
    void summaryNamedAfterFirstRowMet();
    void summaryMonthBounds_data();
    void summaryMonthBounds();
    void summaryOfEmptyMonthLeavesTableEmpty();
    void summaryOverflowWritesNothing_data();
    void summaryOverflowWritesNothing();
    void workInsideTheCallersTransaction();
};

// Each row posts one entry into an empty ledger. The expected strings fix the account code, name,
// type, side, amount, saldo, description, number, concept and the final `N` field that identifies
// the kind of movement.
void TestLedger::postingPatterns_data()
{
    using namespace Ledger;
    QTest::addColumn<Action>("post");
    QTest::addColumn<QStringList>("rows");

    // Intakes write `N` 0 and use the contract number as `REFERENCIA` and the article text as
    // `REF`, giving three rows on 1100, 1400 and 1200. The exact column each amount lands in
    // differs per intake kind and is pinned here.
    QTest::newRow("gold intake 1 000 000")
        << Action([](Database& db) {
               postContractIntake(db, IntakeKind::Oro, kDay, 7, QStringLiteral("Anillo 18k"), 1000000);
           })
        << QStringList { QStringLiteral(
                             "1100|Caja y Bancos|Activo||1000000|1000000|Entrega de efec x empeño|7|Anillo 18k|0"),
               QStringLiteral("1400|Inventario de Bienes Empeñados|Activo||1000000|-1000000|Monto prestado por "
                              "empeño|7|Anillo 18k|0"),
               QStringLiteral("1200|Cuentas por Cobrar|Activo||1000000|-1000000|Artículo recibido en empeño|7|Anillo "
                              "18k|0") };
    QTest::newRow("appliance intake 1 000 000")
        << Action([](Database& db) {
               postContractIntake(db, IntakeKind::Electrodomestico, kDay, 8, QStringLiteral("Nevera Haceb"), 1000000);
           })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo|1000000||1000000|Entrega de efectivo por empeño|8|Nevera Haceb|0"),
               QStringLiteral("1400|Inventario de Bienes Empeñados|Activo||1000000|-1000000|Monto prestado por "
                              "empeño|8|Nevera Haceb|0"),
               QStringLiteral("1200|Cuentas por Cobrar|Activo||1000000|-1000000|Artículo recibido en empeño|8|Nevera "
                              "Haceb|0")
           };
    QTest::newRow("vehicle intake")
        << Action([](Database& db) {
               postContractIntake(db, IntakeKind::Vehiculo, kDay, 9, QStringLiteral("Moto AKT 125"), 4500000);
           })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo|4500000||4500000|Entrega de efectivo por empeño|9|Moto AKT 125|0"),
               QStringLiteral("1400|Inventario de Bienes Empeñados|Activo||4500000|-4500000|Monto prestado por "
                              "empeño|9|Moto AKT 125|0"),
               QStringLiteral("1200|Cuentas por Cobrar|Activo||4500000|-4500000|Artículo recibido en empeño|9|Moto AKT "
                              "125|0")
           };
    // Additions use `N` 5, which is what lets `reverseAddition` remove them without touching the
    // `N` 0 intake rows of the same contract.
    QTest::newRow("addition")
        << Action([](Database& db) { postAddition(db, kDay, 3, QStringLiteral("Anillo 18k"), 200000); })
        << QStringList { QStringLiteral(
                             "1100|Caja y Bancos|Activo|200000||200000|Adición de efectivo por incremento de "
                             "empeño|3|Anillo 18k|5"),
               QStringLiteral(
                   "1400|Inventario de Bienes Empeñados|Activo||200000|-200000|Ajuste del valor del artículo "
                   "por incremento de empeño|3|Anillo 18k|5"),
               QStringLiteral("1200|Cuentas por Cobrar|Activo||200000|-200000|Incremento del préstamo sobre el "
                              "empeño|3|Anillo 18k|5") };
    // Extension payments and capital payments both use `N` 6. In the reversal tests they are told
    // apart only by their number.
    QTest::newRow("extension payment 150 000")
        << Action([](Database& db) { postExtensionPayment(db, kDay, 10, QStringLiteral("Prórroga marzo"), 150000); })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo|150000||150000|Pago de intereses de empeño|10|Prórroga marzo|6"),
               QStringLiteral("4200|Ingresos por Intereses de Empeños|Ingreso||150000|-150000|Intereses ganados por "
                              "empeño|10|Prórroga marzo|6")
           };
    QTest::newRow("capital payment")
        << Action([](Database& db) { postCapitalPayment(db, kDay, 11, QStringLiteral("Abono capital"), 400000); })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo||400000|-400000|Pago de liberación de empeño|11|Abono capital|6"),
               QStringLiteral("1200|Cuentas por Cobrar|Activo|400000||400000|Reducción de deuda por pago de "
                              "empeño|11|Abono capital|6"),
               QStringLiteral("1400|Inventario de Bienes Empeñados|Activo|400000||400000|Inventario de Bienes "
                              "Empeñados|11|Abono capital|6")
           };
    // Purchases and cost additions share `N` 2. The reversal test expects `reversePurchase` to
    // take both for the same number.
    QTest::newRow("purchase")
        << Action([](Database& db) { postPurchase(db, kDay, 25, QStringLiteral("Taladro DeWalt"), 360000); })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo||360000|-360000|Pago por compra de artículo|25|Taladro DeWalt|2"),
               QStringLiteral("1400|Inventario de Artículos para Venta|Activo|360000||360000|Compra de artículo para "
                              "venta|25|Taladro DeWalt|2")
           };
    QTest::newRow("cost addition")
        << Action([](Database& db) { postCostAddition(db, kDay, 25, QStringLiteral("Taladro DeWalt"), 40000); })
        << QStringList {
               QStringLiteral(
                   "1100|Caja y Bancos|Activo||40000|-40000|Adicion por compra de artículo|25|Taladro DeWalt|2"),
               QStringLiteral("1400|Inventario de Artículos para Venta|Activo|40000||40000|Adiccion Compra de artículo "
                              "para venta|25|Taladro DeWalt|2")
           };
    // The sale total goes to 1100 and 4100, and the unit cost to 5100 and 1400. The amounts 500000
    // and 180000 appear in that order.
    QTest::newRow("counter sale: total, then the unit cost")
        << Action([](Database& db) { postCounterSale(db, kDay, 25, QStringLiteral("Taladro DeWalt"), 500000, 180000); })
        << QStringList { QStringLiteral("1100|Caja y Bancos|Activo|500000||500000|Ingreso por venta directa en "
                                        "efectivo|25|Taladro DeWalt|3"),
               QStringLiteral("4100|Inventario de Artículos para Venta|Ventas||500000|-500000|Registro de venta "
                              "directa|25|Taladro DeWalt|3"),
               QStringLiteral(
                   "5100|Costo de Ventas|Gasto|180000||180000|Costo del artículo vendido|25|Taladro DeWalt|3"),
               QStringLiteral("1400|Inventario de Artículos para Venta|Activo||180000|-180000|Salida de inventario por "
                              "venta|25|Taladro DeWalt|3") };
    // Row order differs from the counter sale: the cost row comes first, then the two total rows,
    // then the inventory row. This entry uses `N` 10.
    QTest::newRow("credit sale: cost, total, total, cost")
        << Action([](Database& db) { postCreditSale(db, kDay, 4, QStringLiteral("Televisor LG"), 1200000, 700000); })
        << QStringList { QStringLiteral(
                             "5100|Costo de Ventas|Gasto|700000||700000|Costo del artículo vendido|4|Televisor LG|10"),
               QStringLiteral("1100|Clientes|Activo|1200000||1200000|Venta a crédito|4|Televisor LG|10"),
               QStringLiteral("4100|Ventas|Ingreso||1200000|-1200000|Venta a crédito|4|Televisor LG|10"),
               QStringLiteral("1200|Inventario|Activo||700000|-700000|Salida de inventario|4|Televisor LG|10") };
    // The 1300 row carries its 50000 under `credito` while its saldo stays positive; the
    // expectation fixes that sign.
    QTest::newRow("cash receipt 50 000, positive credit row")
        << Action([](Database& db) { postCashReceipt(db, kDay, 9, QStringLiteral("María Pérez"), 50000); })
        << QStringList { QStringLiteral("1100|Caja|Activo|50000||50000|Ingreso por pago de crédito|9|María Pérez|12"),
               QStringLiteral(
                   "1300|Cuentas por Cobrar|Activo||50000|50000|Pago recibido de cliente|9|María Pérez|12") };
    // Free income writes `N` 4 and uses the given number as its reference.
    QTest::newRow("free income, referring to its entry")
        << Action([](Database& db) { postFreeIncome(db, kDay, 3, QStringLiteral("Reparación de cadena"), 30000); })
        << QStringList { QStringLiteral("1100|Caja y Bancos|Activo|30000||30000|Ingreso libre por servicio "
                                        "adicional|3|Reparación de cadena|4"),
               QStringLiteral(
                   "4200|Ingresos No Operativos|Ingreso||30000|-30000|Registro de ingreso libre|3|Reparación de "
                   "cadena|4") };

    // Lets one table drive all nine expense kinds through the loop below, with only the kind and
    // its expected rows differing.
    struct ExpenseCase
    {
        // String literals are used here, so the pointer handed to `QTest::newRow` stays valid.
        const char* name;
        ExpenseKind kind;
        QStringList rows;
    };
    // Every expense posts 800 000 for IDREG 15 with the concept "Marzo".
    const ExpenseCase expenses[] = {
        { "expense rent", ExpenseKind::Alquiler,
            { QStringLiteral("5101|Gastos de Alquiler |Gastos|800000||800000|Pago de  Alquiler|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago de Arriendo|15|Marzo|1") } },
        { "expense utilities", ExpenseKind::Servicios,
            { QStringLiteral("5201|Gasto Ser. Publico|Gastos|800000||800000|Pago de  Servicios|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago de Servicios|15|Marzo|1") } },
        { "expense payroll", ExpenseKind::Nomina,
            { QStringLiteral("5301|Gasto Nomina|Gastos|800000||800000|Pago de  Nomina|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago de Nomina de Empleados|15|Marzo|1") } },
        { "expense owner withdrawal", ExpenseKind::RetiroPropietario,
            { QStringLiteral(
                  "3110| Retiros del Propietario|Patrimonio|800000||800000|Retiros del Propietario|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Salida de efectivo por retiro del "
                               "propietario|15|Marzo|1") } },
        { "expense maintenance", ExpenseKind::Mantenimiento,
            { QStringLiteral("5401| Gastos de Mantenimiento |Gastos|800000||800000|Mantenimientos|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago Mantenimientis(General)|15|Marzo|1") } },
        { "expense advertising", ExpenseKind::Publicidad,
            { QStringLiteral("5501| Gastos de Publicidad |Gastos|800000||800000|Pago de  Publicida|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago Publicida|15|Marzo|1") } },
        { "expense suppliers", ExpenseKind::Proveedores,
            { QStringLiteral("1400|Inv de Articulos para venta|Activo|800000||800000|Compras CR|15|Marzo|1"),
                QStringLiteral("2100|Proveedores|Pasivo||800000|-800000|Deuda con proveedor|15|Marzo|1"),
                QStringLiteral("1100|Caja y Bancos|Activo||800000|-800000|Pago Efectivo|15|Marzo|1"),
                QStringLiteral("2100|Proveedores|Pasivo|800000||800000|Pago de deuda a proveedor|15|Marzo|1") } },
        { "expense transport", ExpenseKind::Transporte,
            { QStringLiteral("510501|Gasto de Transporte|Gasto|800000||800000|Pago transporte|15|Marzo|1"),
                QStringLiteral("110505|Caja|Activo||800000|-800000|Salida por transporte|15|Marzo|2") } },
        { "expense supplies", ExpenseKind::Insumos,
            { QStringLiteral("510504|Gastos de compras e insumos|Gasto|800000||800000|Compra insumos|15|Marzo|1"),
                QStringLiteral("110505|Caja|Activo||800000|-800000|Salida por compra insumos|15|Marzo|2") } },
    };
    // Adds one data row per expense kind, using the `name` as the row tag.
    for (const ExpenseCase& expense : expenses) {
        // The kind is copied so the lambda captures a value. The `Action` runs in
        // `postingPatterns()` after this function has returned, when a reference into `expenses`
        // would no longer be valid.
        const ExpenseKind kind = expense.kind;
        QTest::newRow(expense.name) << Action([kind](Database& db) {
            // All kinds share the number 15, the concept "Marzo" and 800000. Most write `N` 1 on
            // every row, but transport and supplies write `N` 1 on the expense row and `N` 2 on
            // the cash row.
            postExpense(db, kind, kDay, 15, QStringLiteral("Marzo"), 800000);
        }) << expense.rows;
    }

    // `GuardarMovimientoBalance` writes a `Movimiento` directly. The expected row shows the fields
    // in order: date, account, name, type, side, amount, saldo, description, number, concept, `N`.
    // With `Lado::Credito` the 75000 lands under `credito` while the saldo stays as passed.
    QTest::newRow("one movement as given")
        << Action([](Database& db) {
               GuardarMovimientoBalance(db,
                   Movimiento { kDay, 1300, QStringLiteral("Cuentas por Cobrar"), QStringLiteral("Activo"),
                       Lado::Credito, 75000, 75000, QStringLiteral("Pago recibido de cliente"), 21,
                       QStringLiteral("Ana Ruiz"), 12 });
           })
        << QStringList { QStringLiteral(
               "1300|Cuentas por Cobrar|Activo||75000|75000|Pago recibido de cliente|21|Ana Ruiz|12") };
}

// Each data row gets its own `TestDatabase`, so `BALANCE` holds only what the action wrote.
void TestLedger::postingPatterns()
{
    QFETCH(Action, post);
    QFETCH(QStringList, rows);
    TestDatabase test;
    post(test.db());
    QCOMPARE(ledgerRows(test.db()), rows);
    // Requires every written row to carry `kDay`, not just the rows that were compared as text.
    QCOMPARE(rowsDated(test.db(), kDay), rows.size());
}

// Each row names a reversal and the `cuenta/N/referencia` keys it must remove from the ledger
// seeded in `reversals()`. All other keys must survive, still in `ID` order.
void TestLedger::reversals_data()
{
    using namespace Ledger;
    QTest::addColumn<Action>("reverse");
    QTest::addColumn<QStringList>("removed");

    // Removes only the `N` 0 rows of contract 7. The addition for 7 (`N` 5) and the intake for
    // contract 8 remain.
    QTest::newRow("contract") << Action([](Database& db) {
        reverseContractIntake(db, 7);
    }) << QStringList { QStringLiteral("1100/0/7"), QStringLiteral("1400/0/7"), QStringLiteral("1200/0/7") };
    // Removes the `N` 5 rows of number 7 while leaving that contract's `N` 0 intake rows.
    QTest::newRow("addition") << Action([](Database& db) {
        reverseAddition(db, 7);
    }) << QStringList { QStringLiteral("1100/5/7"), QStringLiteral("1400/5/7"), QStringLiteral("1200/5/7") };
    // Number 10 also has a transport expense, a free income and a purchase. Only the `N` 6 rows
    // go, and capital payment 11 (also `N` 6) stays.
    QTest::newRow("extension payment leaves the capital payment")
        << Action([](Database& db) { reverseExtensionPayment(db, 10); })
        << QStringList { QStringLiteral("1100/6/10"), QStringLiteral("4200/6/10") };
    QTest::newRow("capital payment") << Action([](Database& db) {
        reverseCapitalPayment(db, 11);
    }) << QStringList { QStringLiteral("1100/6/11"), QStringLiteral("1200/6/11"), QStringLiteral("1400/6/11") };
    // `reversePayment` removes every `N` 6 row of number 11 across accounts 1100, 1200 and 1400.
    QTest::newRow("payment, whatever the accounts")
        << Action([](Database& db) { reversePayment(db, 11); })
        << QStringList { QStringLiteral("1100/6/11"), QStringLiteral("1200/6/11"), QStringLiteral("1400/6/11") };
    // Two key pairs are listed because the purchase and its cost addition produce identical keys.
    // The counter sale for 25 (`N` 3) must stay.
    QTest::newRow("purchase takes its cost addition, not the sale")
        << Action([](Database& db) { reversePurchase(db, 25); })
        << QStringList { QStringLiteral("1100/2/25"), QStringLiteral("1400/2/25"), QStringLiteral("1100/2/25"),
               QStringLiteral("1400/2/25") };
    // Expects only the transport expense's rows: 510501 with `N` 1 and 110505 with `N` 2. Purchase
    // 10 also has `N` 2 rows, on accounts 1100 and 1400, and those remain.
    QTest::newRow("transport expense takes its cash row, not the purchase of the same number")
        << Action([](Database& db) { Ledger::reverseExpense(db, 10); })
        << QStringList { QStringLiteral("510501/1/10"), QStringLiteral("110505/2/10") };
    // Free income 11 and every other row numbered 10 must remain.
    QTest::newRow("free income takes only its own rows")
        << Action([](Database& db) { reverseFreeIncome(db, 10); })
        << QStringList { QStringLiteral("1100/4/10"), QStringLiteral("4200/4/10") };
    // The supplier expense writes 2100 twice, so that key is listed twice and both occurrences
    // must disappear.
    QTest::newRow("supplier expense") << Action([](Database& db) { Ledger::reverseExpense(db, 11); })
                                      << QStringList { QStringLiteral("1400/1/11"), QStringLiteral("2100/1/11"),
                                             QStringLiteral("1100/1/11"), QStringLiteral("2100/1/11") };
    // Judging by the removed key, the arguments are account, `N` and number. Only the 1100 row of
    // extension payment 10 goes, and its 4200 row stays.
    QTest::newRow("one account") << Action([](Database& db) { BorrarMovimientosBalance(db, 1100, 6, 10); })
                                 << QStringList { QStringLiteral("1100/6/10") };
    // An unmatched number must remove nothing and must not throw, since any exception would fail
    // the test.
    QTest::newRow("unknown number") << Action([](Database& db) { reverseContractIntake(db, 99); }) << QStringList {};
}

// Every row of the table starts from the same seeded ledger, so reversals are always judged
// against the same neighbours.
void TestLedger::reversals()
{
    QFETCH(Action, reverse);
    QFETCH(QStringList, removed);
    TestDatabase test;
    Database& db = test.db();
    // Neighbours that share a number or a code with what a reversal removes.
    using namespace Ledger;
    // Two contracts, an addition for the first, two payments, a purchase with cost addition and
    // sale, two expenses and two free incomes. Numbers 7, 10, 11 and 25 recur across these kinds
    // on purpose.
    postContractIntake(db, IntakeKind::Oro, kDay, 7, QStringLiteral("Anillo"), 1000000);
    postContractIntake(db, IntakeKind::Electrodomestico, kDay, 8, QStringLiteral("Nevera"), 900000);
    postAddition(db, kDay, 7, QStringLiteral("Anillo"), 100000);
    postExtensionPayment(db, kDay, 10, QStringLiteral("Prórroga"), 150000);
    postCapitalPayment(db, kDay, 11, QStringLiteral("Abono"), 300000);
    postPurchase(db, kDay, 25, QStringLiteral("Taladro"), 360000);
    postCostAddition(db, kDay, 25, QStringLiteral("Taladro"), 40000);
    postCounterSale(db, kDay, 25, QStringLiteral("Taladro"), 500000, 180000);
    postExpense(db, ExpenseKind::Transporte, kDay, 10, QStringLiteral("Taxi"), 20000);
    postExpense(db, ExpenseKind::Proveedores, kDay, 11, QStringLiteral("Proveedor"), 250000);
    postFreeIncome(db, kDay, 10, QStringLiteral("Limpieza"), 15000);
    postFreeIncome(db, kDay, 11, QStringLiteral("Lavado"), 5000);
    // A purchase numbered as the transport expense: its N 2 rows are not the expense's.
    postPurchase(db, kDay, 10, QStringLiteral("Bolso"), 50000);

    // The expectation is derived from the real ledger, so changes to the seed need no edit here.
    // `QVERIFY2` stops the test and prints a listed key that was never present, which catches
    // stale data rows.
    QStringList expected = ledgerKeys(db);
    // `removeOne` drops a single occurrence per listed key, which is why duplicate keys must be
    // listed once for each row expected to go.
    for (const QString& key : removed)
        QVERIFY2(expected.removeOne(key), qPrintable(key));
    reverse(db);
    // Comparing whole ordered lists also catches a reversal that removes extra rows or reorders
    // what remains.
    QCOMPARE(ledgerKeys(db), expected);
}

// Expects one summary line per account code in the order codes are first met by key. Each line
// takes the name and type of that first row. Account 1100 is therefore "Clientes" when the credit
// sale comes first and "Caja y Bancos" when the extension payment does. Either way its debit is
// 1200000 + 150000 = 1350000.
void TestLedger::summaryNamedAfterFirstRowMet_data()
{
    QTest::addColumn<Action>("post");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("credit sale first")
        << Action([](Database& db) {
               Ledger::postCreditSale(db, QDate(2026, 3, 5), 4, QStringLiteral("Televisor"), 1200000, 700000);
               Ledger::postExtensionPayment(db, QDate(2026, 3, 20), 10, QStringLiteral("Prórroga"), 150000);
           })
        << QStringList { QStringLiteral("1|5100|Costo de Ventas|Gasto|700000|0|700000"),
               QStringLiteral("2|1100|Clientes|Activo|1350000|0|1350000"),
               QStringLiteral("3|4100|Ventas|Ingreso|0|1200000|-1200000"),
               QStringLiteral("4|1200|Inventario|Activo|0|700000|-700000"),
               QStringLiteral("5|4200|Ingresos por Intereses de Empeños|Ingreso|0|150000|-150000") };
    // Key order, not date order: the later-dated payment was written first.
    QTest::newRow("extension payment first, dated later")
        << Action([](Database& db) {
               // The payment is dated 20 March but written before the sale dated 5 March, so it
               // names 1100 and takes summary ID 1.
               Ledger::postExtensionPayment(db, QDate(2026, 3, 20), 10, QStringLiteral("Prórroga"), 150000);
               Ledger::postCreditSale(db, QDate(2026, 3, 5), 4, QStringLiteral("Televisor"), 1200000, 700000);
           })
        << QStringList { QStringLiteral("1|1100|Caja y Bancos|Activo|1350000|0|1350000"),
               QStringLiteral("2|4200|Ingresos por Intereses de Empeños|Ingreso|0|150000|-150000"),
               QStringLiteral("3|5100|Costo de Ventas|Gasto|700000|0|700000"),
               QStringLiteral("4|4100|Ventas|Ingreso|0|1200000|-1200000"),
               QStringLiteral("5|1200|Inventario|Activo|0|700000|-700000") };
}

// Shared setup for both rows of the table above.
void TestLedger::summaryNamedAfterFirstRowMet()
{
    QFETCH(Action, post);
    QFETCH(QStringList, lines);
    TestDatabase test;
    Database& db = test.db();
    // Rows of the neighbouring months come first in key order and must neither name nor add to a line.
    Ledger::postCashReceipt(db, QDate(2026, 2, 28), 1, QStringLiteral("Ana"), 50000);
    // Both cash receipts post to 1100 and 1300 just outside March. The expected lines show neither
    // account 1300 nor their 50000, so rows outside the month are excluded.
    Ledger::postCashReceipt(db, QDate(2026, 4, 1), 2, QStringLiteral("Ana"), 50000);
    post(db);
    // A previous run's lines go, and the identifiers start again at 1.
    GenerarBalanceMenor(db, 2, 2026);
    // The February run leaves lines from the 28 February receipt. The March expectation starting
    // at ID 1 and lacking them shows regeneration first clears the table.
    GenerarBalanceMenor(db, 3, 2026);
    QCOMPARE(summaryLines(db), lines);
}

// `debito` is the expected decimal sum for the month. Because each day's amount is a distinct
// power of ten, each digit shows whether one day was counted.
void TestLedger::summaryMonthBounds_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("ano");
    QTest::addColumn<QString>("debito");

    QTest::newRow("november") << 11 << 2025 << QStringLiteral("1");
    // December counts 1 December (10) and 31 December (100), giving 110. It excludes 30 November
    // (1) and 1 January (1000), so the upper bound crosses into 2026 correctly.
    QTest::newRow("december, into the next year") << 12 << 2025 << QStringLiteral("110");
    // January takes 1000 + 10000 = 11000, leaving out 31 December and 1 February.
    QTest::newRow("january") << 1 << 2026 << QStringLiteral("11000");
    // February holds only 1 February (100000). The amount on 1 March (1000000) must not be
    // counted.
    QTest::newRow("february") << 2 << 2026 << QStringLiteral("100000");
}

void TestLedger::summaryMonthBounds()
{
    QFETCH(int, mes);
    QFETCH(int, ano);
    QFETCH(QString, debito);
    TestDatabase test;
    Database& db = test.db();
    // Each day's amount is its own power of ten, so the sum tells which days were counted.
    const std::pair<QDate, qint32> days[] = { { QDate(2025, 11, 30), 1 }, { QDate(2025, 12, 1), 10 },
        { QDate(2025, 12, 31), 100 }, { QDate(2026, 1, 1), 1000 }, { QDate(2026, 1, 31), 10000 },
        { QDate(2026, 2, 1), 100000 }, { QDate(2026, 3, 1), 1000000 } };
    // Every free income uses number 1, so the month alone decides which amounts reach the two
    // lines.
    for (const auto& [day, amount] : days)
        Ledger::postFreeIncome(db, day, 1, QStringLiteral("Servicio"), amount);
    GenerarBalanceMenor(db, mes, ano);
    // The 4200 line repeats the sum under `CREDITO` with a negative saldo, for example
    // `0|110|-110` for December.
    QCOMPARE(summaryLines(db),
        QStringList({ QStringLiteral("1|1100|Caja y Bancos|Activo|%1|0|%1").arg(debito),
            QStringLiteral("2|4200|Ingresos No Operativos|Ingreso|0|%1|-%1").arg(debito) }));
}

// March has the 1100 and 4200 rows of the extension payment, giving two lines. June has no rows,
// and regenerating it must still delete March's lines instead of leaving them.
void TestLedger::summaryOfEmptyMonthLeavesTableEmpty()
{
    TestDatabase test;
    Database& db = test.db();
    Ledger::postExtensionPayment(db, kDay, 10, QStringLiteral("Prórroga"), 150000);
    GenerarBalanceMenor(db, 3, 2026);
    QCOMPARE(countRows(db, QStringLiteral("BALANCEMENOR")), 2);
    GenerarBalanceMenor(db, 6, 2026);
    QCOMPARE(countRows(db, QStringLiteral("BALANCEMENOR")), 0);
}

// Each row carries the side, the amount and the saldo written twice before the March summary runs.
void TestLedger::summaryOverflowWritesNothing_data()
{
    QTest::addColumn<Lado>("lado");
    QTest::addColumn<qint32>("monto");
    QTest::addColumn<qint32>("saldo");

    // Two debits of 1100000000 sum to 2200000000, above 2147483647.
    QTest::newRow("debits above the range") << Lado::Debito << 1100000000 << 1100000000;
    // Two saldos of -1100000000 sum to -2200000000, below -2147483648, while the credit amounts
    // stay at 1.
    QTest::newRow("saldo below the range") << Lado::Credito << 1 << -1100000000;
}

// A February summary is built first so its lines serve as the snapshot that the failed March run
// must not disturb.
void TestLedger::summaryOverflowWritesNothing()
{
    QFETCH(Lado, lado);
    QFETCH(qint32, monto);
    QFETCH(qint32, saldo);
    TestDatabase test;
    Database& db = test.db();
    Ledger::postExtensionPayment(db, QDate(2026, 2, 10), 9, QStringLiteral("Prórroga"), 150000);
    GenerarBalanceMenor(db, 2, 2026);
    const QStringList february = summaryLines(db);
    // Each row fits; the second one takes the sum past 2 147 483 647 (or below its negative).
    for (int i = 0; i < 2; ++i) {
        // Distinct numbers 1 and 2 keep the two rows separate, and both fall in March on `kDay`.
        GuardarMovimientoBalance(db,
            Movimiento { kDay, 1100, QStringLiteral("Caja y Bancos"), QStringLiteral("Activo"), lado, monto, saldo,
                QStringLiteral("Prueba"), i + 1, QString(), 1 });
    }
    // The summing step must report `OverflowError` rather than wrap around.
    QVERIFY_THROWS_EXCEPTION(OverflowError, GenerarBalanceMenor(db, 3, 2026));
    // February's lines must survive unchanged, so the failure leaves neither a cleared table nor
    // partial March lines.
    QCOMPARE(summaryLines(db), february);
}

// Checks that posting, reversing and summarising use the caller's open transaction rather than
// committing their own work.
void TestLedger::workInsideTheCallersTransaction()
{
    TestDatabase test;
    Database& db = test.db();
    Ledger::postExtensionPayment(db, kDay, 10, QStringLiteral("Prórroga"), 150000);
    GenerarBalanceMenor(db, 3, 2026);
    const QStringList keys = ledgerKeys(db);
    // Snapshots taken before the transaction are what the ledger and summary must return to
    // afterwards.
    const QStringList march = summaryLines(db);
    {
        Transaction tx(db);
        Ledger::postCapitalPayment(db, kDay, 11, QStringLiteral("Abono"), 400000);
        Ledger::reverseExtensionPayment(db, 10);
        GenerarBalanceMenor(db, 3, 2026);
        // Inside the transaction the capital payment adds 1100, 1200 and 1400, and the reversal
        // removes the extension payment's 1100 and 4200. That gives three March lines, which shows
        // the work was visible before the rollback.
        QCOMPARE(summaryLines(db).size(), 3);
    } // rolled back: nothing of it may have committed on its own
    QCOMPARE(ledgerKeys(db), keys);
    QCOMPARE(summaryLines(db), march);
}

// Generates `main` with a non-GUI application object. The `.moc` include is needed because a
// `Q_OBJECT` class is defined in this source file.
QTEST_GUILESS_MAIN(TestLedger)
#include "TestLedger.moc"
