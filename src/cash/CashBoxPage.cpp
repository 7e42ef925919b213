#include "cash/CashBoxPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "db/Database.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <cmath>
#include <limits>

namespace {

// The opening rows that no closing of their date followed; the first by ID is the open box.
const QString kOpenFrom
    = QStringLiteral(" FROM MCAJA x WHERE x.TIPOMOVIMIENTO = 'apertura' AND NOT EXISTS (SELECT 1 FROM MCAJA c WHERE "
                     "c.TIPOMOVIMIENTO = 'cierre' AND c.FECHA = x.FECHA) ORDER BY x.ID ROWS 1");
const QString kOpening = QStringLiteral("SELECT x.ID, x.FECHA, x.MONTO") + kOpenFrom;
const QString kAnyRow = QStringLiteral("SELECT FIRST 1 ID FROM MCAJA ORDER BY ID");
const QString kInsertRow = QStringLiteral("INSERT INTO MCAJA (ID, FECHA, TIPOMOVIMIENTO, MONTO, USUARIO, COMENTARIO) "
                                          "VALUES (:id, :fecha, :tipo, :monto, :usuario, :comentario)");
const QString kRewriteRow = QStringLiteral("UPDATE MCAJA SET ID = :id, FECHA = :fecha, TIPOMOVIMIENTO = :tipo, MONTO = "
                                           ":monto, USUARIO = :usuario, COMENTARIO = :comentario WHERE ID = :actual");

// The snapshot's sums, over whole tables.
const QString kPendiente = QStringLiteral("SELECT SUM(MONTO_PENDIENTE) AS TOTAL_MES FROM VENTAS_CREDITO");
const QString kCartera = QStringLiteral("SELECT SUM(CAPITAL) AS TotalCartera FROM CARTERA");
const QString kInventario
    = QStringLiteral("SELECT SUM(valor) AS TotalCompraDirecta FROM COMDIRECTA where SEPARE is null");
const QString kPlanes = QStringLiteral("SELECT SUM(SALDO) AS totalplan FROM PLANSEPARE");
const QString kRetroventa = QStringLiteral("SELECT SUM(CAPITAL) AS TotalRetroVenta FROM RETROVENTA");
const QString kCajaMayor = QStringLiteral("SELECT SUM(valorcaja) AS mc FROM cajamayor");
const QString kCm = QStringLiteral("SELECT COALESCE(VALORCAJA, 0) AS SALDO FROM CAJAMAYOR ORDER BY ID DESC ROWS 1");
const QString kInsertSnapshot = QStringLiteral(
    "INSERT INTO SAID (ID, CM, PATRIMONIO, CAJA, TOTAL, FECHA) VALUES (:id, :cm, :patrimonio, :caja, :total, :fecha)");

const QString kHistoryCount
    = QStringLiteral("SELECT COUNT(*) AS RecordCount FROM hyCaja WHERE FECHA = :Fecha  AND USUARIO = :Usuario");
const QString kHistoryInsert = QStringLiteral("INSERT INTO HYCaja (ID,FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                                              "(:IDN, :Fecha, :CajaInicio, :CajaCierre, :USUARIO)");
// Only the closing user's row of that date: another user's closing of the same day stays as it was.
const QString kHistoryUpdate = QStringLiteral("UPDATE hyCaja SET CAJAINICIO = :CajaInicio, CIERRECAJA = :CajaCierre "
                                              "WHERE FECHA = :Fecha AND USUARIO = :Usuario");
const QString kDeleteSoldOut = QStringLiteral("DELETE FROM COMDIRECTA WHERE SEPARE = '1'");

using Side = CashBoxPage::Side;

// Each summed row: its caption and the sum over the rows dated on or after the opening (x.FECHA). The contracts'
// and purchases' payouts come from EGRESOCAJA, which later sales, moves and undos leave as they were paid.
struct SumRow
{
    const char* caption;
    Side side;
    const char* sql;
};

const SumRow kSums[] = {
    { "CAJA GENERAL DE EFECTIVO:", Side::Income,
        "SELECT SUM(a.VALORCAJA) FROM MOVCAJAMAYOR a WHERE a.CD = 1 AND a.FECHA >= x.FECHA" },
    { "Ingreso x  Pago de Prorroga:", Side::Income, "SELECT SUM(a.ABONO) FROM ABONOS a WHERE a.FECHAD >= x.FECHA" },
    { "Ingreso x pago parcial  o total al precio de compra (RV).", Side::Income,
        "SELECT SUM(a.CAPITAL) FROM ABONOS a WHERE a.FECHAD >= x.FECHA" },
    { "Ingreso    x Venta Directa (GNC).", Side::Income,
        "SELECT SUM(a.CAPITAL) FROM VENTASDIRECTAS a WHERE a.FECHA >= x.FECHA" },
    // The sale row keeps the unit cost: the units sold times it is what came back.
    { "Ingreso    x Venta Directa (C.P).", Side::Income,
        "SELECT SUM(CAST(a.CAP AS BIGINT) * COALESCE(a.CANTIDAD, 1)) FROM VENTASDIRECTAS a WHERE a.FECHA >= x.FECHA" },
    { "Ingreso Plan separe ( G).", Side::Income,
        "SELECT SUM(a.GANACIA) FROM PLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA" },
    { "Ingreso Plan separe (C ).", Side::Income,
        "SELECT SUM(a.MONTO) FROM PAGOSPLANSEPARE a WHERE a.FECHAPAGO >= x.FECHA" },
    { "Ingreso Por Ventas a Credito ( C).", Side::Income,
        "SELECT SUM(a.GANANCIA) FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO >= x.FECHA" },
    { "Ingreso Por Ventas a Credito (G).", Side::Income,
        "SELECT SUM(CAST(a.MONTO_PAGADO AS BIGINT) - COALESCE(a.GANANCIA, 0)) FROM RECIBOS_CAJA a WHERE a.FECHA_PAGO "
        ">= x.FECHA" },
    { "Ingreso  Libre:", Side::Income, "SELECT SUM(a.TOTAL) FROM ILIBRE a WHERE a.FECHA >= x.FECHA" },
    { "CAJA GENERAL DE EFECTIVO", Side::Expense, "SELECT SUM(a.RET) FROM CAJA a WHERE a.FECHA >= x.FECHA" },
    { "Adicion al Capital (P.C):", Side::Expense, "SELECT SUM(a.VALOR) FROM ADICION a WHERE a.FECHA >= x.FECHA" },
    { "E. Compra con RV:", Side::Expense,
        "SELECT SUM(a.VALOR) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN = 'RETROVENTA'" },
    { "E. Compras Directas:", Side::Expense,
        "SELECT SUM(a.VALOR) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN IN ('COMPRA', 'REPOSICION')" },
    { "E.Adicion al precio de compra(Inventario de Articulos en Ventas)", Side::Expense,
        "SELECT SUM(a.VALOR) FROM EGRESOCAJA a WHERE a.FECHA >= x.FECHA AND a.ORIGEN = 'ADICIONCOSTO'" },
    { "Gastos", Side::Expense, "SELECT SUM(a.VALOR) FROM GASTO a WHERE a.FECHAI >= x.FECHA" },
};

const QString kApertura = QStringLiteral("Apertura de Caja Monto:");

// A sum read as 64 bits must fit the box's 32-bit pesos.
qint32 fit(const QVariant& value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong sum = value.toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("La suma \"%1\" no es un número entero.").arg(value.toString()));
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
        throw OverflowError();
    return static_cast<qint32>(sum);
}

qint32 sumOf(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    return query.next() ? fit(query.value(0)) : 0;
}

// MONTO has two decimals; the box counts whole pesos.
qint32 wholePesos(const QVariant& value)
{
    const double amount = value.toDouble();
    if (std::abs(amount) > std::numeric_limits<qint32>::max())
        throw OverflowError();
    return static_cast<qint32>(std::llround(amount));
}

struct Opening
{
    int id = 0;
    QDate fecha;
    qint32 monto = 0;
};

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
    QString text = QStringLiteral("SELECT x.ID, x.FECHA, x.MONTO");
    for (const SumRow& row : kSums)
        text += QStringLiteral(", (") + QString::fromUtf8(row.sql) + QLatin1Char(')');
    return text + QStringLiteral(" FROM MCAJA x WHERE x.ID = :id");
}

// The single MCAJA row, rewritten (inserted when the table is empty).
void rewriteRow(Database& db, int id, const QDate& fecha, const QString& tipo, qint32 monto, const QString& usuario,
    const QString& comentario)
{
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

QString plain(qint64 value) { return QString::number(value); }

// "#,##0.00" as the box shows its rows.
QString shown(qint64 value)
{
    const QString money = formatMoneyList(value);
    return money.startsWith(QLatin1Char('$')) ? money.mid(1) : money;
}

} // namespace

const QList<CashBoxPage::Row>& CashBoxPage::rows()
{
    static const QList<Row> list = [] {
        QList<Row> result;
        result << Row { kApertura, Side::Income };
        result << Row { QString::fromUtf8(kSums[0].caption), Side::Income };
        result << Row { kIngresos, Side::IncomeTotal };
        for (const SumRow& sum : kSums)
            if (sum.side == Side::Income && &sum != &kSums[0])
                result << Row { QString::fromUtf8(sum.caption), Side::Income };
        result << Row { kEgresos, Side::ExpenseTotal };
        for (const SumRow& sum : kSums)
            if (sum.side == Side::Expense)
                result << Row { QString::fromUtf8(sum.caption), Side::Expense };
        return result;
    }();
    return list;
}

qint32 CashBoxPage::Figures::value(const QString& caption) const
{
    const QList<Row>& all = rows();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).caption == caption)
            return values.value(i);
    return 0;
}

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
    m_figures.values = QList<qint32>(rows().size(), 0);
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kAbrir, [this](Interaction& ui) { AbrirCaja(ui); });
    addOperation(kComparar, [this](Interaction& ui) { CompararCaja(ui); });
    addOperation(kCierre, [this](Interaction& ui) { CerrarCaja(ui); });
    // One pass of the timer, at once (a script step).
    addOperation(kRecalcular, [this](Interaction& ui) { passShownBy(ui); });
    addOperation(kActualizar, [this](Interaction& ui) {
        m_counted.reset();
        passShownBy(ui);
    });
}

bool CashBoxPage::HayCajaAbierta(Database& db) { return openOpening(db).has_value(); }

CashBoxPage::Figures CashBoxPage::readFigures(Database& db)
{
    Figures figures;
    figures.values = QList<qint32>(rows().size(), 0);
    const std::optional<Opening> opening = openOpening(db);
    if (!opening)
        return figures;
    Query pass(db, passStatement());
    pass.bind(QStringLiteral("id"), opening->id).exec();
    if (!pass.next())
        return figures;
    figures.open = true;
    figures.opened = pass.value(1).toDate();
    const qint32 monto = wholePesos(pass.value(2));
    QHash<QString, qint32> sums;
    sums.insert(kApertura, monto);
    qint32 income = monto;
    qint32 expense = 0;
    int column = 3;
    for (const SumRow& row : kSums) {
        const qint32 value = fit(pass.value(column++));
        sums.insert(QString::fromUtf8(row.caption), value);
        if (row.side == Side::Income)
            income = checkedAdd(income, value);
        else
            expense = checkedAdd(expense, value);
    }
    figures.income = income;
    figures.expense = expense;
    figures.expected = checkedSub(income, expense);
    const QList<Row>& all = rows();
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
    setField(kTitulo, kTitlePrefix + m_session.userLabel);
    RecalcularCaja();
}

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
    m_lastFailure.clear();
    showFigures();
    return true;
}

bool CashBoxPage::passShownBy(Interaction& ui)
{
    m_lastFailure.clear();
    m_quiet = true;
    const bool ok = RecalcularCaja();
    m_quiet = false;
    if (!ok)
        ui.error(m_lastFailure);
    return ok;
}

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
    const QString typed = field(kValorInicial).trimmed();
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        show(ui, { QStringLiteral("Digite el valor de la caja inicia"), kValorInicial });
        return;
    }
    if (HayCajaAbierta(m_db)) {
        show(ui, { QStringLiteral("Ya hay una caja abierta. Debes cerrarla antes de abrir una nueva.") });
        return;
    }
    const qint32 monto = readAmount(typed);
    if (monto <= 0) {
        show(ui, { QStringLiteral("Digite el valor de la caja inicia"), kValorInicial });
        return;
    }
    {
        Transaction tx(m_db);
        // Another terminal may have opened it meanwhile.
        if (HayCajaAbierta(m_db)) {
            show(ui, { QStringLiteral("Ya hay una caja abierta. Debes cerrarla antes de abrir una nueva.") });
            return;
        }
        rewriteRow(m_db, 1, m_clock.today(), QStringLiteral("apertura"), monto, m_session.userLabel,
            QStringLiteral("Apertura de caja"));
        tx.commit();
    }
    m_counted.reset();
    m_lastFailure.clear();
    RecalcularCaja();
    Q_EMIT boxChanged();
    ui.message(QStringLiteral("Caja abierta con éxito con un monto inicial de: ") + plain(monto));
}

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
    const qint32 counted = readAmount(field(kTotalFisico));
    if (counted < 0) {
        show(ui, { QStringLiteral("El total de la caja física no puede ser negativo."), kTotalFisico });
        return;
    }
    m_counted.reset();
    if (!passShownBy(ui))
        return;
    const qint32 expected = m_figures.expected;
    m_counted = counted;
    showFigures();
    if (counted == expected)
        ui.message(QStringLiteral("La caja menor esta correcta"));
    else if (counted > expected)
        ui.message(QStringLiteral("Descuadre a favor: ") + plain(qint64(counted) - expected));
    else
        ui.message(QStringLiteral("Descuadre en contra: ") + plain(qint64(expected) - counted));
}

void CashBoxPage::CerrarCaja(Interaction& ui)
{
    const std::optional<Opening> opening = openOpening(m_db);
    if (!opening) {
        show(ui, { QStringLiteral("Debe abrir la caja") });
        return;
    }
    if (!ui.ask(QStringLiteral("¿Quieres cerrar la caja?")))
        return;
    if (!m_counted && !passShownBy(ui))
        return;
    const qint32 cierre = expectedCash();
    const qint32 inicio = opening->monto;
    const QDate today = m_clock.today();
    const QString usuarioHistorial = m_session.userLabel + field(kObservacion);
    qint32 pendiente = 0;
    bool closedMeanwhile = false;
    // The closing row, the snapshot, the history row and the sold-out articles' delete stand or fall together:
    // a failure leaves the box open and nothing written.
    try {
        runWithNumbers(m_db, [&] {
            // Another terminal may have closed this box while the question was open.
            const std::optional<Opening> still = openOpening(m_db);
            closedMeanwhile = !still || still->id != opening->id || still->fecha != opening->fecha;
            if (closedMeanwhile)
                return;
            const int saidId = takeId(m_db, KeyColumn::SaidId);
            const int hyId = takeId(m_db, KeyColumn::HycajaId);
            rewriteRow(m_db, saidId, today, QStringLiteral("cierre"), cierre, m_session.userLabel,
                QStringLiteral("Cierre de caja"));

            pendiente = sumOf(m_db, kPendiente);
            const qint32 cartera = sumOf(m_db, kCartera);
            const qint32 inventario = sumOf(m_db, kInventario);
            const qint32 planes = sumOf(m_db, kPlanes);
            const qint32 retroventa = sumOf(m_db, kRetroventa);
            const qint32 cajaMayor = sumOf(m_db, kCajaMayor);
            const qint32 total = checkedAdd(
                checkedAdd(checkedAdd(checkedAdd(checkedAdd(cajaMayor, planes), retroventa), cartera), inventario),
                cierre);
            const qint32 patrimonio
                = checkedSub(checkedAdd(checkedAdd(checkedAdd(retroventa, cartera), inventario), planes), pendiente);
            const qint32 cm = sumOf(m_db, kCm);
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
        ui.error(QStringLiteral("No se pudo cerrar la caja; la caja sigue abierta y no se guardó nada. ")
            + QStringLiteral("Error al calcular los totales: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (closedMeanwhile) {
        show(ui, { QStringLiteral("La caja ya fue cerrada desde otro equipo; no se guardó nada.") });
        m_counted.reset();
        RecalcularCaja();
        Q_EMIT boxChanged();
        return;
    }
    if (pendiente != 0)
        ui.message(QStringLiteral("VENTAS CREDITO: ") + groupThousands(pendiente) + QStringLiteral(",00"));
    ui.message(QStringLiteral("Caja cerrada con éxito. Saldo final: ") + plain(cierre));
    setField(kValorInicial, QStringLiteral("0"));
    setField(kTotalFisico, QStringLiteral("0"));
    m_counted.reset();
    m_lastFailure.clear();
    RecalcularCaja();
    Q_EMIT boxChanged();
}
