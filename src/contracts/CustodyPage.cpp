/*
 * Runs the custody page of the operation window over ContractList on RETROVENTA. activate()
 * re-runs the open-contracts list and reloads the category pick lists. The two search boxes
 * replace the list's query, by identity or name prefix or by contract number prefix. Choosing a
 * row either fills the export fields or hands the client to other pages, and the export then moves
 * the contract into the sales inventory in one transaction. Each operation first requires the
 * PaginaCustodia privilege; the picture of the selected row is read on its own, one contract at a
 * time.
 */
#include "contracts/CustodyPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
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
#include "inventory/Articles.h"
#include "inventory/PickLists.h"
#include "reports/PortfolioDocuments.h"

namespace {

// The list leaves the pictures out: they come one at a time, for the row the list points at.
const QStringList kListColumns { QStringLiteral("REGISTRO"), QStringLiteral("CEDULA"), QStringLiteral("NOMBRES"),
    QStringLiteral("DESCRIPCION"), QStringLiteral("REFERENCIA"), QStringLiteral("CAPITAL"), QStringLiteral("EVALUO"),
    QStringLiteral("FECHAI"), QStringLiteral("FECHAGRACIA"), QStringLiteral("TIPO"), QStringLiteral("CATEGORIA") };
// Open contracts, newest first: "pago<>'s'" leaves out the redeemed ones and, as it always has, those with no PAGO.
const ContractQuery kInCustody { QStringLiteral("pago<>'s'"), {}, ContractQuery::Order::NewestFirst };
// An empty search box lists every contract, with no filter and no order at all.
const ContractQuery kEveryContract { {}, {}, ContractQuery::Order::Stored };
// STARTING WITH matches the start of the value, case-sensitive, and takes a typed "%" or "_" as itself; the
// number's text is matched as key ranges (numberPrefixCondition). All newest first.
const QString kByCedula = QStringLiteral("cedula STARTING WITH :prefix");
// Used when the client search text does not start with a digit.
const QString kByNombres = QStringLiteral("nombres STARTING WITH :prefix");

// Category and subcategory edits write a single column of the selected contract, keyed by
// REGISTRO.
const QString kSetCategory = QStringLiteral("UPDATE retroventa SET CATEGORIA = :valor WHERE registro = :registro");
const QString kSetSubcategory = QStringLiteral("UPDATE retroventa SET TIPO = :valor WHERE registro = :registro");

const QString kDigiteVenta = QStringLiteral("Digite El Valor/Venta  Del Articulo");

} // namespace

CustodyPage::CustodyPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_articulos(context.db, QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO"), kListColumns)
{
    declareField(kBuscarCliente);
    declareField(kBuscarRegistro);
    declareList(kArticulos);
    declareList(kCategorias);
    declareList(kSubcategorias);
    declarePicture(kFoto);
    declareField(kFilaCategoria);
    declareField(kFilaSubcategoria);
    declareField(kRegistro);
    declareField(kIdentificacion);
    declareField(kDescripcion);
    declareField(kPrecioCompra);
    // The sale price starts at "0", which the export takes as a price not yet entered.
    declareField(kPrecioVenta, QStringLiteral("0"));
    declareField(kCategoria);
    declareField(kSubcategoria);

    addOperation(kTeclaCliente, [this](Interaction& ui) { BuscarCustodiaPorCliente(ui); });
    addOperation(kTeclaRegistro, [this](Interaction& ui) { BuscarCustodiaPorRegistro(ui); });
    addOperation(kElegir, [this](Interaction& ui) { ElegirArticuloCustodia(ui); });
    addOperation(kExportar, [this](Interaction& ui) { ExportarCustodiaAVentas(ui); });
    addOperation(kInventario, [this](Interaction& ui) { ImprimirInventarioRetroventa(ui); });
    addOperation(kEditarCategoria, [this](Interaction& ui) { editCategory(ui); });
    addOperation(kEditarSubcategoria, [this](Interaction& ui) { editSubcategory(ui); });
    // Inserting a row only checks the privilege and then refuses with a message.
    addOperation(kInsertarFila, [this](Interaction& ui) {
        RolePolicy(m_session).require(Privilege::PaginaCustodia);
        ui.message(QStringLiteral("No puede ingresar  más ."));
    });

    // Selection changes made while showRows() reloads the list are ignored; showRows() calls
    // showPicture() itself once the row is selected again.
    connect(this, &Page::selectionChanged, this, [this](const QString& name) {
        if (name == kArticulos && !m_reloading)
            showPicture();
    });
}

void CustodyPage::activate()
{
    refresh();
    // The pick lists are read again on every activation.
    setList(kSubcategorias, allSubcategoryNames(m_db));
    setList(kCategorias, allCategoryNames(m_db));
}

void CustodyPage::refresh()
{
    // After a search the list holds another query, so the open-contracts list is run again from
    // its first batch; otherwise the same query is checked for changes.
    if (!m_articulos.isOpen() || !(m_articulos.query() == kInCustody)) {
        showRows(m_articulos.run(kInCustody));
        return;
    }
    // The rows shown are read again only when one of them changed.
    if (std::optional<RowSet> rows = m_articulos.refresh())
        showRows(std::move(*rows));
}

bool CustodyPage::canLoadMore() const { return m_articulos.canLoadMore(); }

void CustodyPage::loadMore()
{
    if (m_articulos.canLoadMore())
        showRows(m_articulos.loadMore());
}

void CustodyPage::showRows(RowSet rows)
{
    // Keeps the same contract selected across a reload: it takes the key of the selected row and
    // looks for that key among the new rows.
    const QVariant chosen = list(kArticulos).value(selectedRow(kArticulos), QStringLiteral("REGISTRO"));
    const int row = rowWithKey(rows, QStringLiteral("REGISTRO"), chosen);
    m_reloading = true;
    setList(kArticulos, std::move(rows));
    selectRow(kArticulos, row);
    m_reloading = false;
    showPicture();
}

void CustodyPage::showPicture()
{
    const QVariant registro = list(kArticulos).value(selectedRow(kArticulos), QStringLiteral("REGISTRO"));
    // The same non-null contract keeps its picture without a new read; no selection always clears
    // the picture.
    if (registro == m_pictureOf && !registro.isNull())
        return;
    m_pictureOf = registro;
    QByteArray bytes;
    if (!registro.isNull()) {
        // A contract that has left custody meanwhile shows no picture.
        if (const std::optional<QVariant> foto = Contracts::picture(m_db, toInt32(registro)))
            bytes = foto->toByteArray();
    }
    setPicture(kFoto, bytes);
}

void CustodyPage::BuscarCustodiaPorCliente(Interaction&)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    // The box's text as it was before the key just pressed.
    const QString text = field(kBuscarCliente);
    // An empty box lists every contract, including redeemed ones, unfiltered and unordered.
    if (text.isEmpty()) {
        showRows(m_articulos.run(kEveryContract));
        return;
    }
    const QChar first = text.front();
    // The text is not trimmed here: " Ana" starts with a blank and so searches names, blank
    // included.
    const bool digit = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    showRows(m_articulos.run(
        { digit ? kByCedula : kByNombres, { { QStringLiteral("prefix"), text } }, ContractQuery::Order::NewestFirst }));
}

void CustodyPage::BuscarCustodiaPorRegistro(Interaction&)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    const QString text = field(kBuscarRegistro);
    if (text.isEmpty()) {
        showRows(m_articulos.run(kEveryContract));
        return;
    }
    ContractQuery search;
    // "12" becomes ranges 12, 120..129 and so on; "1a" becomes "1 = 0" and empties the list. The
    // default order, newest first, is kept.
    search.where = numberPrefixCondition(QStringLiteral("registro"), text, search.binds);
    showRows(m_articulos.run(search));
}

void CustodyPage::ElegirArticuloCustodia(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    const RowSet rows = list(kArticulos);
    auto cell = [&](const char* column) { return toText(rows.value(row, QLatin1String(column))); };
    // Yes fills the export fields from the row; No leads to a second question, and Yes to that
    // hands the row's identity to the client panel.
    if (ui.ask(QStringLiteral("¿Quiere Exportar El articulo?"))) {
        setField(kPrecioCompra, cell("CAPITAL"));
        setField(kIdentificacion, cell("CEDULA"));
        setField(kDescripcion, cell("DESCRIPCION"));
        setField(kRegistro, cell("REGISTRO"));
        setField(kCategoria, cell("CATEGORIA"));
        setField(kSubcategoria, cell("TIPO"));
        return;
    }
    if (!ui.ask(QStringLiteral("¿Este cliente Tiene Prestamos Desea Verlos?")))
        return;
    Q_EMIT clientChosen(cell("CEDULA"), ui);
}

void CustodyPage::ExportarCustodiaAVentas(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    // Checked in this order: identity and description, then the prices, with focus moved to the
    // sale price when one is missing.
    if (field(kIdentificacion).isEmpty() || field(kDescripcion).isEmpty()) {
        ui.message(QStringLiteral("No deje un Datos en Blanco"));
        return;
    }
    if (field(kPrecioCompra).isEmpty() || field(kPrecioVenta) == QLatin1String("0")) {
        ui.message(kDigiteVenta);
        ui.focus(kPrecioVenta);
        return;
    }
    // The contract number comes from the field filled by the last choice, not from the current
    // selection.
    const qint32 registro = readInteger(field(kRegistro));
    FieldCheck check(m_db, ui);
    // Each amount is checked against the database through FieldCheck; a failed check stops the
    // export before anything is written.
    const std::optional<qint32> capital = check.amount(field(kPrecioCompra), kPrecioCompra, kPrecioCompra, 0);
    if (!capital)
        return;
    const std::optional<qint32> venta = check.amount(field(kPrecioVenta), kPrecioVenta, kPrecioVenta);
    if (!venta)
        return;
    const QDate fecha = m_session.date;

    // The article enters the sales inventory and leaves custody together, or neither happens.
    // Moved on since it was chosen (to the portfolio, say): exporting it now would copy it.
    const bool gone = !Contracts::moveContract(m_db, registro, [&](const QVariant& foto) {
        // The article number is taken inside the move's transaction, from the ComdirectaId
        // counter.
        ArticleRow article
            = Contracts::exportedArticle({ takeId(m_db, KeyColumn::ComdirectaId), registro, field(kIdentificacion),
                                             field(kDescripcion), *capital, *venta, fecha, field(kSubcategoria) },
                field(kCategoria), foto);
        // From custody the article has always kept the contract's number as IDREG, and says where it came from.
        article.idreg = registro;
        article.tipo = QStringLiteral("Exp:retroventa");
        Articles::insert(m_db, article);
    });
    if (gone) {
        ui.message(QStringLiteral("El articulo ya no esta en custodia."));
        return;
    }

    m_session.markContractsRemoved();
    // The captions of category and subcategory stay until another article is chosen.
    for (const QString& label : { kRegistro, kIdentificacion, kDescripcion, kPrecioCompra, kPrecioVenta })
        setField(label, QString());
    // refresh() runs the open-contracts list again, so a search that was showing is replaced by
    // it.
    refresh();
    Q_EMIT articlesMoved();
}

void CustodyPage::ImprimirInventarioRetroventa(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    // The inventory report is built at the clock's current time and shown as a preview.
    ui.preview(inventarioRetroventa(m_db, m_settings, m_clock.now()));
}

void CustodyPage::editCategory(Interaction& ui) { writeCell(QStringLiteral("CATEGORIA"), field(kFilaCategoria), ui); }

void CustodyPage::editSubcategory(Interaction& ui) { writeCell(QStringLiteral("TIPO"), field(kFilaSubcategoria), ui); }

void CustodyPage::writeCell(const QString& column, const QString& value, Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::PaginaCustodia);
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    // The cell editor's field name is also the label FieldCheck reports against.
    const QString cell = column == QLatin1String("TIPO") ? kFilaSubcategoria : kFilaCategoria;
    // The value is checked against the RETROVENTA column before anything is written; a failed
    // check leaves the row unchanged.
    if (!FieldCheck(m_db, ui).text(QStringLiteral("RETROVENTA"), column, value, cell, cell))
        return;
    const QVariant registro = list(kArticulos).value(row, QStringLiteral("REGISTRO"));
    Query update(m_db, column == QLatin1String("TIPO") ? kSetSubcategory : kSetCategory);
    update.bind(QStringLiteral("valor"), value).bind(QStringLiteral("registro"), registro).exec();
    // The shown list is patched in place with the new value rather than being read again from the
    // database.
    setList(kArticulos, withCell(list(kArticulos), row, column, value));
}
