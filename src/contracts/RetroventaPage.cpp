/*
 * This page holds the shared band of the retroventa intake: its constructor declares the fields
 * and the contract list and wires "Eliminar" and the day list to their methods. The other methods
 * each refill one part of the band: the next contract number, the day picker, or the client's open
 * contracts. EliminarRetroventa uses the session's last saved record to find the contract to undo,
 * and removes it, its ledger rows and its payout inside one transaction, but only when lockForUndo
 * reports it free. The day list prints after writing the picked date into the aux row.
 */
#include "contracts/RetroventaPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "cash/CashPayouts.h"
#include "contracts/ClientPanel.h"
#include "contracts/Contracts.h"
#include "db/Database.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/ContractDocuments.h"

namespace {

// Only the given client's contracts whose PAGO is not 's', in contract-number order.
const QString kOpenContracts
    = QStringLiteral("SELECT REGISTRO, CEDULA, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAF FROM retroventa "
                     "WHERE  pago <> 's' AND cedula = :cedula ORDER BY REGISTRO");
// After a delete the list takes the rows with no PAGO as well as the client's open ones, as it always has.
const QString kContractsAfterDelete
    = QStringLiteral("SELECT REGISTRO, CEDULA, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAF FROM retroventa "
                     "WHERE pago is null or pago <> 's' AND cedula = :cedula ORDER BY REGISTRO");

} // namespace

RetroventaPage::RetroventaPage(const PageContext& context, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_panel(panel)
{
    // Plazo and Prorroga(%) start with these texts; every other field starts empty.
    declareField(kPlazo, QStringLiteral("4"));
    declareField(kProrroga, QStringLiteral("10"));
    declareField(kFechaPago);
    declareField(kPlazoExtra);
    declareField(kPrecioVenta);
    declareField(kRegistro);
    declareField(kProrrogaMensual);
    declareField(kProrrogaTotal);
    declareField(kFechaDia);
    declareList(kContratos);
    addOperation(
        kEliminar, [this](Interaction& ui) { EliminarRetroventa(ui); }, QStringLiteral("Error: "));
    addOperation(kDelDia, [this](Interaction& ui) { ImprimirRetroventasDelDia(ui); });
}

void RetroventaPage::refreshRegistro() { setField(kRegistro, QString::number(ObtenerUltimoConsecutivo(m_db))); }

void RetroventaPage::resetDayPicker()
{
    // Written in the settings' short date format, the same format ImprimirRetroventasDelDia uses
    // to read it back.
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
}

void RetroventaPage::listContracts(const QString& cedula)
{
    Query query(m_db, kOpenContracts);
    query.bind(QStringLiteral("cedula"), cedula).exec();
    setList(kContratos, readRowSet(query));
}

void RetroventaPage::EliminarRetroventa(Interaction& ui)
{
    // The lookup is only tried when the last save was a contract; otherwise, or when the contract
    // has no description any more, there is nothing to delete.
    const LastSaved saved = m_session.lastSaved;
    const std::optional<QString> descripcion
        = saved.kind == RecordKind::Contract ? Contracts::description(m_db, saved.id) : std::nullopt;
    if (!descripcion) {
        // A remembered contract that no longer exists is forgotten, so the next attempt does not
        // find it again.
        if (saved.kind == RecordKind::Contract)
            m_session.forgetSaved();
        ui.message(kNadaQueEliminar);
        return;
    }
    const qint32 m = saved.id;
    if (!ui.ask(QStringLiteral("¿Está seguro de borrar el registro?") + QLatin1Char('\n')
            + QStringLiteral("Contrato %1: %2").arg(m).arg(*descripcion)))
        return;
    // All three removals and the commit happen only in the Free state; in every other state the
    // Transaction leaves scope without commit.
    Contracts::UndoState state = Contracts::UndoState::Missing;
    {
        Transaction tx(m_db);
        state = Contracts::lockForUndo(m_db, m);
        if (state == Contracts::UndoState::Free) {
            Contracts::remove(m_db, m);
            Ledger::reverseContractIntake(m_db, m);
            CashPayouts::remove(m_db, CashPayouts::Origin::Contract, m);
            tx.commit();
        }
    }
    // A contract with dependents stays the session's last save, so nothing is forgotten here.
    if (state == Contracts::UndoState::Depended) {
        ui.message(kContratoConPagos.arg(m));
        return;
    }
    // Reached for both Free and Missing, so a vanished contract is also dropped from the session.
    m_session.forgetSaved();
    if (state == Contracts::UndoState::Missing) {
        ui.message(kNadaQueEliminar);
        return;
    }
    m_session.markContractsRemoved();

    // The client is taken from the client panel's identification field, and afterwards "Registro:"
    // shows the deleted contract's number m.
    Query list(m_db, kContractsAfterDelete);
    list.bind(QStringLiteral("cedula"), m_panel.field(ClientPanel::kIdentificacion)).exec();
    setList(kContratos, readRowSet(list));
    setField(kRegistro, QString::number(m));
}

void RetroventaPage::ImprimirRetroventasDelDia(Interaction& ui)
{
    AuxValues aux;
    // Parsed in the same short format resetDayPicker writes, and stored in the aux row before the
    // report is built.
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(retroventasDelDia(m_db, m_settings, m_clock.now()));
}
