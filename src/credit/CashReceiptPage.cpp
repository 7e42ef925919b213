/*
 * This page takes payments against credit sales. Showing the window lists the clients and selects
 * the first one along with its sales, and activating it fills in the date and the next receipt
 * number. Picking a sale remembers its id and client and fills in the article, the balance and a
 * full payment. Guardar checks the typed amount against the balance on screen, then writeReceipt
 * checks it again against the database inside runWithNumbers: it inserts the receipt, lowers or
 * deletes the sale, and posts the ledger entry. After a save the page refreshes the header number
 * and the sales list, and the print button prints the last receipt saved here.
 */
#include "credit/CashReceiptPage.h"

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
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/CreditDocuments.h"

namespace {

// Each client with the identity its sales are kept under: two clients of the same name are two entries.
const QString kClientesSql = QStringLiteral("SELECT DISTINCT CLIENTE.NOMBRES, CLIENTE.CEDULA FROM VENTAS_CREDITO c "
                                            "INNER JOIN CLIENTE ON c.CEDULA = CLIENTE.CEDULA "
                                            "ORDER BY CLIENTE.NOMBRES, CLIENTE.CEDULA");
// Only used to confirm the picked client still exists before its sales are listed.
const QString kClienteSql = QStringLiteral("SELECT CEDULA FROM CLIENTE WHERE CEDULA = :Cedula");
const QString kVentasSql = QStringLiteral("SELECT ID_VENTA, CEDULA, PRODUCTO, MONTO_PENDIENTE, DIAS_PASADOS, GANANCIA "
                                          "FROM ventas_CREDITO C WHERE C.CEDULA = :Cedula "
                                          "ORDER BY C.Fecha_VENTA, C.ID_VENTA");
// The sale as it stands now, not as the list showed it: pending amount, profit and the client
// identity the receipt is saved under.
const QString kSaleNow
    = QStringLiteral("SELECT MONTO_PENDIENTE, GANANCIA, CEDULA FROM VENTAS_CREDITO WHERE ID_VENTA = :ID");
const QString kInsertReceipt = QStringLiteral(
    "INSERT INTO RECIBOs_CAJA (ID_RECIBO,ID_VENTA, CEDULA, FECHA_pago, MONTO_PAGADO, FORMA_PAGO, "
    "OBSERVACION,GANANCIA) VALUES (:IDR,:ID_VENTA, :ID_CLIENTE, :FECHA, :MONTO, :FORMA_PAGO, :OBSERVACION,:GANANCIA)");
// Only from the pending amount read inside this transaction: another terminal's receipt meanwhile changes no row.
const QString kUpdateSale = QStringLiteral("UPDATE VENTAS_CREDITO SET MONTO_PENDIENTE = :NUEVO, venta = :PAGADO "
                                           "WHERE ID_VENTA = :ID AND MONTO_PENDIENTE = :ANTERIOR");
// Deletes only while the pending amount still equals the one read, so a concurrent receipt leaves
// zero rows affected.
const QString kDeleteSale
    = QStringLiteral("DELETE FROM VENTAS_CREDITO WHERE ID_VENTA = :ID AND MONTO_PENDIENTE = :PENDIENTE");

const QString kAbonoMayor = QStringLiteral("El abono no puede ser mayor al monto pendiente.");

// Everything the write needs, gathered from the page before the transaction so the body reads no
// fields.
struct ReceiptRequest
{
    int idVenta = 0;
    qint32 pagado = 0;
    QString forma;
    QString observacion;
    QString cliente; // the name picked, for the postings
    QDate fecha;
};

// Filled by writeReceipt: the receipt number taken and whether the payment cleared the sale.
struct SavedReceipt
{
    int recibo = 0;
    bool settled = false;
};

// The payment against the sale's pending amount as it stands inside the transaction; a refusal writes nothing.
std::optional<Refusal> writeReceipt(Database& db, const ReceiptRequest& request, SavedReceipt& saved)
{
    std::optional<Refusal> refusal;
    runWithNumbers(db, [&] {
        // Cleared at the top of the body, so if the body runs more than once only the last run's
        // refusal is returned.
        refusal.reset();
        std::optional<QVariantList> found;
        {
            Query sale(db, kSaleNow);
            sale.bind(QStringLiteral("ID"), request.idVenta).exec();
            if (sale.next())
                found = QVariantList { sale.value(0), sale.value(1), sale.value(2) };
        }
        // The sale is gone, for example when another receipt already paid it off and deleted it.
        if (!found) {
            refusal = Refusal { QStringLiteral("La venta ya no existe: puede que ya esté pagada. Elija el cliente y "
                                               "la venta de nuevo.") };
            return;
        }
        const qint32 pendiente = toInt32(found->at(0));
        const qint32 ganancia = toInt32(found->at(1));
        const QString cedula = toText(found->at(2));
        // Refused before any number is taken or row written, and the refusal points at the Pago
        // field.
        if (request.pagado > pendiente) {
            refusal = Refusal { kAbonoMayor, CashReceiptPage::kPago };
            return;
        }
        // With a pending amount of 150000, a payment of 150000 settles the sale and deletes its
        // row; a payment of 100000 leaves 50000 pending.
        saved.settled = request.pagado == pendiente;

        // The number is taken inside the body and also written as the aux row's reg before the
        // receipt row is inserted.
        saved.recibo = takeId(db, KeyColumn::RecibosCajaIdRecibo);
        AuxValues aux;
        aux.reg = saved.recibo;
        writeAux(db, aux);
        Query(db, kInsertReceipt)
            .bind(QStringLiteral("IDR"), saved.recibo)
            .bind(QStringLiteral("ID_VENTA"), request.idVenta)
            .bind(QStringLiteral("ID_CLIENTE"), cedula)
            .bind(QStringLiteral("FECHA"), request.fecha)
            .bind(QStringLiteral("MONTO"), request.pagado)
            .bind(QStringLiteral("FORMA_PAGO"), request.forma)
            .bind(QStringLiteral("OBSERVACION"), request.observacion)
            .bind(QStringLiteral("GANANCIA"), ganancia)
            .exec();
        // When settled, only the pending guard is bound; otherwise the new pending is pendiente
        // minus pagado, PAGADO (the venta column) gets the old pending, and ANTERIOR guards the
        // row.
        Query change(db, saved.settled ? kDeleteSale : kUpdateSale);
        if (saved.settled)
            change.bind(QStringLiteral("PENDIENTE"), pendiente);
        else
            change.bind(QStringLiteral("NUEVO"), checkedSub(pendiente, request.pagado))
                .bind(QStringLiteral("PAGADO"), pendiente)
                .bind(QStringLiteral("ANTERIOR"), pendiente);
        change.bind(QStringLiteral("ID"), request.idVenta).exec();
        // Any count other than one, such as a pending amount changed by another terminal since the
        // read, throws a Conflict DbError out of the body instead of returning a refusal.
        if (change.numRowsAffected() != 1)
            throw DbError(QStringLiteral("El saldo de la venta cambió mientras se registraba el abono. No se guardó "
                                         "nada: elija la venta de nuevo."),
                {}, DbErrorKind::Conflict);
        // Posted under the client name picked on the page, which is empty when no client row is
        // selected.
        Ledger::postCashReceipt(db, request.fecha, saved.recibo, request.cliente, request.pagado);
    });
    return refusal;
}

} // namespace

CashReceiptPage::CashReceiptPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kRecibo);
    declareField(kFecha);
    // Pago and Saldo start at "0", the same values clearPayment puts back.
    declareField(kPago, QStringLiteral("0"));
    declareField(kArticulo);
    declareField(kFormaPago);
    declareField(kObservacion);
    declareField(kSaldo, QStringLiteral("0"));
    declareList(kClientes);
    declareList(kVentas);

    addOperation(kMostrar, [this](Interaction&) { showWindow(); });
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kElegirCliente, [this](Interaction& ui) { ListarVentasCliente(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { ElegirVentaRecibo(ui); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarReciboCaja(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirReciboCaja(ui); });
}

// A valid session date wins over the clock, so a saved receipt can carry a different date from the
// one activate shows in "Fecha".
QDate CashReceiptPage::receiptDate() const { return m_session.date.isValid() ? m_session.date : m_clock.today(); }

void CashReceiptPage::showWindow()
{
    ListarClientesCredito();
    activate();
}

void CashReceiptPage::activate()
{
    setField(kFecha, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    // Only a preview: the number actually saved comes from takeId inside writeReceipt.
    setField(kRecibo, QString::number(nextId(m_db, KeyColumn::RecibosCajaIdRecibo)));
}

void CashReceiptPage::ListarClientesCredito()
{
    Query query(m_db, kClientesSql);
    query.exec();
    RowSet clients = readRowSet(query);
    // The first client is shown as chosen, with its sales: nobody has to pick the name already shown.
    const bool any = !clients.isEmpty();
    const QString first = any ? toText(clients.value(0, QStringLiteral("CEDULA"))) : QString();
    setList(kClientes, std::move(clients));
    // Row -1 means no client is selected when the list is empty.
    selectRow(kClientes, any ? 0 : -1);
    // Cleared here; listSales sets it again for the first client.
    m_cedula.clear();
    m_sale.reset();
    if (any)
        listSales(first);
    else
        setList(kVentas, RowSet { kVentasColumns, {} });
}

void CashReceiptPage::ListarVentasCliente(Interaction& ui)
{
    const int row = selectedRow(kClientes);
    if (row < 0)
        return;
    const QString cedula = toText(list(kClientes).value(row, QStringLiteral("CEDULA")));
    bool known = false;
    {
        Query query(m_db, kClienteSql);
        query.bind(QStringLiteral("Cedula"), cedula).exec();
        known = query.next();
    }
    if (!known) {
        ui.message(QStringLiteral("No se encontró el cliente seleccionado."));
        return;
    }
    // The earlier sale choice is dropped, so a payment cannot go to a sale of the previously shown
    // client.
    m_sale.reset();
    listSales(cedula);
}

void CashReceiptPage::listSales(const QString& cedula)
{
    m_cedula = cedula;
    Query query(m_db, kVentasSql);
    query.bind(QStringLiteral("Cedula"), cedula).exec();
    setList(kVentas, readRowSet(query));
}

void CashReceiptPage::ElegirVentaRecibo(Interaction& ui)
{
    const int row = selectedRow(kVentas);
    if (row < 0)
        return;
    const RowSet sales = list(kVentas);
    const QString producto = toText(sales.value(row, QStringLiteral("PRODUCTO")));
    const qint32 pendiente = toInt32(sales.value(row, QStringLiteral("MONTO_PENDIENTE")));
    m_sale = ChosenSale { sales.value(row, QStringLiteral("ID_VENTA")).toInt(),
        toText(sales.value(row, QStringLiteral("CEDULA"))) };
    setField(kArticulo, producto);
    setField(kSaldo, QString::number(pendiente));
    // Paying everything is the default.
    setField(kPago, groupThousands(pendiente));
    ui.message(QStringLiteral("Artículo seleccionado: ") + producto);
}

void CashReceiptPage::GuardarReciboCaja(Interaction& ui)
{
    // An empty box is refused here; a typed "0" passes and is refused by the zero check below.
    const QString pagoText = field(kPago).trimmed();
    if (pagoText.isEmpty())
        return show(ui, { QStringLiteral("El abono no puede ser cero."), kPago });
    QString saldoText = field(kSaldo).trimmed();
    saldoText.remove(QLatin1Char('.'));
    // A balance that does not parse counts as 0, so any positive payment then fails the
    // over-balance check.
    const qint32 pendiente = integerOrNothing(saldoText).value_or(0);
    QString digits = pagoText;
    digits.remove(QLatin1Char('.'));
    const std::optional<qint32> pagado = integerOrNothing(digits);
    if (!pagado)
        return show(ui,
            { QStringLiteral("El abono no es un valor válido. Escríbalo en pesos enteros, por ejemplo 150.000."),
                kPago });
    // The checks run in this order: over the balance, negative, zero, no sale chosen. With a
    // balance of 0, a payment of 5 gets the over-balance message.
    if (pendiente < *pagado)
        return show(ui, { kAbonoMayor, kPago });
    if (*pagado < 0)
        return show(ui, { QStringLiteral("El abono no puede ser negativo."), kPago });
    if (*pagado == 0)
        return show(ui, { QStringLiteral("El abono no puede ser null."), kPago });
    if (!m_sale)
        return show(
            ui, { QStringLiteral("No ha elegido la venta. Haga doble clic en una venta de la lista."), kVentas });
    const QString forma = field(kFormaPago).trimmed();
    // An empty payment method is accepted; otherwise only the two listed constants are.
    if (!forma.isEmpty() && forma != kContado && forma != kTransferencia)
        return show(ui, { QStringLiteral("Elija la forma de pago de la lista: CONTADO o TRAFERENCIA."), kFormaPago });
    const QString observacion = field(kObservacion);
    FieldCheck check(m_db, ui);
    // The save stops here when the check rejects the observation for RECIBOS_CAJA.OBSERVACION.
    if (!check.text(QStringLiteral("RECIBOS_CAJA"), QStringLiteral("OBSERVACION"), observacion, kObservacion))
        return;

    ReceiptRequest request;
    request.idVenta = m_sale->idVenta;
    request.pagado = *pagado;
    request.forma = forma;
    request.observacion = observacion;
    const int clientRow = selectedRow(kClientes);
    request.cliente = clientRow < 0 ? QString() : toText(list(kClientes).value(clientRow, QStringLiteral("NOMBRES")));
    request.fecha = receiptDate();

    SavedReceipt saved;
    if (const std::optional<Refusal> refusal = writeReceipt(m_db, request, saved))
        return show(ui, *refusal);

    // Remembered so that Imprimir prints this receipt.
    m_savedReceipt = saved.recibo;
    ui.message(QStringLiteral("Abono registrado correctamente."));
    if (saved.settled)
        ui.message(QStringLiteral("Venta pagada completamente y eliminada."));
    setField(kRecibo, QString::number(nextId(m_db, KeyColumn::RecibosCajaIdRecibo)));
    // This has to run before clearPayment, which resets m_sale; the sale's client is used only
    // when no client is recorded as listed.
    listSales(m_cedula.isEmpty() ? m_sale->cedula : m_cedula);
    clearPayment();
    Q_EMIT receiptSaved();
}

void CashReceiptPage::ImprimirReciboCaja(Interaction& ui)
{
    // Only a receipt saved in this window can be printed.
    if (!m_savedReceipt) {
        ui.message(QStringLiteral("Guarde el abono antes de imprimir su recibo."));
        return;
    }
    ui.preview(reciboCaja(m_db, m_settings, m_clock.now(), *m_savedReceipt));
}

void CashReceiptPage::clearPayment()
{
    m_sale.reset();
    setField(kPago, QStringLiteral("0"));
    setField(kSaldo, QStringLiteral("0"));
    // The article field goes back to "0", like Pago and Saldo.
    setField(kArticulo, QStringLiteral("0"));
    setField(kObservacion, QString());
}
