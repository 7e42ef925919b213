/*
 * Runs the daily cash box: opening writes an 'apertura' row to MCAJA, and each pass reads that
 * open row and every sum of kSums in one statement, giving a value per window row and an expected
 * cash equal to the opening amount plus counted income minus counted expense. A comparison stores
 * a physically counted amount in m_counted, which then stands in for the expected cash and stops
 * passes until it is reset. Closing rewrites the MCAJA row as 'cierre', writes a SAID snapshot and
 * an hyCaja history row and deletes the COMDIRECTA rows with SEPARE = '1', all in one transaction.
 * rows() fixes the order of the fields, and Figures::values follows that same order.
 */
#include "cash/CashBoxPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "credit/ReceiptProfit.h"
#include "db/ColumnLimits.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The opening rows that no closing of their date followed; the first by ID is the open box.
const QString kOpenFrom
    = QStringLiteral(" FROM MCAJA x WHERE x.TIPOMOVIMIENTO = 'apertura' AND NOT EXISTS (SELECT 1 FROM MCAJA c WHERE "
                     "c.TIPOMOVIMIENTO = 'cierre' AND c.FECHA = x.FECHA) ORDER BY x.ID ROWS 1");
// The open box's ID, date and amount; kOpenFrom picks the row, so the open test and this read
// agree.
const QString kOpening = QStringLiteral("SELECT x.ID, x.FECHA, x.MONTO") + kOpenFrom;
// The lowest MCAJA ID, which rewriteRow uses to find the one row to overwrite.
const QString kAnyRow = QStringLiteral("SELECT FIRST 1 ID FROM MCAJA ORDER BY ID");
// Used only when MCAJA has no row at all.
const QString kInsertRow = QStringLiteral("INSERT INTO MCAJA (ID, FECHA, TIPOMOVIMIENTO, MONTO, USUARIO, COMENTARIO) "
                                          "VALUES (:id, :fecha, :tipo, :monto, :usuario, :comentario)");
// Keyed by :actual, the row's current ID, so the update may also give the row a new ID.
const QString kRewriteRow = QStringLiteral("UPDATE MCAJA SET ID = :id, FECHA = :fecha, TIPOMOVIMIENTO = :tipo, MONTO = "
                                           ":monto, USUARIO = :usuario, COMENTARIO = :comentario WHERE ID = :actual");

// The snapshot's sums, over whole tables.
const QString kPendiente
    = QStringLiteral("SELECT SUM(CAST(MONTO_PENDIENTE AS BIGINT)) AS TOTAL_MES FROM VENTAS_CREDITO");
// These sums cover whole tables, not just the time since the opening; only the closing snapshot
// uses them.
const QString kCartera = QStringLiteral("SELECT SUM(CAST(CAPITAL AS BIGINT)) AS TotalCartera FROM CARTERA");
const QString kInventario
    = QStringLiteral("SELECT SUM(CAST(valor AS BIGINT)) AS TotalCompraDirecta FROM COMDIRECTA where SEPARE is null");
const QString kPlanes = QStringLiteral("SELECT SUM(CAST(SALDO AS BIGINT)) AS totalplan FROM PLANSEPARE");
const QString kRetroventa = QStringLiteral("SELECT SUM(CAST(CAPITAL AS BIGINT)) AS TotalRetroVenta FROM RETROVENTA");
const QString kCajaMayor = QStringLiteral("SELECT SUM(CAST(valorcaja AS BIGINT)) AS mc FROM cajamayor");
// Not a sum: the VALORCAJA of the cajamayor row with the highest ID, a null value read as 0; an
// empty table gives no row, and sumOf then returns 0.
const QString kCm = QStringLiteral("SELECT COALESCE(VALORCAJA, 0) AS SALDO FROM CAJAMAYOR ORDER BY ID DESC ROWS 1");
const QString kInsertSnapshot = QStringLiteral(
    "INSERT INTO SAID (ID, CM, PATRIMONIO, CAJA, TOTAL, FECHA) VALUES (:id, :cm, :patrimonio, :caja, :total, :fecha)");

// Decides between updating and inserting the history row for that date and user label.
const QString kHistoryCount
    = QStringLiteral("SELECT COUNT(*) AS RecordCount FROM hyCaja WHERE FECHA = :Fecha  AND USUARIO = :Usuario");
const QString kHistoryInsert = QStringLiteral("INSERT INTO HYCaja (ID,FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                                              "(:IDN, :Fecha, :CajaInicio, :CajaCierre, :USUARIO)");
// Only the closing user's row of that date: another user's closing of the same day stays as it was.
const QString kHistoryUpdate = QStringLiteral("UPDATE hyCaja SET CAJAINICIO = :CajaInicio, CIERRECAJA = :CajaCierre "
                                              "WHERE FECHA = :Fecha AND USUARIO = :Usuario");
// Runs inside the closing transaction, so a failed closing keeps these rows.
const QString kDeleteSoldOut = QStringLiteral("DELETE FROM COMDIRECTA WHERE SEPARE = '1'");

using Side = CashBoxPage::Side;

// Each summed row: its caption and the sum over the rows dated on or after the opening (x.FECHA). The contracts'
// and purchases' payouts come from EGRESOCAJA, which later sales, moves and undos leave as they were paid. A row
// that is not cash in the drawer (bank transfers, the profit of a plan already counted in its payments) is shown
// but left out of the totals.
struct SumRow
{
    // Also the field name of the row in the window, and the key that readFigures and
    // Figures::value look it up by.
    QString caption;
    Side side;
    QString sql;
    // False: the value is shown but neither income nor expense includes it.
    bool counted = true;
};

// Credit receipts paid in cash; a transfer goes to the bank.
const QString kCashReceipt = QStringLiteral(
    "FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO >= x.FECHA AND (a.FORMA_PAGO IS NULL OR a.FORMA_PAGO <> 'TRAFERENCIA')");

// Order matters: passStatement appends one column per entry in this order and readFigures reads
// them back from column 3 in the same order, so an entry's position is its column. Every statement
// refers to x, the MCAJA row that passStatement selects. The first entry is placed above the
// income total by rows().
const SumRow kSums[] = {
    { QStringLiteral("CAJA GENERAL DE EFECTIVO:"), Side::Income,
        QStringLiteral(
            "SELECT SUM(CAST(a.VALORCAJA AS BIGINT)) FROM MOVCAJAMAYOR a WHERE a.CD = 1 AND a.FECHA >= x.FECHA") },
    { QStringLiteral("Ingreso x  Pago de Prorroga:"), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.ABONO AS BIGINT)) FROM ABONOS a WHERE a.FECHAD >= x.FECHA") },
    { QStringLiteral("Ingreso x pago parcial  o total al precio de compra (RV)."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.CAPITAL AS BIGINT)) FROM ABONOS a WHERE a.FECHAD >= x.FECHA") },
    { QStringLiteral("Ingreso    x Venta Directa (GNC)."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.CAPITAL AS BIGINT)) FROM VENTASDIRECTAS a WHERE a.FECHA >= x.FECHA") },
    // The sale row keeps the unit cost: the units sold times it is what came back.
    { QStringLiteral("Ingreso    x Venta Directa (C.P)."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.CAP AS BIGINT) * COALESCE(a.CANTIDAD, 1)) FROM VENTASDIRECTAS a WHERE "
                       "a.FECHA >= x.FECHA") },
    // The profit of the plans paid off since the opening: its cash came in with the plan's payments, below.
    { QStringLiteral("Ingreso Plan separe ( G)."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.GANACIA AS BIGINT)) FROM PLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA"), false },
    { QStringLiteral("Ingreso Plan separe (C )."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.MONTO AS BIGINT)) FROM PAGOSPLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA") },
    { QStringLiteral("Ingreso Por Ventas a Credito ( C)."), Side::Income,
        QStringLiteral("SELECT SUM(") + ReceiptProfit::share(QStringLiteral("a")) + QStringLiteral(") ")
            + kCashReceipt },
    { QStringLiteral("Ingreso Por Ventas a Credito (G)."), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.MONTO_PAGADO AS BIGINT) - COALESCE(")
            + ReceiptProfit::share(QStringLiteral("a")) + QStringLiteral(", 0)) ") + kCashReceipt },
    { QStringLiteral("Ventas a Credito por transferencia (no es efectivo):"), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.MONTO_PAGADO AS BIGINT)) FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO >= x.FECHA "
                       "AND a.FORMA_PAGO = 'TRAFERENCIA'"),
        false },
    { QStringLiteral("Ingreso  Libre:"), Side::Income,
        QStringLiteral("SELECT SUM(CAST(a.TOTAL AS BIGINT)) FROM ILIBRE a WHERE a.FECHA >= x.FECHA") },
    { QStringLiteral("CAJA GENERAL DE EFECTIVO"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.RET AS BIGINT)) FROM CAJA a WHERE a.FECHA >= x.FECHA") },
    { QStringLiteral("Adicion al Capital (P.C):"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.VALOR AS BIGINT)) FROM ADICION a WHERE a.FECHA >= x.FECHA") },
    { QStringLiteral("E. Compra con RV:"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.VALOR AS BIGINT)) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN = "
                       "'RETROVENTA'") },
    { QStringLiteral("E. Compras Directas:"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.VALOR AS BIGINT)) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN IN "
                       "('COMPRA', 'REPOSICION')") },
    { QStringLiteral("E.Adicion al precio de compra(Inventario de Articulos en Ventas)"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.VALOR AS BIGINT)) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN = "
                       "'ADICIONCOSTO'") },
    { QStringLiteral("Gastos"), Side::Expense,
        QStringLiteral("SELECT SUM(CAST(a.VALOR AS BIGINT)) FROM GASTO a WHERE a.FECHAI >= x.FECHA") },
};

// The opening amount's row; it is not in kSums, and readFigures starts the income with it.
const QString kApertura = QStringLiteral("Apertura de Caja Monto:");

// SUM over no rows gives null, read here as 0; a value that does not convert to an integer throws
// ConversionError rather than being counted as 0.
qint64 whole(const QVariant& value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong sum = value.toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("La suma \"%1\" no es un número entero.").arg(value.toString()));
    return sum;
}

// The first column of the first row; a statement that returns no row gives 0.
qint64 sumOf(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    return query.next() ? whole(query.value(0)) : 0;
}

// MONTO has two decimals; the box counts whole pesos.
qint64 wholePesos(const QVariant& value)
{
    // llround rounds half away from zero: 150000.50 becomes 150001. The 1e15 bound keeps the
    // result well inside qint64, and anything larger, or NaN or infinite, throws OverflowError.
    const double amount = value.toDouble();
    if (!std::isfinite(amount) || std::abs(amount) > 1e15)
        throw OverflowError();
    return std::llround(amount);
}

struct Opening
{
    int id = 0;
    QDate fecha;
    qint64 monto = 0;
};

// nullopt when no opening row is left unclosed.
std::optional<Opening> openOpening(Database& db)
{
    Query opening(db, kOpening);
    opening.exec();
    if (!opening.next())
        return std::nullopt;
    return Opening { opening.value(0).toInt(), opening.value(1).toDate(), wholePesos(opening.value(2)) };
}

// One statement for the whole pass: the open box's row and every sum beside it, so that a pass costs one round
// trip whatever the history holds. Built from the table above only.
QString passStatement()
{
    // Column layout: 0 ID, 1 FECHA, 2 MONTO, then one sum per kSums entry; with the 17 entries the
    // statement has columns 3 to 19 for the sums.
    QString text = QStringLiteral("SELECT x.ID, x.FECHA, x.MONTO");
    for (const SumRow& row : kSums)
        text += QStringLiteral(", (") + row.sql + QLatin1Char(')');
    return text + QStringLiteral(" FROM MCAJA x WHERE x.ID = :id");
}

// The single MCAJA row, rewritten (inserted when the table is empty).
void rewriteRow(Database& db, int id, const QDate& fecha, const QString& tipo, qint64 monto, const QString& usuario,
    const QString& comentario)
{
    // MCAJA is kept as one row: the row with the lowest ID is overwritten with the new ID, date,
    // type, amount, user and comment, and a row is inserted only when the table is empty.
    Query any(db, kAnyRow);
    any.exec();
    const bool exists = any.next();
    const int actual = exists ? any.value(0).toInt() : 0;
    Query write(db, exists ? kRewriteRow : kInsertRow);
    write.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("fecha"), fecha)
        .bind(QStringLiteral("tipo"), tipo)
        .bind(QStringLiteral("monto"), monto)
        .bind(QStringLiteral("usuario"), usuario)
        .bind(QStringLiteral("comentario"), comentario);
    if (exists)
        write.bind(QStringLiteral("actual"), actual);
    write.exec();
}

// Ungrouped digits, the form written to the session for the other windows.
QString plain(qint64 value) { return QString::number(value); }

// "#,##0.00" as the box shows its rows and the amounts in its messages: no currency sign, a minus before a negative
// figure. The expected cash the other windows read stays plain digits.
QString shown(qint64 value) { return groupThousands(value) + QStringLiteral(",00"); }

} // namespace

// Built once, on first call. The order is: the opening amount, the first kSums entry, the income
// total, the other income entries, the expense total, then the expense entries. That gives 1 + 1 +
// 1 + 10 + 1 + 6 = 20 rows.
const QList<CashBoxPage::Row>& CashBoxPage::rows()
{
    static const QList<Row> list = [] {
        QList<Row> result;
        result << Row { kApertura, Side::Income };
        // kSums[0] sits above the income total, and the loop below skips it by address so that it
        // is not listed twice.
        result << Row { kSums[0].caption, Side::Income };
        result << Row { kIngresos, Side::IncomeTotal };
        for (const SumRow& sum : kSums)
            if (sum.side == Side::Income && &sum != &kSums[0])
                result << Row { sum.caption, Side::Income, sum.counted };
        result << Row { kEgresos, Side::ExpenseTotal };
        for (const SumRow& sum : kSums)
            if (sum.side == Side::Expense)
                result << Row { sum.caption, Side::Expense, sum.counted };
        return result;
    }();
    return list;
}

// A linear search by caption; the first match wins. An unknown caption, or a values list shorter
// than rows(), gives 0 through QList::value.
qint64 CashBoxPage::Figures::value(const QString& caption) const
{
    const QList<Row>& all = rows();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).caption == caption)
            return values.value(i);
    return 0;
}

// Declares one field per row, and sizes m_figures.values to match, so showFigures has a value for
// every row even before the first pass.
CashBoxPage::CashBoxPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_clock(context.clock)
{
    declareField(kTitulo, kTitlePrefix);
    declareField(kValorInicial, QStringLiteral("0"));
    declareField(kTotalFisico, QStringLiteral("0"));
    declareField(kObservacion);
    for (const Row& row : rows())
        declareField(row.caption, shown(0));
    declareField(kTotalCaja, shown(0));
    m_figures.values = QList<qint64>(rows().size(), 0);
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kAbrir, [this](Interaction& ui) { AbrirCaja(ui); });
    addOperation(kComparar, [this](Interaction& ui) { CompararCaja(ui); });
    addOperation(kCierre, [this](Interaction& ui) { CerrarCaja(ui); });
    // One pass of the timer, at once (a script step).
    addOperation(kRecalcular, [this](Interaction& ui) { passShownBy(ui); });
    // Unlike Recalcular, this drops a counted amount first, since RecalcularCaja returns at once
    // while one stands.
    addOperation(kActualizar, [this](Interaction& ui) {
        m_counted.reset();
        passShownBy(ui);
    });
}

bool CashBoxPage::HayCajaAbierta(Database& db) { return openOpening(db).has_value(); }

std::optional<QDate> CashBoxPage::openedOn(Database& db)
{
    const std::optional<Opening> opening = openOpening(db);
    return opening ? std::optional<QDate>(opening->fecha) : std::nullopt;
}

// Returns all zeros with open false when no box is open, and also when the open row is gone
// between openOpening and the pass.
CashBoxPage::Figures CashBoxPage::readFigures(Database& db)
{
    Figures figures;
    figures.values = QList<qint64>(rows().size(), 0);
    const std::optional<Opening> opening = openOpening(db);
    if (!opening)
        return figures;
    Query pass(db, passStatement());
    pass.bind(QStringLiteral("id"), opening->id).exec();
    if (!pass.next())
        return figures;
    figures.open = true;
    // The date comes from the pass's own row, the same row the sums were measured from.
    figures.opened = pass.value(1).toDate();
    const qint64 monto = wholePesos(pass.value(2));
    QHash<QString, qint64> sums;
    sums.insert(kApertura, monto);
    // Example: an opening of 100000, counted income of 50000 and expense of 30000 give income
    // 150000, expense 30000 and expected 120000.
    qint64 income = monto;
    qint64 expense = 0;
    int column = 3;
    for (const SumRow& row : kSums) {
        const qint64 value = whole(pass.value(column++));
        sums.insert(row.caption, value);
        // Rows not counted still go into sums, so their values are shown.
        if (!row.counted)
            continue;
        if (row.side == Side::Income)
            income = checkedAdd64(income, value);
        else
            expense = checkedAdd64(expense, value);
    }
    figures.income = income;
    figures.expense = expense;
    figures.expected = checkedSub64(income, expense);
    const QList<Row>& all = rows();
    // Each total row takes its total, and each other row takes its sum by caption; the income
    // total therefore includes the opening amount.
    for (int i = 0; i < all.size(); ++i) {
        const Row& row = all.at(i);
        figures.values[i] = row.side == Side::IncomeTotal ? income
            : row.side == Side::ExpenseTotal              ? expense
                                                          : sums.value(row.caption);
    }
    return figures;
}

void CashBoxPage::activate()
{
    // Sets the title with the session's user label, then runs a pass.
    setField(kTitulo, kTitlePrefix + m_session.userLabel);
    RecalcularCaja();
}

// While a counted amount stands, nothing is read and the result is true. On failure m_figures
// keeps the last good values. A message is emitted only when it differs from the last failure, so
// a timer that keeps failing the same way signals once; m_quiet holds the signal back when an
// operation shows the error itself.
bool CashBoxPage::RecalcularCaja()
{
    if (m_counted)
        return true;
    try {
        m_figures = readFigures(m_db);
    } catch (const std::exception& e) {
        const QString message = QStringLiteral("Error al calcular la caja: ") + QString::fromUtf8(e.what());
        if (message != m_lastFailure) {
            m_lastFailure = message;
            if (!m_quiet)
                Q_EMIT passFailed(message);
        }
        return false;
    }
    // Cleared on success, so that the next failure is signalled even when its text repeats an
    // earlier one.
    m_lastFailure.clear();
    showFigures();
    return true;
}

bool CashBoxPage::passShownBy(Interaction& ui)
{
    // m_lastFailure is cleared first, so an error is always reported to ui. Afterwards it keeps
    // the message, and the timer's next identical failure stays silent.
    m_lastFailure.clear();
    m_quiet = true;
    const bool ok = RecalcularCaja();
    m_quiet = false;
    if (!ok)
        ui.error(m_lastFailure);
    return ok;
}

// Fields are written as "#,##0.00" text. The session gets "0" when no box is open, and otherwise
// the plain expected cash, or the counted amount after a comparison.
void CashBoxPage::showFigures()
{
    const QList<Row>& all = rows();
    for (int i = 0; i < all.size(); ++i)
        setField(all.at(i).caption, shown(m_figures.values.value(i)));
    setField(kTotalCaja, shown(expectedCash()));
    m_session.expectedCash = m_figures.open ? plain(expectedCash()) : QStringLiteral("0");
    Q_EMIT figuresChanged();
}

void CashBoxPage::AbrirCaja(Interaction& ui)
{
    // An empty entry or "0" is refused before the database is touched.
    const QString typed = field(kValorInicial).trimmed();
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        show(ui, { QStringLiteral("Digite el valor de la caja inicia"), kValorInicial });
        return;
    }
    if (HayCajaAbierta(m_db)) {
        show(ui, { QStringLiteral("Ya hay una caja abierta. Debes cerrarla antes de abrir una nueva.") });
        return;
    }
    // A second check, after readAmount, catches any amount that does not read as above zero.
    const qint32 monto = readAmount(typed);
    if (monto <= 0) {
        show(ui, { QStringLiteral("Digite el valor de la caja inicia"), kValorInicial });
        return;
    }
    {
        // Leaving through the return below skips commit, so nothing is written.
        Transaction tx(m_db);
        // Another terminal may have opened it meanwhile.
        if (HayCajaAbierta(m_db)) {
            show(ui, { QStringLiteral("Ya hay una caja abierta. Debes cerrarla antes de abrir una nueva.") });
            return;
        }
        // The opening always takes ID 1 and today's date from m_clock.
        rewriteRow(m_db, 1, m_clock.today(), QStringLiteral("apertura"), monto, m_session.userLabel,
            QStringLiteral("Apertura de caja"));
        tx.commit();
    }
    // Drops any counted amount and any earlier failure, so the new pass reads fresh sums and
    // reports its own error.
    m_counted.reset();
    m_lastFailure.clear();
    RecalcularCaja();
    Q_EMIT boxChanged();
    ui.message(QStringLiteral("Caja abierta con éxito con un monto inicial de: ") + shown(monto));
}

// Checks run in order: the observation, then an open box, then a count that is not negative. The
// stored count is dropped before the pass, because otherwise RecalcularCaja would return without
// reading.
void CashBoxPage::CompararCaja(Interaction& ui)
{
    if (field(kObservacion).trimmed().isEmpty()) {
        show(ui, { QStringLiteral("Debe digitar la observacion "), kObservacion });
        return;
    }
    if (!HayCajaAbierta(m_db)) {
        show(ui, { QStringLiteral("Debe abrir la caja") });
        return;
    }
    const qint64 counted = readAmount(field(kTotalFisico));
    if (counted < 0) {
        show(ui, { QStringLiteral("El total de la caja física no puede ser negativo."), kTotalFisico });
        return;
    }
    m_counted.reset();
    if (!passShownBy(ui))
        return;
    // Example: an expected 120000 and a count of 125000 give "Descuadre a favor" with 5000; a
    // count of 118000 gives "Descuadre en contra" with 2000.
    const qint64 expected = m_figures.expected;
    // From here until an Actualizar, an opening or a closing, Total Caja and the session show the
    // counted amount.
    m_counted = counted;
    showFigures();
    if (counted == expected)
        ui.message(QStringLiteral("La caja menor esta correcta"));
    else if (counted > expected)
        ui.message(QStringLiteral("Descuadre a favor: ") + shown(counted - expected));
    else
        ui.message(QStringLiteral("Descuadre en contra: ") + shown(expected - counted));
}

// The opening is read before any question, so that a closing can later tell whether the same box
// is still the open one.
void CashBoxPage::CerrarCaja(Interaction& ui)
{
    const std::optional<Opening> opening = openOpening(m_db);
    if (!opening) {
        show(ui, { QStringLiteral("Debe abrir la caja") });
        return;
    }
    // The history keeps the user label and the observation together in one column.
    const QString usuarioHistorial = m_session.userLabel + field(kObservacion);
    // The label and the observation are joined with no separator. Example: a column of 50
    // characters and a 12-character label leave room for 38; the message gives that room and the
    // observation's current length.
    if (const std::optional<ColumnLimit> limit
        = m_db.columnLimits().find(QStringLiteral("HYCAJA"), QStringLiteral("USUARIO"));
        limit && limit->kind == ColumnLimit::Kind::Text
        && FieldCheck::characters(usuarioHistorial) > limit->characters) {
        const qsizetype room = std::max<qsizetype>(0, limit->characters - FieldCheck::characters(m_session.userLabel));
        show(ui,
            { QStringLiteral("La observación admite hasta %1 caracteres y tiene %2. Acórtela y vuelva a intentarlo; "
                             "la caja sigue abierta.")
                    .arg(room)
                    .arg(FieldCheck::characters(field(kObservacion))),
                kObservacion });
        return;
    }
    // Asks only after the length check, so a refusal costs no confirmation.
    if (!ui.ask(QStringLiteral("¿Quieres cerrar la caja?")))
        return;
    // A pass first, so that a box that cannot be summed is told as such and nothing is tried.
    if (!m_counted && !passShownBy(ui))
        return;
    // Taken before the transaction: a compared box closes at its counted amount.
    const std::optional<qint64> counted = m_counted;
    const QDate today = m_clock.today();
    qint64 cierre = 0;
    qint64 pendiente = 0;
    bool closedMeanwhile = false;
    // The closing row, the snapshot, the history row and the sold-out articles' delete stand or fall together:
    // a failure leaves the box open and nothing written. Every figure they hold, the box's cash included, is read
    // here, in the one transaction, so the snapshot is of one moment whatever other terminals save meanwhile.
    try {
        runWithNumbers(m_db, [&] {
            // Another terminal may have closed this box while the question was open.
            const std::optional<Opening> still = openOpening(m_db);
            // Any change of ID or date counts as closed meanwhile, and the lambda then returns
            // before writing anything.
            closedMeanwhile = !still || still->id != opening->id || still->fecha != opening->fecha;
            if (closedMeanwhile)
                return;
            // Without a count, the expected cash is summed again inside the transaction rather
            // than taken from the last pass.
            cierre = counted ? *counted : readFigures(m_db).expected;
            const qint64 inicio = still->monto;
            // Both IDs are taken inside the transaction. saidId serves both as the MCAJA row's new
            // ID and as the snapshot's ID.
            const int saidId = takeId(m_db, KeyColumn::SaidId);
            const int hyId = takeId(m_db, KeyColumn::HycajaId);
            rewriteRow(m_db, saidId, today, QStringLiteral("cierre"), cierre, m_session.userLabel,
                QStringLiteral("Cierre de caja"));

            pendiente = sumOf(m_db, kPendiente);
            const qint64 cartera = sumOf(m_db, kCartera);
            const qint64 inventario = sumOf(m_db, kInventario);
            const qint64 planes = sumOf(m_db, kPlanes);
            const qint64 retroventa = sumOf(m_db, kRetroventa);
            const qint64 cajaMayor = sumOf(m_db, kCajaMayor);
            // Example: cajaMayor 1000, planes 200, retroventa 300, cartera 400, inventario 500 and
            // cierre 120 give a total of 2520.
            const qint64 total = checkedAdd64(
                checkedAdd64(
                    checkedAdd64(checkedAdd64(checkedAdd64(cajaMayor, planes), retroventa), cartera), inventario),
                cierre);
            // With the same figures and pendiente 100, patrimonio is 300 + 400 + 500 + 200 - 100 =
            // 1300; the drawer's cash and cajamayor stay out.
            const qint64 patrimonio = checkedSub64(
                checkedAdd64(checkedAdd64(checkedAdd64(retroventa, cartera), inventario), planes), pendiente);
            // cm is the latest cajamayor value, while the total above uses the sum of all rows.
            const qint64 cm = sumOf(m_db, kCm);
            Query(m_db, kInsertSnapshot)
                .bind(QStringLiteral("id"), saidId)
                .bind(QStringLiteral("cm"), cm)
                .bind(QStringLiteral("patrimonio"), patrimonio)
                .bind(QStringLiteral("caja"), cierre)
                .bind(QStringLiteral("total"), total)
                .bind(QStringLiteral("fecha"), today)
                .exec();

            Query count(m_db, kHistoryCount);
            count.bind(QStringLiteral("Fecha"), today).bind(QStringLiteral("Usuario"), usuarioHistorial).exec();
            // A second closing on the same day by the same label and observation overwrites that
            // day's row instead of adding one.
            const bool exists = count.next() && count.value(0).toInt() > 0;
            if (exists) {
                Query(m_db, kHistoryUpdate)
                    .bind(QStringLiteral("CajaInicio"), inicio)
                    .bind(QStringLiteral("CajaCierre"), cierre)
                    .bind(QStringLiteral("Fecha"), today)
                    .bind(QStringLiteral("Usuario"), usuarioHistorial)
                    .exec();
            } else {
                Query(m_db, kHistoryInsert)
                    .bind(QStringLiteral("IDN"), hyId)
                    .bind(QStringLiteral("Fecha"), today)
                    .bind(QStringLiteral("CajaInicio"), inicio)
                    .bind(QStringLiteral("CajaCierre"), cierre)
                    .bind(QStringLiteral("USUARIO"), usuarioHistorial)
                    .exec();
            }
            Query(m_db, kDeleteSoldOut).exec();
        });
    } catch (const std::exception& e) {
        // The message states that the box stays open, since the whole closing runs in one
        // transaction.
        ui.error(QStringLiteral("No se pudo cerrar la caja; la caja sigue abierta y no se guardó nada. ")
            + QStringLiteral("Error al calcular los totales: ") + QString::fromUtf8(e.what()));
        return;
    }
    // Nothing was written, so the window is refreshed to show the other terminal's closing.
    if (closedMeanwhile) {
        show(ui, { QStringLiteral("La caja ya fue cerrada desde otro equipo; no se guardó nada.") });
        m_counted.reset();
        RecalcularCaja();
        Q_EMIT boxChanged();
        return;
    }
    // Shown only when credit sales still have a pending amount.
    if (pendiente != 0)
        ui.message(QStringLiteral("VENTAS CREDITO: ") + shown(pendiente));
    ui.message(QStringLiteral("Caja cerrada con éxito. Saldo final: ") + shown(cierre));
    // The entries, count and failure are reset, so the pass below shows the closed state and
    // reports its own error.
    setField(kValorInicial, QStringLiteral("0"));
    setField(kTotalFisico, QStringLiteral("0"));
    m_counted.reset();
    m_lastFailure.clear();
    RecalcularCaja();
    Q_EMIT boxChanged();
}
