/*
 * Lists contracts from the retroventa table and moves a chosen one into the sales inventory. On
 * activation the list holds the contracts whose PAGO is null; a search replaces it with every
 * contract of the identification typed. Picking a row copies its name, number, description,
 * capital and TIPO into the panel through showSelectedRow, and m_shownRegistro stops that copy
 * from being redone for a contract already shown. Exporting reads the panel and the price box,
 * inserts the article and takes the contract out of custody in one step, then empties the page and
 * signals that other lists are stale.
 */
#include "contracts/ExportPage.h"

#include "access/PageContext.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/Contracts.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "inventory/Articles.h"

namespace {

const QString kColumns = QStringLiteral(
    "SELECT REGISTRO, NOMBRES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAGRACIA, TIPO, PAGO FROM retroventa ");
// The list shown on activation, unlike the client search, which ignores PAGO.
const QString kWithoutPago = kColumns + QStringLiteral("where pago is null");
// Every contract of the client, whatever its PAGO.
const QString kOfClient = kColumns + QStringLiteral("where cedula = :cedula");

} // namespace

ExportPage::ExportPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfexpor"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kIdentificacion);
    declareList(kContratos);
    for (const QString& label : { kCliente, kRegistro, kDescripcion, kPrecioCompra, kSubcategoria })
        declareField(label);
    declareField(kPrecioVenta, QStringLiteral("0"));
    addOperation(kBuscar, [this](Interaction& ui) { BuscarContratosExportar(ui); });
    addOperation(kExportar, [this](Interaction& ui) { ExportarContratoAVentas(ui); });

    // Only the contract list drives the panel; selection changes in any other list are ignored.
    connect(this, &Page::selectionChanged, this, [this](const QString& name) {
        if (name == kContratos)
            showSelectedRow();
    });
}

void ExportPage::activate()
{
    // Runs on each activation, so a search result shown before is replaced by the unpaid
    // contracts.
    Query query(m_db, kWithoutPago);
    query.exec();
    showRows(readRowSet(query));
}

void ExportPage::showRows(RowSet rows)
{
    // A new list: nothing is chosen until the operator picks a contract.
    selectRow(kContratos, -1);
    // The panel is refreshed only after the new rows are in place, so with nothing chosen it
    // reflects the empty selection rather than the previous contract.
    setList(kContratos, std::move(rows));
    showSelectedRow();
}

void ExportPage::showSelectedRow()
{
    const RowSet rows = list(kContratos);
    const int row = selectedRow(kContratos);
    // A null number never counts as already shown, so the panel is rewritten each time nothing is
    // chosen; the same contract chosen twice skips the rewrite.
    const QVariant registro = rows.value(row, QStringLiteral("REGISTRO"));
    if (registro == m_shownRegistro && !registro.isNull())
        return;
    m_shownRegistro = registro;
    auto cell = [&](const char* column) { return toText(rows.value(row, QLatin1String(column))); };
    setField(kCliente, cell("NOMBRES"));
    setField(kRegistro, cell("REGISTRO"));
    setField(kDescripcion, cell("DESCRIPCION"));
    setField(kPrecioCompra, cell("CAPITAL"));
    // TIPO fills the subcategory box, and the export passes that box on as the article's
    // subcategory.
    setField(kSubcategoria, cell("TIPO"));
}

void ExportPage::BuscarContratosExportar(Interaction& ui)
{
    Query query(m_db, kOfClient);
    query.bind(QStringLiteral("cedula"), field(kIdentificacion)).exec();
    RowSet rows = readRowSet(query);
    const bool none = rows.isEmpty();
    showRows(std::move(rows));
    // The message comes after the list and panel are emptied, so nothing of an earlier client
    // stays on show.
    if (none)
        ui.message(QStringLiteral("El cliente no tiene deudas."));
}

void ExportPage::ExportarContratoAVentas(Interaction& ui)
{
    // The contract's number is read first: with none chosen nothing is written.
    const std::optional<qint32> chosen = integerOrNothing(field(kRegistro));
    if (!chosen) {
        ui.message(QStringLiteral("No ha elegido ningún artículo. Elija en la lista el contrato que desea exportar."));
        ui.focus(kContratos);
        return;
    }
    const qint32 registro = *chosen;
    // The client is the identification box as it reads now, not a column of the chosen row;
    // editing the box after a search exports under the edited text.
    const QString cedula = field(kIdentificacion);
    if (cedula.isEmpty()) {
        ui.message(QStringLiteral("No deje un Datos en Blanco"));
        ui.focus(kIdentificacion);
        return;
    }
    const QString ventaText = field(kPrecioVenta);
    // Blank or exactly "0" is refused at once; any other text goes to FieldCheck below, which may
    // refuse it with its own message.
    if (ventaText.isEmpty() || ventaText == QLatin1String("0")) {
        ui.message(QStringLiteral("Digite El Valor/Venta  Del Articulo"));
        ui.focus(kPrecioVenta);
        return;
    }
    FieldCheck check(m_db, ui);
    // The purchase price is the panel's copy of CAPITAL; unlike the sale price's check, this one
    // is also passed 0.
    const std::optional<qint32> capital = check.amount(field(kPrecioCompra), kPrecioCompra, kPrecioCompra, 0);
    if (!capital)
        return;
    const std::optional<qint32> venta = check.amount(ventaText, kPrecioVenta, kPrecioVenta);
    if (!venta)
        return;
    // The session's date, not the clock, stamps the sales record.
    const QDate fecha = m_session.date;

    // The article enters the sales inventory and leaves custody together, or neither happens.
    const bool gone = !Contracts::moveContract(m_db, registro, [&](const QVariant&) {
        Articles::insert(m_db,
            Contracts::articleForSale({ takeId(m_db, KeyColumn::ComdirectaId), registro, cedula, field(kDescripcion),
                *capital, *venta, fecha, field(kSubcategoria) }));
    });
    // A false result from moveContract is reported as the article having left custody already, and
    // the page is left as it was.
    if (gone) {
        ui.message(QStringLiteral("El articulo ya no esta en custodia."));
        return;
    }

    // Only after a successful move: the session learns of the removal, the identification and
    // price boxes empty and the list is cleared, so the exported contract cannot be chosen again.
    m_session.markContractsRemoved();
    setField(kIdentificacion, QString());
    setField(kPrecioVenta, QString());
    showRows({});
    Q_EMIT articlesMoved();
}
