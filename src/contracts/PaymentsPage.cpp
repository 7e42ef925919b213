/*
 * Takes extension payments and capital payments against a client's open contracts, and can undo
 * the last one taken. The operator lists the client's open contracts, selects one to fill the
 * amount fields, can multiply the monthly charge by one to four months, and then saves. A save
 * first checks the amounts and texts. Then, inside runWithNumbers, it confirms the contract still
 * belongs to the panel's identity, takes new ABONOS ids, updates RETROVENTA, inserts the ABONOS
 * row and posts to the ledger. The contract's earlier values go to the session, so EliminarPago
 * can restore them, reverse the postings and delete the row in one transaction.
 */
#include "contracts/PaymentsPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/ClientPanel.h"
#include "contracts/Contracts.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/PaymentDocuments.h"

#include <optional>

namespace {

// This checks only whether the identity has any contract at all, redeemed or not. A client whose
// contracts are all redeemed passes here and gets an empty list.
const QString kClientContract = QStringLiteral("SELECT FIRST 1 NOMBRES FROM retroventa WHERE cedula = :cedula");
// Open: PAGO is "n", or empty after an undone redemption; only "s" is redeemed.
const QString kOpenContracts
    = QStringLiteral("SELECT REGISTRO, DES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAI, FECHAGRACIA, FOTO "
                     "FROM retroventa WHERE pago IS DISTINCT FROM 's' AND cedula = :cedula ORDER BY REGISTRO");
// Ordered by IDREG, so payments show in the order their ids were taken.
const QString kPaymentsOf = QStringLiteral(
    "SELECT REG, CEDULA, NOMBRE, DES, FECHA, ABONO, CAPITAL, SALDO, IDREG FROM abonos WHERE reg = :reg ORDER BY idreg");
// PAGO and FECHAACTUAL are read so that an undone capital payment can put them back.
const QString kContract
    = QStringLiteral("SELECT CAPITAL, EVALUO, PRESTAMO, PAGO, FECHAI, FECHAGRACIA, FECHAACTUAL FROM retroventa "
                     "WHERE registro = :registro");
const QString kPaymentExists = QStringLiteral("SELECT 1 FROM abonos WHERE idreg = :idreg");

// Moves the grace date forward on an extension, and puts the old date back when that extension is
// undone.
const QString kMoveGrace
    = QStringLiteral("UPDATE retroventa SET FECHAGRACIA = :fechagracia WHERE registro = :registro");
const QString kLowerCapital = QStringLiteral(
    "UPDATE retroventa SET CAPITAL = :capital, EVALUO = :evaluo, PRESTAMO = :prestamo WHERE registro = :registro");
// A full payment leaves CAPITAL, EVALUO and PRESTAMO as they were; it only marks PAGO 's' and
// stamps FECHAACTUAL.
const QString kRedeem
    = QStringLiteral("UPDATE retroventa SET FECHAACTUAL = :fechaactual, PAGO = 's' WHERE registro = :registro");
// Restores all five columns from the values remembered at save time, which undoes either a
// lowering or a redemption.
const QString kRestoreCapital
    = QStringLiteral("UPDATE retroventa SET CAPITAL = :capital, EVALUO = :evaluo, PRESTAMO = :prestamo, "
                     "PAGO = :pago, FECHAACTUAL = :fechaactual WHERE registro = :registro");

// N holds the month entry as picked, so it is an empty text when a single charge was paid without
// a pick.
const QString kInsertExtension = QStringLiteral(
    "INSERT INTO ABONOS (IDABONO, IDREG, REG, CEDULA, NOMBRE, ABONO, INGRESO, SALDO, N, DES, FECHA, FECHAD, FECHAI, "
    "MES, ANO) "
    "VALUES (:idabono, :idreg, :reg, :cedula, :nombre, :abono, :ingreso, :saldo, :n, :des, :fecha, :fechad, "
    ":fechai, :mes, :ano)");
const QString kInsertCapital
    = QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG, REG, CEDULA, NOMBRE, CAPITAL, INGRESO, SALDO, DES, FECHA, "
                     "FECHAD, MES, ANO) "
                     "VALUES (:idabono, :idreg, :reg, :cedula, :nombre, :capital, :ingreso, :saldo, :des, :fecha, "
                     ":fechad, :mes, :ano)");
const QString kDeletePayment = QStringLiteral("delete from abonos where idreg = :idreg");

const QString kAskDelete = QStringLiteral("¿Está seguro de borrar el registro?");
const QString kSaved = QStringLiteral("Registro Guardado");

// The charge is always 10 percent of the capital here, whatever rate the contract was made at.
constexpr qint32 kRate = 10;

// An empty field goes in as an empty text, not as NULL.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// "Meses:" offers one to four months.
constexpr qint32 kMaxMeses = 4;

// Only these two kinds of saved record can be taken back from this page.
bool isPayment(RecordKind kind) { return kind == RecordKind::ExtensionPayment || kind == RecordKind::CapitalPayment; }

} // namespace

// The contract as it stands in the table when a payment is taken.
struct PaymentsPage::Contract
{
    qint32 capital = 0;
    qint32 evaluo = 0;
    qint32 prestamo = 0;
    // Kept as read, so NULL, empty and 's' all come back unchanged when a payment is undone.
    QVariant pago;
    QDate fechai;
    QDate fechagracia;
    // Kept as read, NULL included, for the same restore.
    QVariant fechaactual;

    // Returns nothing when no RETROVENTA row has that number; every caller then stops without a
    // message.
    static std::optional<Contract> find(Database& db, int registro)
    {
        Query query(db, kContract);
        query.bind(QStringLiteral("registro"), registro).exec();
        if (!query.next())
            return std::nullopt;
        return Contract { toInt32(query.value(0)), toInt32(query.value(1)), toInt32(query.value(2)), query.value(3),
            query.value(4).toDate(), query.value(5).toDate(), query.value(6) };
    }
};

PaymentsPage::PaymentsPage(const PageContext& context, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_panel(panel)
{
    declareField(kCliente);
    declareField(kFechaDia);
    declareField(kRegistro);
    declareField(kSiguiente);
    declareField(kFechaInicio);
    declareField(kProrroga);
    declareField(kMeses);
    // Both totals start at "0", the same value that clearSelection and the saves put back.
    declareField(kTotal, QStringLiteral("0"));
    declareField(kDescripcionProrroga);
    declareField(kPrecioCompra);
    declareField(kTotalAbono, QStringLiteral("0"));
    declareField(kDescripcionAbono);
    declareList(kContratos);
    declareList(kPagos);
    declarePicture(kFoto);

    addOperation(kContinuar, [this](Interaction& ui) { MostrarContratosCliente(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { SeleccionarContratoPago(ui); });
    addOperation(kElegirMeses, [this](Interaction& ui) { CalcularTotalProrroga(ui); });
    addOperation(kGuardarProrroga, [this](Interaction& ui) { GuardarPagoProrroga(ui); });
    // Both delete buttons run EliminarPago, which acts on the kind saved last, not on the button
    // pressed.
    addOperation(kEliminarProrroga, [this](Interaction& ui) { EliminarPago(ui); });
    addOperation(kGuardarAbono, [this](Interaction& ui) { GuardarAbonoCapital(ui); });
    addOperation(kEliminarAbono, [this](Interaction& ui) { EliminarPago(ui); });
    addOperation(kIngresosDelDia, [this](Interaction& ui) { ImprimirIngresosDelDia(ui); });

    // The picture beside the list follows the row it points at.
    auto showPicture = [this]() {
        const int row = selectedRow(kContratos);
        // No selected row clears the picture instead of showing a stale one.
        setPicture(kFoto, row < 0 ? QByteArray() : list(kContratos).value(row, QStringLiteral("FOTO")).toByteArray());
    };
    connect(this, &Page::selectionChanged, this, [showPicture](const QString& name, int) {
        if (name == kContratos)
            showPicture();
    });
    // A refilled list also re-points the picture, because the row at the selected place may now be
    // another contract.
    connect(this, &Page::listChanged, this, [showPicture](const QString& name) {
        if (name == kContratos)
            showPicture();
    });
}

void PaymentsPage::activate()
{
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    // The next number is read fresh on every activation, as it is after each save and undo.
    refreshNextNumbers();
}

void PaymentsPage::refreshNextNumbers() { setField(kSiguiente, QString::number(ObtenerUltimoConsecutivo11(m_db))); }

// Only signals; the pages connected to contractsChanged do the refilling.
void PaymentsPage::refreshIntakeList(const QString& cedula) { Q_EMIT contractsChanged(cedula); }

void PaymentsPage::clientIdentityChanged(const QString& cedula)
{
    // An emptied box is not yet another client; the save refuses a missing identity with its own message.
    if (m_listedCedula.isEmpty() || cedula.trimmed().isEmpty() || cedula.trimmed() == m_listedCedula)
        return;
    // A different non-empty identity drops the list and the contract number, so nothing can be
    // saved against the previous client's contract.
    m_listedCedula.clear();
    clearSelection();
    setField(kCliente, QString());
    setList(kContratos, {});
}

void PaymentsPage::clearSelection()
{
    // The description fields keep what was typed.
    for (const QString& label : { kRegistro, kFechaInicio, kProrroga, kPrecioCompra })
        setField(label, QString());
    setField(kTotal, QStringLiteral("0"));
    setField(kTotalAbono, QStringLiteral("0"));
    setList(kPagos, {});
}

void PaymentsPage::listOpenContracts(const QString& cedula)
{
    // Records whose contracts are on show; clientIdentityChanged compares the panel's identity
    // with it.
    m_listedCedula = cedula.trimmed();
    Query query(m_db, kOpenContracts);
    query.bind(QStringLiteral("cedula"), cedula.trimmed()).exec();
    setList(kContratos, readRowSet(query));
}

void PaymentsPage::listPayments(int registro)
{
    Query query(m_db, kPaymentsOf);
    query.bind(QStringLiteral("reg"), registro).exec();
    setList(kPagos, readRowSet(query));
}

void PaymentsPage::MostrarContratosCliente(Interaction& ui)
{
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    std::optional<QString> nombres;
    {
        Query query(m_db, kClientContract);
        query.bind(QStringLiteral("cedula"), cedula).exec();
        if (query.next())
            nombres = toText(query.value(0));
    }
    // The list belongs to one client: another client's contracts never stay on show.
    clearSelection();
    if (!nombres) {
        m_listedCedula.clear();
        setField(kCliente, QString());
        setList(kContratos, {});
        ui.message(QStringLiteral("Este cliente no tiene registro pendiente "));
        return;
    }
    setField(kCliente, *nombres);
    listOpenContracts(cedula);
}

void PaymentsPage::SeleccionarContratoPago(Interaction& ui)
{
    const int row = selectedRow(kContratos);
    if (row < 0) {
        ui.message(QStringLiteral("Seleccione un contrato de la lista."));
        return;
    }
    const RowSet contracts = list(kContratos);
    // These values come from the listed row. The saves reread the contract, so an addition made
    // since the listing is still seen.
    const int registro = contracts.value(row, QStringLiteral("REGISTRO")).toInt();
    const qint32 capital = toInt32(contracts.value(row, QStringLiteral("CAPITAL")));
    const qint32 evaluo = toInt32(contracts.value(row, QStringLiteral("EVALUO")));
    setField(kRegistro, QString::number(registro));
    setField(kFechaInicio,
        formatDateText(contracts.value(row, QStringLiteral("FECHAI")).toDate(), m_settings.shortDateFormat()));
    // A full payment and one month are what the operator takes most often.
    setField(kPrecioCompra, groupThousands(capital));
    setField(kTotalAbono, groupThousands(capital));
    setField(kProrroga, groupThousands(evaluo));
    setField(kTotal, groupThousands(evaluo));
    listPayments(registro);
    if (list(kPagos).isEmpty())
        ui.message(QStringLiteral("No hay movimientos para el registro ") + QString::number(registro));
}

// Recomputes only the shown total. For example, months "3" and a charge field of "12.500" read as
// 12500 and give 37500, grouped for display; checkedMul guards the product.
void PaymentsPage::CalcularTotalProrroga(Interaction& ui)
{
    const QString picked = field(kMeses).trimmed();
    if (picked.isEmpty())
        return; // the blank entry: no month count chosen
    bool ok = false;
    const qint32 months = picked.toInt(&ok);
    if (!ok) {
        ui.message(QStringLiteral("Por favor, selecciona un número válido del ComboBox."));
        return;
    }
    QString chargeText = field(kProrroga);
    // Dots are taken out as thousands separators before parsing.
    chargeText.remove(QLatin1Char('.'));
    const qint32 charge = chargeText.trimmed().toInt(&ok);
    if (!ok) {
        ui.message(QStringLiteral("Por favor, ingresa una cantidad válida."));
        return;
    }
    setField(kTotal, groupThousands(checkedMul(months, charge)));
}

void PaymentsPage::GuardarPagoProrroga(Interaction& ui)
{
    // Payment dates come from the session's date, not the clock.
    const QDate today = m_session.date;
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion);
    // The checks run in order, and the first blank or zero entry stops the save with its own
    // message.
    if (blankOrZero(field(kPrecioCompra))) {
        ui.message(QStringLiteral("El saldo esta vacio o en cero?"));
        return;
    }
    if (blankOrZero(field(kTotal)) || blankOrZero(field(kProrroga))) {
        ui.message(QStringLiteral("No dje Datos en Blanco o  cero?"));
        return;
    }
    if (blankOrZero(cedula)) {
        ui.message(QStringLiteral("Debe Digitar la Identificacion del Cliente  "));
        return;
    }

    FieldCheck check(m_db, ui);
    // FieldCheck shows its own refusal and returns nothing when the amount does not parse or fit.
    const std::optional<qint32> charge = check.amount(field(kProrroga), kProrroga);
    if (!charge)
        return;
    const std::optional<qint32> total = check.amount(field(kTotal), kTotal);
    if (!total)
        return;
    const int registro = readInteger(field(kRegistro));
    // Any total is taken; the months are those picked, or one when exactly one charge is paid. No pick and another
    // total stops here with the conversion error, before anything moves.
    const QString picked = field(kMeses);
    if (!picked.trimmed().isEmpty() && !check.integer(picked, kMeses, {}, 1, kMaxMeses))
        return;
    // A charge of 15000 with a total of 15000 counts as one month even if "3" is picked. A total
    // of 45000 with "3" picked counts as three months.
    const qint32 months = *total == *charge ? 1 : readInteger(picked);
    const std::optional<Contract> contract = Contract::find(m_db, registro);
    if (!contract)
        return;
    // Counted from the stored grace date, not from today, so repeated extensions stack.
    const QDate grace = addMonths(contract->fechagracia, months);
    const QString descripcion = stored(field(kDescripcionProrroga));
    // Each text is checked by FieldCheck against its ABONOS column, and the description also
    // against BALANCE.REF, all before any write.
    if (!check.texts(QStringLiteral("ABONOS"),
            { { QStringLiteral("CEDULA"), cedula, ClientPanel::kIdentificacion, ClientPanel::kIdentificacion },
                { QStringLiteral("NOMBRE"), field(kCliente), kCliente, kCliente },
                { QStringLiteral("DES"), descripcion, kDescripcionProrroga, kDescripcionProrroga } })
        || !check.text(QStringLiteral("BALANCE"), QStringLiteral("REF"), descripcion, kDescripcionProrroga))
        return;

    int idreg = 0;
    bool otherClient = false;
    // The ownership check, both ids, the grace update, the insert and the posting run together. A
    // contract now under another identity ends the block before any id is taken.
    runWithNumbers(m_db, [&] {
        if (!Contracts::isClients(m_db, registro, cedula)) {
            otherClient = true;
            return;
        }
        // IDREG is the payment's key for listing, undo and the ledger; IDABONO is taken from its
        // own sequence.
        idreg = takeId(m_db, KeyColumn::AbonosIdReg);
        const int idabono = takeId(m_db, KeyColumn::AbonosIdAbono);
        Query(m_db, kMoveGrace)
            .bind(QStringLiteral("fechagracia"), grace)
            .bind(QStringLiteral("registro"), registro)
            .exec();
        // ABONO and INGRESO both hold the total paid. SALDO is the contract's capital unchanged,
        // because an extension does not lower the debt.
        Query(m_db, kInsertExtension)
            .bind(QStringLiteral("idabono"), idabono)
            .bind(QStringLiteral("idreg"), idreg)
            .bind(QStringLiteral("reg"), registro)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("nombre"), stored(field(kCliente)))
            .bind(QStringLiteral("abono"), *total)
            .bind(QStringLiteral("ingreso"), *total)
            .bind(QStringLiteral("saldo"), contract->capital)
            .bind(QStringLiteral("n"), stored(field(kMeses)))
            .bind(QStringLiteral("des"), descripcion)
            .bind(QStringLiteral("fecha"), today)
            .bind(QStringLiteral("fechad"), today)
            .bind(QStringLiteral("fechai"), contract->fechai)
            .bind(QStringLiteral("mes"), today.month())
            .bind(QStringLiteral("ano"), today.year())
            .exec();
        // The posting is keyed by idreg, the key that reversePayment later uses to find it.
        Ledger::postExtensionPayment(m_db, today, idreg, descripcion, *total);
    });
    // Told only after runWithNumbers has returned, with focus sent to the identity so the operator
    // can correct it.
    if (otherClient) {
        ui.message(kOtroCliente.arg(registro).arg(cedula));
        ui.focus(ClientPanel::kIdentificacion);
        return;
    }
    // The grace date from before this save is what EliminarPago puts back.
    m_session.rememberSaved(RecordKind::ExtensionPayment, idreg,
        { { QStringLiteral("REGISTRO"), registro }, { QStringLiteral("FECHAGRACIA"), contract->fechagracia } });

    listOpenContracts(cedula);
    listPayments(registro);
    ui.message(kSaved);
    setField(kTotal, QStringLiteral("0"));
    // The contract number and the month pick stay in their fields; the amounts and the start date
    // are emptied.
    for (const QString& label : { kProrroga, kFechaInicio, kPrecioCompra })
        setField(label, QString());
    setField(kTotalAbono, QStringLiteral("0"));
    refreshNextNumbers();
    refreshIntakeList(cedula);
}

// A capital payment as the fields give it, with the contract as it stood when it was read.
struct PaymentsPage::CapitalPayment
{
    QString cedula;
    int registro = 0;
    Contract contract;
    qint32 paid = 0;
    bool total = false;
    qint32 capital = 0;
    qint32 evaluo = 0;
    qint32 prestamo = 0;
    QString descripcion;
    QDate today;
    int idreg = 0;
};

// The save runs in three steps: read and check the fields, write everything together, then show
// and remember the result.
void PaymentsPage::GuardarAbonoCapital(Interaction& ui)
{
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion);
    if (blankOrZero(cedula))
        return show(
            ui, { QStringLiteral("Debe Digitar la Identificacion del Cliente  "), ClientPanel::kIdentificacion });
    if (blankOrZero(field(kTotalAbono)) || blankOrZero(field(kPrecioCompra)))
        return show(ui, { QStringLiteral("Error no deje Nimgum Dato en Blanco") });
    std::optional<CapitalPayment> payment = capitalPaymentFromFields(ui, cedula);
    if (!payment)
        return;
    if (const std::optional<Refusal> refusal = writeCapitalPayment(*payment))
        return show(ui, *refusal);
    showCapitalPaymentSaved(ui, *payment);
}

// The amount, the contract as it stands and every text against its column. A refusal is shown as it comes; a
// contract that is gone stops the payment with nothing to say.
std::optional<PaymentsPage::CapitalPayment> PaymentsPage::capitalPaymentFromFields(
    Interaction& ui, const QString& cedula)
{
    FieldCheck check(m_db, ui);
    const std::optional<qint32> paid = check.amount(field(kTotalAbono), kTotalAbono);
    if (!paid)
        return std::nullopt;
    const int registro = readInteger(field(kRegistro));
    const std::optional<Contract> contract = Contract::find(m_db, registro);
    // A contract that is gone stops the payment silently.
    if (!contract)
        return std::nullopt;
    // What is owed now, not what was shown at the selection: an addition since then has raised it.
    const qint32 owed = contract->capital;
    // Paying more than is owed is refused; paying exactly what is owed redeems the contract.
    if (owed < *paid) {
        show(ui, { QStringLiteral("El valor es mayor q la Deuda?") });
        return std::nullopt;
    }

    CapitalPayment payment;
    payment.cedula = cedula;
    payment.registro = registro;
    payment.contract = *contract;
    payment.paid = *paid;
    payment.total = *paid == owed;
    // With 100000 owed and 40000 paid, capital becomes 60000, evaluo 6000 (10 percent) and
    // prestamo 66000. With 100000 paid, total is set and all three stay 0 in the struct.
    payment.capital = checkedSub(owed, *paid);
    // Overflows above 214 748 364 before anything is written.
    payment.evaluo = payment.total ? 0 : checkedDiv(checkedMul(payment.capital, kRate), 100);
    payment.prestamo = payment.total ? 0 : checkedAdd(payment.capital, payment.evaluo);
    payment.descripcion = stored(field(kDescripcionAbono));
    // Stored on the payment so that the write and the remembered record use one date.
    payment.today = m_session.date;
    if (!check.texts(QStringLiteral("ABONOS"),
            { { QStringLiteral("CEDULA"), cedula, ClientPanel::kIdentificacion, ClientPanel::kIdentificacion },
                { QStringLiteral("NOMBRE"), field(kCliente), kCliente, kCliente },
                { QStringLiteral("DES"), payment.descripcion, kDescripcionAbono, kDescripcionAbono } })
        || !check.text(QStringLiteral("BALANCE"), QStringLiteral("REF"), payment.descripcion, kDescripcionAbono))
        return std::nullopt;
    return payment;
}

// The contract lowered (or redeemed), the payment and its posting, together; refused, with nothing written, when
// the contract is no longer this client's.
std::optional<Refusal> PaymentsPage::writeCapitalPayment(CapitalPayment& payment)
{
    bool otherClient = false;
    // The same all-together block as the extension save. Nothing is written, and no id is taken,
    // when the contract has changed hands.
    runWithNumbers(m_db, [&] {
        if (!Contracts::isClients(m_db, payment.registro, payment.cedula)) {
            otherClient = true;
            return;
        }
        payment.idreg = takeId(m_db, KeyColumn::AbonosIdReg);
        const int idabono = takeId(m_db, KeyColumn::AbonosIdAbono);
        if (payment.total) {
            // FECHAACTUAL takes the clock's current time, while the ABONOS dates below take the
            // session's date.
            Query(m_db, kRedeem)
                .bind(QStringLiteral("fechaactual"), m_clock.now())
                .bind(QStringLiteral("registro"), payment.registro)
                .exec();
        } else {
            Query(m_db, kLowerCapital)
                .bind(QStringLiteral("capital"), payment.capital)
                .bind(QStringLiteral("evaluo"), payment.evaluo)
                .bind(QStringLiteral("prestamo"), payment.prestamo)
                .bind(QStringLiteral("registro"), payment.registro)
                .exec();
        }
        const QDate today = payment.today;
        // On a redemption DES is stored as NULL, while the ledger posting below still receives the
        // typed description.
        Query(m_db, kInsertCapital)
            .bind(QStringLiteral("idabono"), idabono)
            .bind(QStringLiteral("idreg"), payment.idreg)
            .bind(QStringLiteral("reg"), payment.registro)
            .bind(QStringLiteral("cedula"), payment.cedula)
            .bind(QStringLiteral("nombre"), stored(field(kCliente)))
            .bind(QStringLiteral("capital"), payment.paid)
            .bind(QStringLiteral("ingreso"), payment.paid)
            .bind(QStringLiteral("saldo"), payment.capital)
            .bind(QStringLiteral("des"),
                payment.total ? QVariant(QMetaType::fromType<QString>()) : QVariant(payment.descripcion))
            .bind(QStringLiteral("fecha"), today)
            .bind(QStringLiteral("fechad"), today)
            .bind(QStringLiteral("mes"), today.month())
            .bind(QStringLiteral("ano"), today.year())
            .exec();
        Ledger::postCapitalPayment(m_db, today, payment.idreg, payment.descripcion, payment.paid);
    });
    // The refusal carries the identity field, so show moves focus there.
    if (otherClient)
        return Refusal { kOtroCliente.arg(payment.registro).arg(payment.cedula), ClientPanel::kIdentificacion };
    return std::nullopt;
}

// Remembers the contract as it was read before the write; EliminarPago writes these five values
// back.
void PaymentsPage::showCapitalPaymentSaved(Interaction& ui, const CapitalPayment& payment)
{
    const Contract& contract = payment.contract;
    m_session.rememberSaved(RecordKind::CapitalPayment, payment.idreg,
        { { QStringLiteral("REGISTRO"), payment.registro }, { QStringLiteral("CAPITAL"), contract.capital },
            { QStringLiteral("EVALUO"), contract.evaluo }, { QStringLiteral("PRESTAMO"), contract.prestamo },
            { QStringLiteral("PAGO"), contract.pago }, { QStringLiteral("FECHAACTUAL"), contract.fechaactual } });

    listPayments(payment.registro);
    listOpenContracts(payment.cedula);
    ui.message(kSaved);
    setField(kTotal, QStringLiteral("0"));
    setField(kProrroga, QString());
    setField(kTotalAbono, QStringLiteral("0"));
    setField(kPrecioCompra, QString());
    setField(kFechaInicio, QString());
    // A full payment keeps the typed description; a partial one empties it.
    if (!payment.total)
        setField(kDescripcionAbono, QString());
    refreshNextNumbers();
    refreshIntakeList(payment.cedula);
    // Called after every capital payment, whether or not it redeemed the contract.
    m_session.markContractsRemoved();
}

void PaymentsPage::EliminarPago(Interaction& ui)
{
    // Only a payment of this page, saved last by a save of the operation window, can be taken back.
    const LastSaved saved = m_session.lastSaved;
    if (!isPayment(saved.kind)) {
        ui.message(kNadaQueEliminar);
        return;
    }
    if (!ui.ask(kAskDelete))
        return;
    // Confirms that the remembered payment still has its ABONOS row before asking anything else of
    // the database.
    bool exists = false;
    {
        Query query(m_db, kPaymentExists);
        query.bind(QStringLiteral("idreg"), saved.id).exec();
        exists = query.next();
    }
    if (!exists) {
        // A payment that is already gone is forgotten, so it is not offered for undo again.
        m_session.forgetSaved();
        ui.message(QStringLiteral("Este registro no sea Ingresado para excluir"));
        return;
    }

    const QVariantMap& before = saved.before;
    const int registro = before.value(QStringLiteral("REGISTRO")).toInt();
    // Checked with the rows it guards, told once the transaction is over.
    const QString panelCedula = m_panel.field(ClientPanel::kIdentificacion);
    bool otherClient = false;
    {
        // The commit is reached only when the contract still belongs to the panel's identity;
        // otherwise nothing in the block is written.
        Transaction tx(m_db);
        otherClient = !Contracts::isClients(m_db, registro, panelCedula);
        if (!otherClient) {
            // Every code 6 row of the payment, whichever button was pressed.
            Ledger::reversePayment(m_db, saved.id);
            Query(m_db, kDeletePayment).bind(QStringLiteral("idreg"), saved.id).exec();
            // An extension gets its grace date back. A capital payment gets all five columns back,
            // and a redeemed contract reopens through its old PAGO.
            if (saved.kind == RecordKind::ExtensionPayment) {
                Query(m_db, kMoveGrace)
                    .bind(QStringLiteral("fechagracia"), before.value(QStringLiteral("FECHAGRACIA")))
                    .bind(QStringLiteral("registro"), registro)
                    .exec();
            } else {
                Query(m_db, kRestoreCapital)
                    .bind(QStringLiteral("capital"), before.value(QStringLiteral("CAPITAL")))
                    .bind(QStringLiteral("evaluo"), before.value(QStringLiteral("EVALUO")))
                    .bind(QStringLiteral("prestamo"), before.value(QStringLiteral("PRESTAMO")))
                    .bind(QStringLiteral("pago"), before.value(QStringLiteral("PAGO")))
                    .bind(QStringLiteral("fechaactual"), before.value(QStringLiteral("FECHAACTUAL")))
                    .bind(QStringLiteral("registro"), registro)
                    .exec();
            }
            tx.commit();
        }
    }
    if (otherClient) {
        ui.message(kOtroCliente.arg(registro).arg(panelCedula));
        ui.focus(ClientPanel::kIdentificacion);
        return;
    }
    m_session.forgetSaved();
    // Cleared together with the forgotten payment after every successful undo.
    m_session.regventa = 0;
    m_session.markContractsRemoved();

    // Read again from the panel for the relisting, after the undo has been written.
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion);
    refreshNextNumbers();
    listOpenContracts(cedula);
    // The payments list is emptied rather than reread, because the undone payment's contract may
    // no longer be selected.
    setList(kPagos, {});
    refreshIntakeList(cedula);
}

void PaymentsPage::ImprimirIngresosDelDia(Interaction& ui)
{
    AuxValues aux;
    // The shown day is parsed back with the same short-date format and stored through writeAux
    // before the report is built with the clock's current time.
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(ingresosDelDia(m_db, m_settings, m_clock.now()));
}
