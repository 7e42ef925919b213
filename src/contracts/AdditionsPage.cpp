/*
 * Adds money to the price of an open contract, undoes the last such addition and prints the day's
 * additions, all from the Tfmenu window that ClientPanel also fills. Consultar lists the panel
 * client's open contracts. Seleccionar copies one contract into the fields, writes it and the
 * identity to the AUX row, and lists that contract's additions. Guardar re-reads the contract,
 * raises CAPITAL and EVALUO, inserts the ADICION row and posts to the ledger. Eliminar takes back
 * only the session's last saved addition, inside a transaction. m_listedCedula ties both lists to
 * one client, and clientIdentityChanged empties them when the panel names another.
 */
#include "contracts/AdditionsPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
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

// Matches any contract of the client, redeemed or not, so a client whose contracts are all
// redeemed passes this check and then gets an empty open list.
const QString kClientHasContracts = QStringLiteral("SELECT FIRST 1 REGISTRO FROM retroventa WHERE cedula = :cedula");
// Open: PAGO is "n", or empty after an undone redemption; only "s" is redeemed.
const QString kOpenContracts
    = QStringLiteral("SELECT REGISTRO, DESCRIPCION, CAPITAL, EVALUO, FECHAI, FECHAGRACIA FROM retroventa "
                     "WHERE pago IS DISTINCT FROM 's' AND cedula = :cedula ORDER BY REGISTRO");
// The additions of the contract and client the AUX row holds (the selection writes them there).
const QString kAdditionsOf = QStringLiteral("SELECT a.ID, c.CEDULA AS DOCUMENTO, c.NOMBRES, a.FECHA1, a.VALOR, a.SALDO "
                                            "FROM adicion a, cliente c, aux x "
                                            "WHERE a.cedula = x.cedula AND x.cedula = c.cedula AND a.registro = x.reg "
                                            "ORDER BY a.idreg, a.fecha1");
const QString kContract = QStringLiteral("SELECT CAPITAL, DESCRIPCION FROM retroventa WHERE registro = :registro");
const QString kAddition = QStringLiteral("SELECT REGISTRO, VALOR FROM adicion WHERE id = :id");
// CAPITAL and EVALUO are always written together here, so EVALUO stays at chargeFor of the stored
// capital.
const QString kSetCapital
    = QStringLiteral("UPDATE retroventa SET CAPITAL = :capital, EVALUO = :evaluo WHERE registro = :registro");
const QString kInsertAddition
    = QStringLiteral("INSERT INTO ADICION (ID, IDREG, REGISTRO, CEDULA, FECHA, FECHA1, VALOR, SALDO) "
                     "VALUES (:id, :idreg, :registro, :cedula, :fecha, :fecha1, :valor, :saldo)");
const QString kDeleteAddition = QStringLiteral("delete from adicion where id = :id");
const QString kOtroCliente
    = QStringLiteral("El contrato %1 no es del cliente de la identificación %2. Busque al cliente del contrato, "
                     "consulte sus contratos y seleccione el contrato de nuevo.");

// The charge is always 10 percent of the capital here, whatever rate the contract was made at.
constexpr qint32 kRate = 10;

// Integer arithmetic on the capital: 250 000 gives 2 500 000 / 100 = 25 000.
qint32 chargeFor(qint32 capital) { return checkedDiv(checkedMul(capital, kRate), 100); }

// Only the two columns that the save and the undo need: the current capital and the description
// passed to the ledger.
struct Contract
{
    qint32 capital = 0;
    QString descripcion;
};

// Reads the first row for the contract number, or gives nullopt when no contract has that number.
std::optional<Contract> findContract(Database& db, int registro)
{
    Query query(db, kContract);
    query.bind(QStringLiteral("registro"), registro).exec();
    if (!query.next())
        return std::nullopt;
    return Contract { toInt32(query.value(0)), toText(query.value(1)) };
}

} // namespace

// The price and the addition start as "0", which blankOrZero treats as empty, so a save is refused
// until a contract is selected and an amount is typed.
AdditionsPage::AdditionsPage(const PageContext& context, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_panel(panel)
{
    declareField(kRegistro);
    declareField(kSiguiente);
    declareField(kFechaDia);
    declareField(kPrecioCompra, QStringLiteral("0"));
    declareField(kAdicion, QStringLiteral("0"));
    declareField(kDetalle);
    declareList(kContratos);
    declareList(kAdiciones);

    addOperation(kConsultar, [this](Interaction& ui) { ConsultarContratosAdicion(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { SeleccionarContratoAdicion(ui); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarAdicion(ui); });
    addOperation(kEliminar, [this](Interaction& ui) { EliminarAdicion(ui); });
    addOperation(kAdicionDelDia, [this](Interaction& ui) { ImprimirAdicionesDelDia(ui); });
}

void AdditionsPage::activate()
{
    // Uses the clock's date, not the session date, so the day report defaults to the real current
    // day.
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refreshNextNumbers();
}

void AdditionsPage::refreshNextNumbers() { setField(kSiguiente, QString::number(ObtenerUltimoConsecutivo1(m_db))); }

// Does no work itself: it only tells whoever holds the intake list that this identity's contracts
// changed.
void AdditionsPage::refreshIntakeList(const QString& cedula) { Q_EMIT contractsChanged(cedula); }

void AdditionsPage::clientIdentityChanged(const QString& cedula)
{
    // An emptied box is not yet another client; the save refuses a missing identity with its own message.
    if (m_listedCedula.isEmpty() || cedula.trimmed().isEmpty() || cedula.trimmed() == m_listedCedula)
        return;
    // With the listed identity cleared, later identity changes return early until a new listing
    // records one.
    m_listedCedula.clear();
    setField(kRegistro, QString());
    setField(kDetalle, QString());
    setField(kPrecioCompra, QStringLiteral("0"));
    setList(kAdiciones, {});
    setList(kContratos, {});
}

// Records the identity before querying, so that clientIdentityChanged compares against the client
// whose list is on show.
void AdditionsPage::listOpenContracts(const QString& cedula)
{
    m_listedCedula = cedula.trimmed();
    Query query(m_db, kOpenContracts);
    query.bind(QStringLiteral("cedula"), cedula.trimmed()).exec();
    setList(kContratos, readRowSet(query));
}

// Takes no contract or client: the query joins AUX, so it shows whatever writeAux stored last and
// must run after that write.
void AdditionsPage::listAdditions()
{
    Query query(m_db, kAdditionsOf);
    query.exec();
    setList(kAdiciones, readRowSet(query));
}

void AdditionsPage::ConsultarContratosAdicion(Interaction& ui)
{
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    // The lists belong to one client: another client's contracts never stay on show.
    setField(kRegistro, QString());
    setField(kDetalle, QString());
    setField(kPrecioCompra, QStringLiteral("0"));
    setList(kAdiciones, {});
    // Cleared before any check, so a refused consult leaves no client recorded as listed.
    m_listedCedula.clear();
    if (blankOrZero(cedula)) {
        setList(kContratos, {});
        ui.message(QStringLiteral("¿Se te olvido la Identificacion del Cliente?"));
        return;
    }
    bool hasContracts = false;
    {
        // The braces close this query before listOpenContracts opens another.
        Query query(m_db, kClientHasContracts);
        query.bind(QStringLiteral("cedula"), cedula).exec();
        hasContracts = query.next();
    }
    if (!hasContracts) {
        setList(kContratos, {});
        ui.message(QStringLiteral("¿Este cliente no Tiene Retroventas?"));
        return;
    }
    listOpenContracts(cedula);
}

void AdditionsPage::SeleccionarContratoAdicion(Interaction& ui)
{
    // A negative row means nothing in the list is selected.
    const int row = selectedRow(kContratos);
    if (row < 0) {
        ui.message(QStringLiteral("Seleccione un contrato de la lista."));
        return;
    }
    const RowSet contracts = list(kContratos);
    // The number, description and price come from the list as it was loaded, not from a fresh
    // read.
    const int registro = contracts.value(row, QStringLiteral("REGISTRO")).toInt();
    setField(kRegistro, QString::number(registro));
    setField(kDetalle, toText(contracts.value(row, QStringLiteral("DESCRIPCION"))));
    setField(kPrecioCompra, groupThousands(toInt32(contracts.value(row, QStringLiteral("CAPITAL")))));
    ui.focus(kAdicion);

    // AUX now holds this contract and client, which is what listAdditions reads.
    AuxValues aux;
    aux.reg = registro;
    aux.cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    writeAux(m_db, aux);
    listAdditions();
}

void AdditionsPage::GuardarAdicion(Interaction& ui)
{
    // The session date, not the clock, dates both ADICION columns and the ledger entry.
    const QDate today = m_session.date;
    // A price of "0" means no contract is selected: the save clears it after each addition.
    if (blankOrZero(field(kPrecioCompra)) || blankOrZero(field(kAdicion))) {
        ui.message(QStringLiteral("Dbe digitar el Valor Adicionar o Seleccionar el Registro"));
        return;
    }
    FieldCheck check(m_db, ui);
    const std::optional<qint32> addedOrNothing = check.amount(field(kAdicion), kAdicion);
    if (!addedOrNothing)
        return;
    const qint32 added = *addedOrNothing;
    // The contract number comes from the Registro field that the selection filled.
    const int registro = readInteger(field(kRegistro));
    const std::optional<Contract> contract = findContract(m_db, registro);
    if (!contract)
        return;
    // Added to the price as it stands now, not as it was shown at the selection: a payment since then has lowered it.
    const qint32 capital = checkedAdd(contract->capital, added);
    // Overflows above 214 748 364 before anything is written.
    const qint32 evaluo = chargeFor(capital);
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    // The identity is checked against ADICION.CEDULA, and the description that the ledger receives
    // against BALANCE.REF, before anything is written.
    if (!check.text(QStringLiteral("ADICION"), QStringLiteral("CEDULA"), cedula, ClientPanel::kIdentificacion,
            ClientPanel::kIdentificacion)
        || !check.text(QStringLiteral("BALANCE"), QStringLiteral("REF"), contract->descripcion, kDetalle, kDetalle))
        return;

    int id = 0;
    bool otherClient = false;
    // The ownership check runs in the same block as the writes; id and otherClient are set by
    // reference for the code after the block.
    runWithNumbers(m_db, [&] {
        // Returning here leaves before any id is taken or any row is written.
        if (!Contracts::isClients(m_db, registro, cedula)) {
            otherClient = true;
            return;
        }
        // Two numbers are taken, one for ID and one for IDREG; the additions list is ordered by
        // IDREG.
        id = takeId(m_db, KeyColumn::AdicionId);
        const int idreg = takeId(m_db, KeyColumn::AdicionIdReg);
        Query(m_db, kSetCapital)
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), evaluo)
            .bind(QStringLiteral("registro"), registro)
            .exec();
        // FECHA and FECHA1 both get the session date, and SALDO gets the new capital, e.g. 300 000
        // plus 50 000 gives 350 000.
        Query(m_db, kInsertAddition)
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("idreg"), idreg)
            .bind(QStringLiteral("registro"), registro)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("fecha"), today)
            .bind(QStringLiteral("fecha1"), today)
            .bind(QStringLiteral("valor"), added)
            .bind(QStringLiteral("saldo"), capital)
            .exec();
        // AUX is rewritten with the saved contract, so the list at the end shows that contract's
        // additions.
        AuxValues aux;
        aux.cedula = cedula;
        aux.reg = registro;
        writeAux(m_db, aux);
        Ledger::postAddition(m_db, today, id, contract->descripcion, added);
    });
    if (otherClient) {
        ui.message(kOtroCliente.arg(registro).arg(cedula));
        ui.focus(ClientPanel::kIdentificacion);
        return;
    }
    // Remembers the new id so Eliminar can find this addition; CAPITAL is the price before the
    // addition.
    m_session.rememberSaved(RecordKind::Addition, id,
        { { QStringLiteral("REGISTRO"), registro }, { QStringLiteral("VALOR"), added },
            { QStringLiteral("CAPITAL"), contract->capital } });
    m_session.markContractsChanged();

    listAdditions();
    listOpenContracts(cedula);
    refreshIntakeList(cedula);
    // Back to "0", so the next save needs a new selection and a new amount.
    setField(kPrecioCompra, QStringLiteral("0"));
    setField(kAdicion, QStringLiteral("0"));
    ui.message(QStringLiteral("Registro Guardado"));
    // After the save has taken numbers, the panel shows the next one.
    refreshNextNumbers();
}

void AdditionsPage::EliminarAdicion(Interaction& ui)
{
    // Only an addition, saved last by a save of the operation window, can be taken back.
    const LastSaved saved = m_session.lastSaved;
    if (saved.kind != RecordKind::Addition) {
        ui.message(kNadaQueEliminar);
        return;
    }
    if (!ui.ask(QStringLiteral("¿Está seguro de borrar el registro?")))
        return;
    // The contract and the amount are read from the stored addition row, not from what the session
    // remembered.
    std::optional<std::pair<int, qint32>> addition; // contract, amount
    {
        Query query(m_db, kAddition);
        query.bind(QStringLiteral("id"), saved.id).exec();
        if (query.next())
            addition = std::make_pair(query.value(0).toInt(), toInt32(query.value(1)));
    }
    // The remembered addition no longer exists, so it is forgotten and a second press gives the
    // same message.
    if (!addition) {
        m_session.forgetSaved();
        ui.message(kNadaQueEliminar);
        return;
    }
    const auto [registro, valor] = *addition;
    // The contract and its client are read with the rows they guard; the operator is told once the transaction
    // is over.
    const QString panelCedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    enum class Outcome { Deleted, ContractGone, OtherClient };
    Outcome outcome = Outcome::Deleted;
    {
        // Only the Deleted branch commits; the other two outcomes leave the block without commit.
        Transaction tx(m_db);
        const std::optional<Contract> contract = findContract(m_db, registro);
        if (!contract) {
            outcome = Outcome::ContractGone;
        } else if (!Contracts::isClients(m_db, registro, panelCedula)) {
            outcome = Outcome::OtherClient;
        } else {
            // Only this addition's amount comes off: an earlier addition to the same contract stays in its price.
            const qint32 capital = checkedSub(contract->capital, valor);
            const qint32 evaluo = chargeFor(capital);
            Ledger::reverseAddition(m_db, saved.id);
            Query(m_db, kDeleteAddition).bind(QStringLiteral("id"), saved.id).exec();
            Query(m_db, kSetCapital)
                .bind(QStringLiteral("capital"), capital)
                .bind(QStringLiteral("evaluo"), evaluo)
                .bind(QStringLiteral("registro"), registro)
                .exec();
            tx.commit();
        }
    }
    if (outcome == Outcome::ContractGone) {
        ui.message(QStringLiteral("El contrato de la adición ya no está en retroventa: no se eliminó nada."));
        return;
    }
    if (outcome == Outcome::OtherClient) {
        ui.message(kOtroCliente.arg(registro).arg(panelCedula));
        ui.focus(ClientPanel::kIdentificacion);
        return;
    }
    // Forgetting the saved record stops a second press from removing the amount again.
    m_session.forgetSaved();
    m_session.regventa = 0;
    m_session.markContractsChanged();

    const QString cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    refreshNextNumbers();
    refreshIntakeList(cedula);
    listOpenContracts(cedula);
    listAdditions();
}

void AdditionsPage::ImprimirAdicionesDelDia(Interaction& ui)
{
    AuxValues aux;
    // Parsed with the same short format that activate used to write the field; the report reads
    // the date from AUX.
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(adicionesDelDia(m_db, m_settings, m_clock.now()));
}
