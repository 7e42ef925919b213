/*
 * Takes payments on open layaway plans: clients with an open plan are listed, choosing one lists
 * all of its plans, and choosing a plan shows its balance and a text table of its payments.
 * Registering a payment checks the amount against the balance on screen, then writePayment
 * re-reads the balance inside runWithNumbers and updates the plan only where SALDO still holds
 * that value, closing the plan when it reaches zero. After a payment the history and plan list are
 * read again, the plan fields are cleared and paymentRecorded is emitted.
 */
#include "inventory/LayawayPaymentsPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/LayawayDocuments.h"

#include <optional>

namespace {

// The clients with an open plan, each with the identity its plans are kept under: two clients of the same name
// are two entries.
const QString kClientesSql = QStringLiteral("SELECT DISTINCT NOMBRECL, CLIENTEID FROM PLANSEPARE WHERE "
                                            "PLANSEPARE.ESTADO = :DES ORDER BY NOMBRECL, CLIENTEID");
// CLIENTEID is a number, CEDULA a text that may hold letters: compared as numbers only where it is one.
const QString kNombreSql = QStringLiteral("SELECT C.NOMBRES FROM CLIENTE C INNER JOIN PLANSEPARE  RE ON RE.CLIENTEID = "
                                          "CASE WHEN TRIM(C.CEDULA) SIMILAR TO '[0-9]{1,18}' THEN "
                                          "CAST(TRIM(C.CEDULA) AS BIGINT) END WHERE RE.CLIENTEID = :CEDULA");
// No ESTADO filter: a client's closed plans are listed with the open ones.
const QString kPlanesSql = QStringLiteral("SELECT R.ID, R.ARTICULO, R.SALDO, R.CLIENTEID FROM PLANSEPARE R WHERE "
                                          "R.CLIENTEID = :CLIENTEID ORDER BY R.FechaINICIO, R.ID");
// By date, then by number: the opening payment comes first even when others fall on the same day.
const QString kPagosSql = QStringLiteral("SELECT ID, FECHAPAGO, PAGOANTERIOR, MONTO, SALDO FROM PAGOSPLANSEPARE WHERE "
                                         "IDPLAN = :ID ORDER BY FECHAPAGO, ID");
// The balance read inside the transaction, which writePayment checks the payment against.
const QString kPlanNow = QStringLiteral("SELECT SALDO FROM PLANSEPARE WHERE ID = :ID");
// Only from the balance read inside this transaction: another terminal's payment meanwhile changes no row here.
const QString kUpdatePlan = QStringLiteral("UPDATE PLANSEPARE SET SALDO = :SALDO WHERE ID = :ID AND SALDO = :ANTERIOR");
// The day a plan is paid off is its FECHAPAGO: its profit counts once, in the month it closes.
const QString kClosePlan = QStringLiteral("UPDATE PLANSEPARE SET SALDO = :SALDO, ESTADO = 'Cerrado', ARTICULO = "
                                          "'Cerrado', FECHAPAGO = :FECHAPAGO WHERE ID = :ID AND SALDO = :ANTERIOR");
// PAGOANTERIOR holds the balance before this payment.
const QString kInsertPayment
    = QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                     "VALUES (:id, :idrecibo, :idplan, :fechapago, :monto, :pagoanterior, :saldo)");

const QString kAboveBalance = QStringLiteral("El monto es mayor que el saldo.");

// Pads the values to the header's columns: the number left-aligned in 2, the grouped amounts
// right-aligned in 16, 10 and 13.
QString historyLine(int number, const QString& fecha, qint32 anterior, qint32 monto, qint32 saldo)
{
    return QString::asprintf("%-2d | %-18s | %16s | %10s | %13s", number, fecha.toUtf8().constData(),
        groupThousands(anterior).toUtf8().constData(), groupThousands(monto).toUtf8().constData(),
        groupThousands(saldo).toUtf8().constData());
}

// The payment against the plan's balance as it stands inside the transaction; a refusal writes nothing.
std::optional<Refusal> writePayment(Database& db, int plan, qint32 monto, const QDate& fecha)
{
    // Cleared at the start of each run of the lambda, so only the outcome of its last run is
    // returned.
    std::optional<Refusal> refusal;
    runWithNumbers(db, [&] {
        refusal.reset();
        std::optional<qint32> current;
        {
            Query query(db, kPlanNow);
            query.bind(QStringLiteral("ID"), plan).exec();
            if (query.next())
                current = toInt32(query.value(0));
        }
        if (!current) {
            refusal = Refusal { QStringLiteral("El plan separe ya no existe. Elija otro plan de la lista.") };
            return;
        }
        const qint32 saldo = *current;
        // Checked again here because the screen's balance may be stale.
        if (monto > saldo) {
            refusal = Refusal { kAboveBalance, LayawayPaymentsPage::kMonto };
            return;
        }
        const qint32 nuevo = checkedSub(saldo, monto);
        // Example: balance 75000 and payment 75000 use kClosePlan with FECHAPAGO; payment 30000
        // leaves 45000 through kUpdatePlan.
        Query update(db, nuevo == 0 ? kClosePlan : kUpdatePlan);
        update.bind(QStringLiteral("SALDO"), nuevo)
            .bind(QStringLiteral("ID"), plan)
            .bind(QStringLiteral("ANTERIOR"), saldo);
        if (nuevo == 0)
            update.bind(QStringLiteral("FECHAPAGO"), fecha);
        update.exec();
        // Zero rows means SALDO no longer matched the balance read above, so the payment is
        // dropped as a conflict instead of a refusal.
        if (update.numRowsAffected() != 1)
            throw DbError(QStringLiteral("El saldo del plan cambió mientras se registraba el pago. No se guardó "
                                         "nada: elija el plan de nuevo."),
                {}, DbErrorKind::Conflict);
        // Numbers are taken only after the plan row was updated.
        const int paymentId = takeId(db, KeyColumn::PagosPlanSepareId);
        const int recibo = takeId(db, KeyColumn::PagosPlanSepareIdRecibo);
        Query(db, kInsertPayment)
            .bind(QStringLiteral("id"), paymentId)
            .bind(QStringLiteral("idrecibo"), recibo)
            .bind(QStringLiteral("idplan"), plan)
            .bind(QStringLiteral("fechapago"), fecha)
            .bind(QStringLiteral("monto"), monto)
            .bind(QStringLiteral("pagoanterior"), saldo)
            .bind(QStringLiteral("saldo"), nuevo)
            .exec();
        // Only idplan is set on the AUX values.
        AuxValues aux;
        aux.idplan = plan;
        writeAux(db, aux);
    });
    return refusal;
}

} // namespace

LayawayPaymentsPage::LayawayPaymentsPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kCliente);
    declareField(kFecha);
    declareField(kPlan);
    declareField(kArticulo);
    declareField(kSaldo);
    declareField(kMonto);
    declareField(kPagos);
    declareList(kClientes);
    declareList(kPlanes);

    addOperation(kMostrar, [this](Interaction&) { showWindow(); });
    addOperation(kElegirCliente, [this](Interaction& ui) { clientChosen(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { selectPlan(ui); });
    addOperation(kAceptar, [this](Interaction& ui) { RegistrarPagoPlan(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirPagosPlan(ui); });
}

// Only clients with an open plan are listed.
void LayawayPaymentsPage::showWindow()
{
    setField(kFecha, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    Query query(m_db, kClientesSql);
    query.bind(QStringLiteral("DES"), QStringLiteral("Abierto")).exec();
    RowSet clients = readRowSet(query);
    // The first client is shown as chosen, with its plans: nobody has to pick the name already shown.
    const bool any = !clients.isEmpty();
    setList(kClientes, std::move(clients));
    // With no clients, no row is selected and the plan list is left as it was.
    selectRow(kClientes, any ? 0 : -1);
    if (any)
        showClient(0);
}

void LayawayPaymentsPage::clientChosen(Interaction& ui)
{
    const int row = selectedRow(kClientes);
    if (row < 0)
        return;
    if (!showClient(row))
        ui.message(QStringLiteral("No se encontró el cliente seleccionado."));
}

// Returns false when no CLIENTE row matches the identity, and then leaves the plans and the client
// field unchanged.
bool LayawayPaymentsPage::showClient(int row)
{
    const qint64 clienteId = list(kClientes).value(row, QStringLiteral("CLIENTEID")).toLongLong();
    std::optional<QString> nombre;
    {
        Query query(m_db, kNombreSql);
        query.bind(QStringLiteral("CEDULA"), clienteId).exec();
        if (query.next())
            nombre = toText(query.value(0));
    }
    if (!nombre)
        return false;
    // Plans are listed before the name is written into the field.
    listPlans(clienteId);
    setField(kCliente, *nombre);
    return true;
}

void LayawayPaymentsPage::listPlans(qint64 clienteId)
{
    Query query(m_db, kPlanesSql);
    query.bind(QStringLiteral("CLIENTEID"), clienteId).exec();
    setList(kPlanes, readRowSet(query));
}

void LayawayPaymentsPage::selectPlan(Interaction& ui)
{
    const int row = selectedRow(kPlanes);
    if (row < 0)
        return;
    // A copy of the list, read by the selected row's column names.
    const RowSet plans = list(kPlanes);
    const int plan = plans.value(row, QStringLiteral("ID")).toInt();
    const QString articulo = toText(plans.value(row, QStringLiteral("ARTICULO")));
    setField(kPlan, QString::number(plan));
    setField(kArticulo, articulo);
    // The balance is shown grouped, and RegistrarPagoPlan drops the dots when reading it back.
    setField(kSaldo, groupThousands(toInt32(plans.value(row, QStringLiteral("SALDO")))));
    ui.message(QStringLiteral("Artículo seleccionado: ") + articulo);
    MostrarPagosDelPlan(plan);
}

void LayawayPaymentsPage::MostrarPagosDelPlan(int plan)
{
    QStringList lines { QStringLiteral("N° |     Fecha Pago       |  Saldo Anterior  |    Pago    |  Nuevo Saldo"),
        QString(74, QLatin1Char('-')) };
    Query query(m_db, kPagosSql);
    query.bind(QStringLiteral("ID"), plan).exec();
    // Numbering runs from 1 in the query's order; kSinPagos stands in when there are no rows.
    int number = 0;
    while (query.next())
        lines << historyLine(++number, formatDateText(query.value(1).toDate(), m_settings.shortDateFormat()),
            toInt32(query.value(2)), toInt32(query.value(3)), toInt32(query.value(4)));
    if (number == 0)
        lines << kSinPagos;
    setField(kPagos, lines.join(QLatin1Char('\n')));
}

void LayawayPaymentsPage::RegistrarPagoPlan(Interaction& ui)
{
    // Checks run amount, plan, then the figures, stopping at the first problem; writePayment
    // checks the balance again inside the transaction.
    const QString montoText = field(kMonto).trimmed();
    if (montoText.isEmpty()) {
        show(ui, { QStringLiteral("No ha ingresado el monto."), kMonto });
        return;
    }
    const QString planText = field(kPlan).trimmed();
    if (planText.isEmpty()) {
        ui.message(QStringLiteral("No ha seleccionado el artículo."));
        return;
    }
    // Text that is not a whole number counts as 0, and is refused as such.
    auto amount = [](QString text) { return integerOrNothing(text.remove(QLatin1Char('.'))).value_or(0); };
    const qint32 monto = amount(montoText);
    // The balance as shown on screen, used only for this early check.
    const qint32 saldo = amount(field(kSaldo).trimmed());
    if (monto <= 0) {
        show(ui, { QStringLiteral("El monto debe ser mayor que cero."), kMonto });
        return;
    }
    if (monto > saldo) {
        show(ui, { kAboveBalance, kMonto });
        return;
    }
    const std::optional<qint32> plan = integerOrNothing(planText);
    if (!plan) {
        ui.message(QStringLiteral("No ha seleccionado el artículo."));
        return;
    }
    // A valid session date takes the place of today.
    const QDate fecha = m_session.date.isValid() ? m_session.date : m_clock.today();
    if (const std::optional<Refusal> refusal = writePayment(m_db, *plan, monto, fecha)) {
        show(ui, *refusal);
        return;
    }

    // The plan number is used again after the plan fields are cleared, so the history is redrawn
    // first.
    MostrarPagosDelPlan(*plan);
    ui.message(QStringLiteral("Pago registrado correctamente."));
    const int row = selectedRow(kClientes);
    // The plan list is read again so it shows the new balance, or Cerrado for a paid-off plan.
    if (row >= 0)
        listPlans(list(kClientes).value(row, QStringLiteral("CLIENTEID")).toLongLong());
    clearPlan();
    Q_EMIT paymentRecorded();
}

// Prints from the database through pagosPlan, not from the fields.
void LayawayPaymentsPage::ImprimirPagosPlan(Interaction& ui) { ui.preview(pagosPlan(m_db, m_settings, m_clock.now())); }

// The client, the lists and the payment history stay as they are.
void LayawayPaymentsPage::clearPlan()
{
    setField(kPlan, QString());
    setField(kMonto, QString());
    setField(kArticulo, QString());
    setField(kSaldo, QString());
}
