/*
 * Lists the portfolio table's rows whose client is not 'Cancelado', newest first, and moves a
 * chosen row either into the sales articles or back into a contract. Picking a row fills the
 * panels and loads that row's picture on its own. m_shownId remembers the ID of the row shown, so
 * re-running the list keeps the same row selected and leaves typed panel text alone, and both
 * moves act on that ID. A search swaps the list's query for a prefix filter on identity or name,
 * and refresh() returns to the portfolio query whenever another query is open. A successful move
 * clears the panels, refreshes the list and emits articlesMoved.
 */
#include "contracts/PortfolioPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/ContractList.h"
#include "contracts/Contracts.h"
#include "contracts/ListRows.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Rows.h"
#include "inventory/Articles.h"
#include "inventory/PickLists.h"
#include "reports/PortfolioDocuments.h"

namespace {

// The list leaves the pictures out: they come one at a time, for the row the list points at.
const QStringList kListColumns { QStringLiteral("ID"), QStringLiteral("IDREG"), QStringLiteral("CEDULA"),
    QStringLiteral("CLIENTE"), QStringLiteral("DESCRIPCION"), QStringLiteral("CAPITAL"), QStringLiteral("FECHAI"),
    QStringLiteral("EVALUO"), QStringLiteral("PRESTAMO"), QStringLiteral("FECHAGRACIA"), QStringLiteral("TIPO"),
    QStringLiteral("CATEGORIA"), QStringLiteral("DIAS"), QStringLiteral("FECHATRPASO") };
// refresh() compares the open query with this one to decide whether to run it afresh or only
// refresh the rows it already has.
const ContractQuery kPortfolio { QStringLiteral("cliente<>'Cancelado'"), {}, ContractQuery::Order::NewestFirst };
// An empty search box lists every row, with no filter and no order at all.
const ContractQuery kEveryRow { {}, {}, ContractQuery::Order::Stored };
// STARTING WITH matches the start of the value, case-sensitive, and takes a typed "%" or "_" as itself.
const QString kByCedula = QStringLiteral("cedula STARTING WITH :prefix");
const QString kByCliente = QStringLiteral("cliente STARTING WITH :prefix");
// Run by showSelectedRow each time the pointed row changes; when no row comes back the picture is
// cleared.
const QString kPicture = QStringLiteral("SELECT FIRST 1 FOTO FROM cartera WHERE id = :id");

// writeCell picks between these two by column name: "TIPO" takes the subcategory statement, any
// other column the category one.
const QString kSetCategory = QStringLiteral("UPDATE cartera SET CATEGORIA = :valor WHERE id = :id");
const QString kSetSubcategory = QStringLiteral("UPDATE cartera SET TIPO = :valor WHERE id = :id");

// Shown when the sale price is empty or exactly "0"; the focus then moves to that field.
const QString kDigiteVenta = QStringLiteral("Digite El Valor/Venta  Del Articulo");
// Both moves show this when movePortfolioRow reports that the row with the shown ID is gone, so
// nothing was written.
const QString kNoLongerThere = QStringLiteral("El articulo ya no esta en cartera.");

// A panel amount as the row had it: empty stays NULL; anything else must be a whole amount, not negative.
std::optional<QVariant> amountOrNull(FieldCheck& check, const QString& text, const QString& label)
{
    // Blank or whitespace-only text gives a null int variant, so the contract column is stored as
    // NULL rather than 0.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<int>());
    const std::optional<qint32> amount = check.amount(text, label, label, 0);
    // A refused amount gives an empty optional, which both callers treat as a stop before anything
    // is written.
    if (!amount)
        return std::nullopt;
    return QVariant(*amount);
}

} // namespace

// Declares every field, list and picture the page offers, binds each operation name to its handler
// and follows the list's selection; the sale price starts at "0" and the grace date at today in
// the short date format.
PortfolioPage::PortfolioPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_overdue(context.db, context.session, context.clock)
    , m_cartera(context.db, QStringLiteral("CARTERA"), QStringLiteral("ID"), kListColumns)
{
    declareField(kBuscar);
    declareList(kCartera);
    declareList(kCategorias);
    declareList(kSubcategorias);
    declarePicture(kFoto);
    declareField(kFilaCategoria);
    declareField(kFilaSubcategoria);
    for (const QString& label : { kIdreg, kIdentificacion, kDescripcion, kPrecioCompra })
        declareField(label);
    declareField(kPrecioVenta, QStringLiteral("0"));
    for (const QString& label : { kCliente, kCategoria, kSubcategoria, kProrroga, kPrecioVentaRV, kFechaI })
        declareField(label);
    declareField(kFechaGracia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));

    addOperation(kTecla, [this](Interaction& ui) { BuscarCarteraPorCliente(ui); });
    addOperation(kExportar, [this](Interaction& ui) { ExportarCarteraAVentas(ui); });
    addOperation(kDevolver, [this](Interaction& ui) { DevolverCarteraARetroventa(ui); });
    addOperation(kConsultar, [this](Interaction& ui) { ConsultarVencidos(ui); });
    addOperation(kInventario, [this](Interaction& ui) { ImprimirCarteraVencida(ui); });
    addOperation(kEditarCategoria, [this](Interaction& ui) { editCategory(ui); });
    addOperation(kEditarSubcategoria, [this](Interaction& ui) { editSubcategory(ui); });
    // Adding rows by hand is refused with a message and does nothing else.
    addOperation(kInsertarFila, [](Interaction& ui) { ui.message(QStringLiteral("No puede ingresar  más .")); });
    addOperation(kPasarVencidos, [this](Interaction& ui) { PasarVencidosACartera(ui); });
    addOperation(kNotificar, [this](Interaction& ui) { NotificarVencimientos(ui); });

    connect(this, &Page::selectionChanged, this, [this](const QString& name) {
        // While showRows replaces the list, m_reloading hides the selection changes that setList
        // and selectRow cause; showRows then calls showSelectedRow once itself.
        if (name == kCartera && !m_reloading)
            showSelectedRow();
    });
}

void PortfolioPage::activate()
{
    // Each activation re-reads the list if needed, reloads both name pick lists and resets the
    // grace date to today.
    refresh();
    setList(kSubcategorias, allSubcategoryNames(m_db));
    setList(kCategorias, allCategoryNames(m_db));
    setField(kFechaGracia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
}

void PortfolioPage::refresh()
{
    // No query open yet, or a search left another query open: the portfolio query runs afresh and
    // its rows replace the list.
    if (!m_cartera.isOpen() || !(m_cartera.query() == kPortfolio)) {
        showRows(m_cartera.run(kPortfolio));
        return;
    }
    // The rows shown are read again only when one of them changed (or the day did, for "Dias/Mora").
    if (std::optional<RowSet> rows = m_cartera.refresh())
        showRows(std::move(*rows));
}

bool PortfolioPage::canLoadMore() const { return m_cartera.canLoadMore(); }

void PortfolioPage::loadMore()
{
    // Checked again so that a call with nothing left does nothing; loaded rows go through showRows
    // to keep the selection on the shown ID.
    if (m_cartera.canLoadMore())
        showRows(m_cartera.loadMore());
}

void PortfolioPage::showRows(RowSet rows)
{
    // The old row's position is looked up by ID in the new rows before they replace the list, so
    // the same contract stays selected wherever it now sits.
    const int row = rowWithKey(rows, QStringLiteral("ID"), m_shownId);
    m_reloading = true;
    setList(kCartera, std::move(rows));
    selectRow(kCartera, row);
    m_reloading = false;
    showSelectedRow();
}

// The panels follow the row the list points at; they are refilled only when that row changes, so what
// the operator typed into them survives the list being re-run.
void PortfolioPage::showSelectedRow()
{
    const RowSet rows = list(kCartera);
    const int row = selectedRow(kCartera);
    const QVariant id = rows.value(row, QStringLiteral("ID"));
    // The same non-null ID as before means the panels keep what the operator typed; a null ID
    // never counts as unchanged, so it always falls through.
    if (id == m_shownId && !id.isNull())
        return;
    m_shownId = id;
    if (row < 0) {
        clearPanels();
        setPicture(kFoto, {});
        return;
    }
    // Column names differ from panel captions: EVALUO fills "Prorroga", PRESTAMO the RV sale
    // price, TIPO the subcategory.
    auto cell = [&](const char* column) { return toText(rows.value(row, QLatin1String(column))); };
    setField(kIdreg, cell("IDREG"));
    setField(kIdentificacion, cell("CEDULA"));
    setField(kDescripcion, cell("DESCRIPCION"));
    setField(kPrecioCompra, cell("CAPITAL"));
    setField(kCliente, cell("CLIENTE"));
    setField(kCategoria, cell("CATEGORIA"));
    setField(kSubcategoria, cell("TIPO"));
    setField(kProrroga, cell("EVALUO"));
    setField(kPrecioVentaRV, cell("PRESTAMO"));
    const QDate fechai = rows.value(row, QStringLiteral("FECHAI")).toDate();
    // A null or unreadable FECHAI leaves the date field empty instead of showing an invalid date.
    setField(kFechaI, fechai.isValid() ? formatDateText(fechai, m_settings.shortDateFormat()) : QString());

    Query picture(m_db, kPicture);
    picture.bind(QStringLiteral("id"), id).exec();
    setPicture(kFoto, picture.next() ? picture.value(0).toByteArray() : QByteArray());
}

void PortfolioPage::clearPanels()
{
    // The search box, sale price and grace date are left as they are; each move clears the sale
    // price itself.
    for (const QString& label : { kIdreg, kIdentificacion, kDescripcion, kPrecioCompra, kCliente, kCategoria,
             kSubcategoria, kProrroga, kPrecioVentaRV, kFechaI })
        setField(label, QString());
}

void PortfolioPage::BuscarCarteraPorCliente(Interaction&)
{
    // The box's text as it was before the key just pressed.
    const QString text = field(kBuscar);
    // kEveryRow has no filter, so an empty box also lists the 'Cancelado' rows the portfolio query
    // leaves out.
    if (text.isEmpty()) {
        showRows(m_cartera.run(kEveryRow));
        return;
    }
    const QChar first = text.front();
    // Only the first character decides: "12ab" searches identities starting with "12ab", while
    // "Ana" searches names starting with "Ana".
    const bool digit = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    showRows(m_cartera.run(
        { digit ? kByCedula : kByCliente, { { QStringLiteral("prefix"), text } }, ContractQuery::Order::NewestFirst }));
}

void PortfolioPage::ExportarCarteraAVentas(Interaction& ui)
{
    const QString ventaText = field(kPrecioVenta);
    // Only the empty text and exactly "0" refuse here; " 0" or "00" go on to the amount check.
    if (ventaText.isEmpty() || ventaText == QLatin1String("0")) {
        ui.message(kDigiteVenta);
        ui.focus(kPrecioVenta);
        return;
    }
    // With nothing chosen the number does not convert: the operation stops before anything is written.
    readInteger(field(kIdreg));
    FieldCheck check(m_db, ui);
    const std::optional<qint32> capital = check.amount(field(kPrecioCompra), kPrecioCompra, kPrecioCompra, 0);
    if (!capital)
        return;
    const std::optional<qint32> venta = check.amount(ventaText, kPrecioVenta, kPrecioVenta);
    if (!venta)
        return;
    // The article is dated with the session's date, not the clock's.
    const QDate fecha = m_session.date;

    // The article enters the sales inventory and leaves the portfolio together, or neither happens. A move acts on
    // the row shown, by its own key: two rows may carry the same contract number.
    const bool gone = !Contracts::movePortfolioRow(m_db, m_shownId, [&](const PortfolioRow& row) {
        // takeId draws a new article key inside the move; the contract number and picture come
        // from the stored row, everything else from the panels.
        Articles::insert(m_db,
            Contracts::exportedArticle({ takeId(m_db, KeyColumn::ComdirectaId), row.idreg, field(kIdentificacion),
                                           field(kDescripcion), *capital, *venta, fecha, field(kSubcategoria) },
                field(kCategoria), row.foto));
    });
    if (gone) {
        ui.message(kNoLongerThere);
        return;
    }

    clearPanels();
    setField(kPrecioVenta, QString());
    refresh();
    // Emitted only after the move succeeded, so listeners re-read the article lists just once per
    // export.
    Q_EMIT articlesMoved();
    ui.message(QStringLiteral("Exportacion Exitosa a Compras Directas"));
}

void PortfolioPage::DevolverCarteraARetroventa(Interaction& ui)
{
    const QString capitalText = field(kPrecioCompra);
    // Without a purchase price there is no chosen row, and the return stops before any check runs.
    if (capitalText.isEmpty() || capitalText == QLatin1String("0")) {
        ui.message(QStringLiteral("Selecione el articulo a exportar"));
        return;
    }
    const QString format = m_settings.shortDateFormat();
    readInteger(field(kIdreg)); // with nothing chosen the number does not convert and nothing is written
    FieldCheck check(m_db, ui);
    const std::optional<qint32> capital = check.amount(capitalText, kPrecioCompra, kPrecioCompra);
    if (!capital)
        return;
    // A blank evaluo or prestamo is stored as NULL; a refused amount stops here, before the
    // transaction.
    const std::optional<QVariant> evaluo = amountOrNull(check, field(kProrroga), kProrroga);
    if (!evaluo)
        return;
    const std::optional<QVariant> prestamo = amountOrNull(check, field(kPrecioVentaRV), kPrecioVentaRV);
    if (!prestamo)
        return;
    // A blank start date stays invalid, and then fechai, fecha, mes and ano all go in as NULL.
    const QDate fechai = field(kFechaI).isEmpty() ? QDate() : parseDateText(field(kFechaI), format);
    // The grace date is always parsed; it holds today unless the operator changed it.
    const QDate fechaGracia = parseDateText(field(kFechaGracia), format);
    auto dateOrNull
        = [](const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()); };
    auto numberOrNull
        = [&fechai](int value) { return fechai.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<int>()); };

    // The contract is back and the portfolio row gone together, or neither.
    const bool gone = !Contracts::movePortfolioRow(m_db, m_shownId, [&](const PortfolioRow& row) {
        ContractRow contract;
        // The contract keeps its number unless another contract has taken it meanwhile.
        contract.registro
            = Contracts::exists(m_db, row.idreg) ? takeId(m_db, KeyColumn::RetroventaRegistro) : row.idreg;
        contract.cedula = field(kIdentificacion);
        contract.nombres = field(kCliente);
        contract.descripcion = field(kDescripcion);
        contract.des = field(kDescripcion);
        contract.capital = *capital;
        contract.cap = *capital;
        contract.evaluo = *evaluo;
        contract.prestamo = *prestamo;
        contract.fechai = dateOrNull(fechai);
        contract.fecha = dateOrNull(fechai);
        contract.fechagracia = fechaGracia;
        contract.mes = numberOrNull(fechai.month());
        contract.ano = numberOrNull(fechai.year());
        contract.tipo = field(kSubcategoria);
        contract.categoria = field(kCategoria);
        contract.foto = pictureOrNull(row.foto);
        Contracts::insert(m_db, contract);
    });
    if (gone) {
        ui.message(kNoLongerThere);
        return;
    }

    clearPanels();
    setField(kPrecioVenta, QString());
    refresh();
    Q_EMIT articlesMoved();
    ui.message(QStringLiteral("Exportacion Exitosa a Retroventa"));
}

void PortfolioPage::ConsultarVencidos(Interaction&)
{
    // The list is refreshed first, then transferRequested asks listeners to act on the overdue
    // contracts.
    refresh();
    Q_EMIT transferRequested();
}

void PortfolioPage::ImprimirCarteraVencida(Interaction& ui)
{
    ui.preview(carteraVencida(m_db, m_settings, m_clock.now()));
}

void PortfolioPage::PasarVencidosACartera(Interaction& ui)
{
    // The list refreshes either way, but articlesMoved is emitted only when at least one contract
    // moved.
    const int moved = m_overdue.PasarVencidosACartera(ui);
    refresh();
    if (moved > 0)
        Q_EMIT articlesMoved();
}

void PortfolioPage::NotificarVencimientos(Interaction& ui)
{
    m_overdue.NotificarVencimientos(ui, m_settings.shortDateFormat());
}

void PortfolioPage::editCategory(Interaction&) { writeCell(QStringLiteral("CATEGORIA"), field(kFilaCategoria)); }

void PortfolioPage::editSubcategory(Interaction&) { writeCell(QStringLiteral("TIPO"), field(kFilaSubcategoria)); }

void PortfolioPage::writeCell(const QString& column, const QString& value)
{
    const int row = selectedRow(kCartera);
    // Nothing selected means nothing is written and the panels stay as they are.
    if (row < 0)
        return;
    const QVariant id = list(kCartera).value(row, QStringLiteral("ID"));
    Query update(m_db, column == QLatin1String("TIPO") ? kSetSubcategory : kSetCategory);
    update.bind(QStringLiteral("valor"), value).bind(QStringLiteral("id"), id).exec();
    // The shown rows get the new value in that one cell, without re-running the query.
    setList(kCartera, withCell(list(kCartera), row, column, value));
    // The return panel shows the row's category and subcategory too.
    setField(column == QLatin1String("TIPO") ? kSubcategoria : kCategoria, value);
}
