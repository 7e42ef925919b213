/*
 * Writes accounting movements into BALANCE from fixed posting patterns, deletes them again by
 * account, operation code N and reference, and rebuilds the monthly summary in BALANCEMENOR. Each
 * public Ledger function picks a pattern, a constant array of PostingRow, and passes it to post.
 * post turns each row into a Movimiento carrying the operation's main amount or its cost, the
 * row's side and a signed SALDO, then inserts them all through one prepared statement. Reversals
 * delete by the keys a pattern wrote: its account numbers with its N code, or the N code alone for
 * payments and expenses. GenerarBalanceMenor groups one calendar month of BALANCE per account and
 * replaces BALANCEMENOR's whole content with those totals.
 */
#include "ledger/Ledger.h"

#include "base/Errors.h"
#include "base/Money.h"
#include "db/Database.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QList>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

namespace {

// insertMovement binds every named parameter here on each call; DEBITO and CREDITO are both bound,
// one with the amount and the other with a typed null.
const QString kInsertMovimiento = QStringLiteral(
    "INSERT INTO BALANCE (FECHA, NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, REFERENCIA, "
    "REF, N) "
    "VALUES (:fecha, :numero_cuenta, :cuenta, :tipo_cuenta, :debito, :credito, :saldo, :descr, :referencia, :ref, "
    ":n)");

// A row goes only when account, code and reference all match, so other operations posted on the
// same account with the same reference survive.
const QString kDeleteCuentaN
    = QStringLiteral("DELETE FROM balance WHERE numero_cuenta = :cuenta AND n = :n AND referencia = :referencia");

// Expenses and payments go by code and reference alone, whatever the account.
const QString kDeleteN = QStringLiteral("DELETE FROM balance WHERE n = :n AND referencia = :referencia");

// There is no WHERE clause, so the whole table is cleared before a month is written back.
const QString kDeleteBalanceMenor = QStringLiteral("DELETE FROM balancemenor");

// One line per account of the month, named after its row with the lowest ID. Sums in BIGINT so that a
// month which leaves 32 bits is seen as such, not wrapped. The FECHA range keeps IX_BALANCE_FECHA in use.
const QString kResumenMes
    = QStringLiteral("SELECT g.NUMERO_CUENTA, f.CUENTA, f.TIPO_CUENTA, g.DEBITO, g.CREDITO, g.SALDO "
                     "FROM (SELECT NUMERO_CUENTA, MIN(ID) AS PRIMERO, "
                     "             COALESCE(SUM(CAST(DEBITO AS BIGINT)), 0) AS DEBITO, "
                     "             COALESCE(SUM(CAST(CREDITO AS BIGINT)), 0) AS CREDITO, "
                     "             COALESCE(SUM(CAST(SALDO AS BIGINT)), 0) AS SALDO "
                     "      FROM BALANCE "
                     "      WHERE FECHA >= :desde AND FECHA < :hasta "
                     "      GROUP BY NUMERO_CUENTA) g "
                     "JOIN BALANCE f ON f.ID = g.PRIMERO "
                     "ORDER BY g.PRIMERO");

// ID is bound explicitly, counting up from nextId, and is not left to the database.
const QString kInsertBalanceMenor
    = QStringLiteral("INSERT INTO BALANCEMENOR (ID, NUMERO_CUENTA, NOMBRE_CUENTA, TIPO, DEBITO, CREDITO, SALDO) "
                     "VALUES (:id, :numero_cuenta, :nombre_cuenta, :tipo, :debito, :credito, :saldo)");

// Operation codes as N stores them.
constexpr int kNIntake = 0;
constexpr int kNExpense = 1;
constexpr int kNPurchase = 2;
constexpr int kNCounterSale = 3;
constexpr int kNFreeIncome = 4;
constexpr int kNAddition = 5;
constexpr int kNPayment = 6;
constexpr int kNCreditSale = 10;
constexpr int kNCashReceipt = 12;

// Which of the operation's amounts a row carries; only the sales have a second one (the cost).
enum class Amount { Main, Cost };
// Two rows carry +amount although the amount sits in CREDITO.
enum class Sign { Natural, Positive };

// The template of one BALANCE row; post fills in the date, reference, ref text, amount and SALDO
// when the operation is posted.
struct PostingRow
{
    int account;
    const char* name; // UTF-8, blanks included, exactly as the reports group and print them
    const char* type;
    // Chooses the column: Debito puts the amount in DEBITO, Credito puts it in CREDITO, and the
    // other column is NULL.
    Lado side;
    // Read together with side: a debit row, or a row marked Positive, stores +amount in SALDO; any
    // other credit row stores -amount.
    Sign sign;
    const char* descr;
    // The code stored in N, which reversals match on; a row may carry a code other than its
    // pattern's, as the transport and supplies cash rows show.
    int n;
    Amount amount;
};

using Pattern = std::span<const PostingRow>;

// Short names keep each pattern row on one line: side, SALDO sign, amount.
constexpr Lado D = Lado::Debito;
constexpr Lado C = Lado::Credito;
constexpr Sign S = Sign::Natural;
constexpr Sign P = Sign::Positive;
constexpr Amount M = Amount::Main;
constexpr Amount K = Amount::Cost;

constexpr const char* kCajaBancos = "Caja y Bancos";
constexpr const char* kEmpenados = "Inventario de Bienes Empeñados";
constexpr const char* kParaVenta = "Inventario de Artículos para Venta";
constexpr const char* kPorCobrar = "Cuentas por Cobrar";

// The cash row is a credit marked Positive, so it fills CREDITO but still stores +amount in SALDO.
// The other intake debits it instead, so both give SALDO +a, -a, -a.
constexpr PostingRow kGoldIntake[] = {
    { 1100, kCajaBancos, "Activo", C, P, "Entrega de efec x empeño", kNIntake, M },
    { 1400, kEmpenados, "Activo", C, S, "Monto prestado por empeño", kNIntake, M },
    { 1200, kPorCobrar, "Activo", C, S, "Artículo recibido en empeño", kNIntake, M },
};

constexpr PostingRow kOtherIntake[] = {
    { 1100, kCajaBancos, "Activo", D, S, "Entrega de efectivo por empeño", kNIntake, M },
    { 1400, kEmpenados, "Activo", C, S, "Monto prestado por empeño", kNIntake, M },
    { 1200, kPorCobrar, "Activo", C, S, "Artículo recibido en empeño", kNIntake, M },
};

constexpr PostingRow kAddition[] = {
    { 1100, kCajaBancos, "Activo", D, S, "Adición de efectivo por incremento de empeño", kNAddition, M },
    { 1400, kEmpenados, "Activo", C, S, "Ajuste del valor del artículo por incremento de empeño", kNAddition, M },
    { 1200, kPorCobrar, "Activo", C, S, "Incremento del préstamo sobre el empeño", kNAddition, M },
};

constexpr PostingRow kExtensionPayment[] = {
    { 1100, kCajaBancos, "Activo", D, S, "Pago de intereses de empeño", kNPayment, M },
    { 4200, "Ingresos por Intereses de Empeños", "Ingreso", C, S, "Intereses ganados por empeño", kNPayment, M },
};

constexpr PostingRow kCapitalPayment[] = {
    { 1100, kCajaBancos, "Activo", C, S, "Pago de liberación de empeño", kNPayment, M },
    { 1200, kPorCobrar, "Activo", D, S, "Reducción de deuda por pago de empeño", kNPayment, M },
    { 1400, kEmpenados, "Activo", D, S, "Inventario de Bienes Empeñados", kNPayment, M },
};

constexpr PostingRow kPurchase[] = {
    { 1100, kCajaBancos, "Activo", C, S, "Pago por compra de artículo", kNPurchase, M },
    { 1400, kParaVenta, "Activo", D, S, "Compra de artículo para venta", kNPurchase, M },
};

constexpr PostingRow kCostAddition[] = {
    { 1100, kCajaBancos, "Activo", C, S, "Adicion por compra de artículo", kNPurchase, M },
    { 1400, kParaVenta, "Activo", D, S, "Adiccion Compra de artículo para venta", kNPurchase, M },
};

// Worked case with total 500 and unit cost 300: DEBITO 500 / SALDO 500, CREDITO 500 / SALDO -500,
// DEBITO 300 / SALDO 300, CREDITO 300 / SALDO -300, netting to zero.
constexpr PostingRow kCounterSale[] = {
    { 1100, kCajaBancos, "Activo", D, S, "Ingreso por venta directa en efectivo", kNCounterSale, M },
    { 4100, kParaVenta, "Ventas", C, S, "Registro de venta directa", kNCounterSale, M },
    { 5100, "Costo de Ventas", "Gasto", D, S, "Costo del artículo vendido", kNCounterSale, K },
    { 1400, kParaVenta, "Activo", C, S, "Salida de inventario por venta", kNCounterSale, K },
};

// Accounts 1100, 1200 and 4100 carry other names here than in the cash patterns. The monthly
// summary names each account after its lowest-ID row of the month, so the posting order decides
// which name it prints.
constexpr PostingRow kCreditSale[] = {
    { 5100, "Costo de Ventas", "Gasto", D, S, "Costo del artículo vendido", kNCreditSale, K },
    { 1100, "Clientes", "Activo", D, S, "Venta a crédito", kNCreditSale, M },
    { 4100, "Ventas", "Ingreso", C, S, "Venta a crédito", kNCreditSale, M },
    { 1200, "Inventario", "Activo", C, S, "Salida de inventario", kNCreditSale, K },
};

// Both rows store +amount in SALDO: the cash row because it is a debit, the receivable row because
// it is marked Positive.
constexpr PostingRow kCashReceipt[] = {
    { 1100, "Caja", "Activo", D, S, "Ingreso por pago de crédito", kNCashReceipt, M },
    { 1300, kPorCobrar, "Activo", C, P, "Pago recibido de cliente", kNCashReceipt, M },
};

constexpr PostingRow kFreeIncome[] = {
    { 1100, kCajaBancos, "Activo", D, S, "Ingreso libre por servicio adicional", kNFreeIncome, M },
    { 4200, "Ingresos No Operativos", "Ingreso", C, S, "Registro de ingreso libre", kNFreeIncome, M },
};

constexpr PostingRow kRentExpense[] = {
    { 5101, "Gastos de Alquiler ", "Gastos", D, S, "Pago de  Alquiler", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago de Arriendo", kNExpense, M },
};

constexpr PostingRow kUtilitiesExpense[] = {
    { 5201, "Gasto Ser. Publico", "Gastos", D, S, "Pago de  Servicios", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago de Servicios", kNExpense, M },
};

constexpr PostingRow kPayrollExpense[] = {
    { 5301, "Gasto Nomina", "Gastos", D, S, "Pago de  Nomina", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago de Nomina de Empleados", kNExpense, M },
};

constexpr PostingRow kOwnerWithdrawal[] = {
    { 3110, " Retiros del Propietario", "Patrimonio", D, S, "Retiros del Propietario", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Salida de efectivo por retiro del propietario", kNExpense, M },
};

constexpr PostingRow kMaintenanceExpense[] = {
    { 5401, " Gastos de Mantenimiento ", "Gastos", D, S, "Mantenimientos", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago Mantenimientis(General)", kNExpense, M },
};

constexpr PostingRow kAdvertisingExpense[] = {
    { 5501, " Gastos de Publicidad ", "Gastos", D, S, "Pago de  Publicida", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago Publicida", kNExpense, M },
};

// All four rows take the same amount. 2100 is credited and then debited, so the SALDO values +a,
// -a, -a, +a net to zero. All four carry N 1, so reverseExpense removes them together.
constexpr PostingRow kSupplierExpense[] = {
    { 1400, "Inv de Articulos para venta", "Activo", D, S, "Compras CR", kNExpense, M },
    { 2100, "Proveedores", "Pasivo", C, S, "Deuda con proveedor", kNExpense, M },
    { 1100, kCajaBancos, "Activo", C, S, "Pago Efectivo", kNExpense, M },
    { 2100, "Proveedores", "Pasivo", D, S, "Pago de deuda a proveedor", kNExpense, M },
};

// The cash rows of transport and supplies carry code 2 on an account of their own, which no purchase uses.
constexpr int kExpenseCashAccount = 110505;

constexpr PostingRow kTransportExpense[] = {
    { 510501, "Gasto de Transporte", "Gasto", D, S, "Pago transporte", kNExpense, M },
    { kExpenseCashAccount, "Caja", "Activo", C, S, "Salida por transporte", kNPurchase, M },
};

constexpr PostingRow kSuppliesExpense[] = {
    { 510504, "Gastos de compras e insumos", "Gasto", D, S, "Compra insumos", kNExpense, M },
    { kExpenseCashAccount, "Caja", "Activo", C, S, "Salida por compra insumos", kNPurchase, M },
};

// Maps each expense kind to its pattern; every listed case returns directly.
Pattern expensePattern(Ledger::ExpenseKind kind)
{
    using Ledger::ExpenseKind;
    switch (kind) {
    case ExpenseKind::Alquiler:
        return kRentExpense;
    case ExpenseKind::Servicios:
        return kUtilitiesExpense;
    case ExpenseKind::Nomina:
        return kPayrollExpense;
    case ExpenseKind::RetiroPropietario:
        return kOwnerWithdrawal;
    case ExpenseKind::Mantenimiento:
        return kMaintenanceExpense;
    case ExpenseKind::Publicidad:
        return kAdvertisingExpense;
    case ExpenseKind::Proveedores:
        return kSupplierExpense;
    case ExpenseKind::Transporte:
        return kTransportExpense;
    case ExpenseKind::Insumos:
        return kSuppliesExpense;
    }
    // Reached only for a value outside the listed enumerators; postExpense then throws before
    // anything is inserted.
    throw std::invalid_argument("tipo de gasto desconocido");
}

// A null that is still typed as int, so the unused amount column is bound as an integer NULL.
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

// One Query serves several rows; each call rebinds every parameter, so nothing is left over from
// the previous row.
void insertMovement(Query& insert, const Movimiento& m)
{
    const bool debito = m.lado == Lado::Debito;
    insert.bind(QStringLiteral("fecha"), m.fecha)
        .bind(QStringLiteral("numero_cuenta"), m.numeroCuenta)
        .bind(QStringLiteral("cuenta"), m.cuenta)
        .bind(QStringLiteral("tipo_cuenta"), m.tipoCuenta)
        .bind(QStringLiteral("debito"), debito ? QVariant(m.monto) : nullInt())
        .bind(QStringLiteral("credito"), debito ? nullInt() : QVariant(m.monto))
        .bind(QStringLiteral("saldo"), m.saldo)
        .bind(QStringLiteral("descr"), m.descr)
        .bind(QStringLiteral("referencia"), m.referencia)
        .bind(QStringLiteral("ref"), m.ref)
        .bind(QStringLiteral("n"), m.n)
        .exec();
}

// Every row's amount and SALDO are worked out before the first insert, so an overflow writes nothing.
void post(Database& db, Pattern pattern, const QDate& fecha, int referencia, const QString& ref, qint32 amount,
    qint32 cost = 0)
{
    // All rows are collected first; the inserts below start only once every amount and SALDO is
    // known.
    QList<Movimiento> rows;
    rows.reserve(static_cast<qsizetype>(pattern.size()));
    for (const PostingRow& row : pattern) {
        // Rows marked K take the cost. Patterns without such rows ignore cost, which then stays at
        // its default of 0.
        const qint32 monto = row.amount == Amount::Main ? amount : cost;
        // Debit rows, and credit rows marked Positive, keep +monto; other rows are negated through
        // checkedSub rather than by a plain unary minus.
        const bool positive = row.side == Lado::Debito || row.sign == Sign::Positive;
        rows.append(Movimiento { fecha, row.account, QString::fromUtf8(row.name), QString::fromUtf8(row.type), row.side,
            monto, positive ? monto : checkedSub(0, monto), QString::fromUtf8(row.descr), referencia, ref, row.n });
    }
    Query insert(db, kInsertMovimiento);
    for (const Movimiento& m : rows)
        insertMovement(insert, m);
}

// Issues one delete per listed account with the same code and reference; an account with no
// matching rows simply deletes nothing.
void deleteAccounts(Database& db, std::initializer_list<int> accounts, int n, int referencia)
{
    for (int account : accounts)
        BorrarMovimientosBalance(db, account, n, referencia);
}

// Ignores the account, so every row with this code and reference goes, on whatever account it was
// posted.
void deleteCode(Database& db, int n, int referencia)
{
    Query(db, kDeleteN).bind(QStringLiteral("n"), n).bind(QStringLiteral("referencia"), referencia).exec();
}

// Turns a BIGINT sum into qint32. A null value passes as 0, any other value that is not an integer
// throws ConversionError, and a value beyond 32 bits throws OverflowError.
qint32 sumToInt32(const QVariant& value)
{
    bool ok = false;
    const qlonglong sum = value.toLongLong(&ok);
    if (!ok && !value.isNull())
        throw ConversionError(QStringLiteral("'%1' no es un valor entero válido").arg(value.toString()));
    // Example: a month whose DEBITO adds up to 3000000000 exceeds 2147483647 and throws here
    // instead of being stored wrapped.
    if (sum < std::numeric_limits<qint32>::min() || sum > std::numeric_limits<qint32>::max())
        throw OverflowError();
    return static_cast<qint32>(sum);
}

// One summary line as read. The account number stays a QVariant and is bound back unchanged.
struct SummaryLine
{
    QVariant numeroCuenta;
    QString nombre;
    QString tipo;
    qint32 debito;
    qint32 credito;
    qint32 saldo;
};

} // namespace

// Inserts a single movement exactly as given; the caller supplies its SALDO, with no sign worked
// out as post does.
void GuardarMovimientoBalance(Database& db, const Movimiento& m)
{
    Query insert(db, kInsertMovimiento);
    insertMovement(insert, m);
}

// Removes every row matching the three keys, which may be none or several.
void BorrarMovimientosBalance(Database& db, int numeroCuenta, int n, int referencia)
{
    Query(db, kDeleteCuentaN)
        .bind(QStringLiteral("cuenta"), numeroCuenta)
        .bind(QStringLiteral("n"), n)
        .bind(QStringLiteral("referencia"), referencia)
        .exec();
}

void GenerarBalanceMenor(Database& db, int mes, int ano)
{
    // A month of 0 or 13 gives an invalid date and throws before the database is touched.
    const QDate desde(ano, mes, 1);
    if (!desde.isValid())
        throw std::invalid_argument("mes o año inválido");

    // The table is emptied and refilled as one unit: in the caller's transaction when there is one, else
    // in its own, which also spares a commit per line.
    std::optional<Transaction> own;
    if (db.currentTransaction() == 0)
        own.emplace(db);

    // The month is read in full and checked before BALANCEMENOR is touched, and no cursor stays open
    // while it is rewritten.
    QList<SummaryLine> lines;
    {
        Query summary(db, kResumenMes);
        // The range is half-open, up to the first day of the next month; for month 12, addMonths
        // rolls over to January of the following year.
        summary.bind(QStringLiteral("desde"), desde).bind(QStringLiteral("hasta"), desde.addMonths(1)).exec();
        while (summary.next()) {
            // A conversion or overflow error thrown here comes before the DELETE, so BALANCEMENOR
            // keeps its earlier content.
            lines.append(SummaryLine { summary.value(0), toText(summary.value(1)), toText(summary.value(2)),
                sumToInt32(summary.value(3)), sumToInt32(summary.value(4)), sumToInt32(summary.value(5)) });
        }
    }

    // The DELETE runs even when the month has no rows, so an empty month leaves the table empty.
    Query(db, kDeleteBalanceMenor).exec();
    if (!lines.isEmpty()) {
        // Emptied just above, so this is 1.
        int id = nextId(db, KeyColumn::BalanceMenorId);
        Query insert(db, kInsertBalanceMenor);
        for (const SummaryLine& line : lines) {
            // The IDs follow the query's ORDER BY g.PRIMERO, so the account posted first in the
            // month gets the lowest ID.
            insert.bind(QStringLiteral("id"), id++)
                .bind(QStringLiteral("numero_cuenta"), line.numeroCuenta)
                .bind(QStringLiteral("nombre_cuenta"), line.nombre)
                .bind(QStringLiteral("tipo"), line.tipo)
                .bind(QStringLiteral("debito"), line.debito)
                .bind(QStringLiteral("credito"), line.credito)
                .bind(QStringLiteral("saldo"), line.saldo)
                .exec();
        }
    }
    // Only a transaction opened here is committed; a caller's transaction is left for the caller
    // to finish.
    if (own)
        own->commit();
}

namespace Ledger {

void postContractIntake(
    Database& db, IntakeKind kind, const QDate& fecha, int registro, const QString& ref, qint32 amount)
{
    // IntakeKind::Oro takes the gold pattern; every other kind takes the other intake pattern.
    post(db, kind == IntakeKind::Oro ? Pattern(kGoldIntake) : Pattern(kOtherIntake), fecha, registro, ref, amount);
}

// Both intake patterns use exactly these three accounts with code 0, so either kind of intake is
// removed.
void reverseContractIntake(Database& db, int registro) { deleteAccounts(db, { 1100, 1400, 1200 }, kNIntake, registro); }

void postAddition(Database& db, const QDate& fecha, int idAdicion, const QString& ref, qint32 amount)
{
    post(db, kAddition, fecha, idAdicion, ref, amount);
}

void reverseAddition(Database& db, int idAdicion) { deleteAccounts(db, { 1100, 1200, 1400 }, kNAddition, idAdicion); }

void postExtensionPayment(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount)
{
    post(db, kExtensionPayment, fecha, idreg, ref, amount);
}

void reverseExtensionPayment(Database& db, int idreg) { deleteAccounts(db, { 1100, 4200 }, kNPayment, idreg); }

void postCapitalPayment(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount)
{
    post(db, kCapitalPayment, fecha, idreg, ref, amount);
}

void reverseCapitalPayment(Database& db, int idreg) { deleteAccounts(db, { 1100, 1200, 1400 }, kNPayment, idreg); }

// Deletes every code 6 row of idreg on any account, which covers the accounts of both the
// extension and the capital payment patterns.
void reversePayment(Database& db, int idreg) { deleteCode(db, kNPayment, idreg); }

void postPurchase(Database& db, const QDate& fecha, int idCompra, const QString& ref, qint32 amount)
{
    post(db, kPurchase, fecha, idCompra, ref, amount);
}

// The two accounts of the purchase pattern, matched with code 2 and the purchase number.
void reversePurchase(Database& db, int idCompra) { deleteAccounts(db, { 1100, 1400 }, kNPurchase, idCompra); }

void postCostAddition(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount)
{
    post(db, kCostAddition, fecha, idreg, ref, amount);
}

void postCounterSale(
    Database& db, const QDate& fecha, int idArticulo, const QString& ref, qint32 total, qint32 unitCost)
{
    // The total goes to the cash and sales rows, and the unit cost to the cost-of-sales and
    // inventory rows.
    post(db, kCounterSale, fecha, idArticulo, ref, total, unitCost);
}

void postCreditSale(Database& db, const QDate& fecha, int idVenta, const QString& ref, qint32 total, qint32 cost)
{
    post(db, kCreditSale, fecha, idVenta, ref, total, cost);
}

void postCashReceipt(Database& db, const QDate& fecha, int idRecibo, const QString& ref, qint32 amount)
{
    post(db, kCashReceipt, fecha, idRecibo, ref, amount);
}

void postFreeIncome(Database& db, const QDate& fecha, int idIngreso, const QString& ref, qint32 amount)
{
    post(db, kFreeIncome, fecha, idIngreso, ref, amount);
}

void reverseFreeIncome(Database& db, int idIngreso) { deleteAccounts(db, { 1100, 4200 }, kNFreeIncome, idIngreso); }

void postExpense(Database& db, ExpenseKind kind, const QDate& fecha, int idreg, const QString& ref, qint32 amount)
{
    // An unknown kind throws inside expensePattern before post is reached.
    post(db, expensePattern(kind), fecha, idreg, ref, amount);
}

void reverseExpense(Database& db, int idreg)
{
    // Removes every code 1 row of the reference, including all four supplier rows and the debit
    // rows of transport and supplies.
    deleteCode(db, kNExpense, idreg);
    // The cash row of transport and supplies; a purchase's N 2 rows of the same number sit on 1100 and 1400.
    BorrarMovimientosBalance(db, kExpenseCashAccount, kNPurchase, idreg);
}

} // namespace Ledger
