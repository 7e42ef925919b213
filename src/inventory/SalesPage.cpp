/*
 * Sells inventory articles over the counter and handles the edits around those sales. The grid
 * m_articulos holds COMDIRECTA rows, filled by the default on-sale filter or by a search on ID or
 * on the start of the description. Selecting a row or scanning a barcode fills the sale fields.
 * VenderArticulo checks those fields, checks the stock again and writes the stock, the sale, the
 * aux row and the ledger postings together. RevertirUltimaVenta undoes the newest VENTASDIRECTAS
 * row, AdicionarCostoArticulo raises an article's cost and posts the addition, and edits in the
 * grid pass through the kEditable table. After each write the page refreshes or patches its grid
 * and emits inventoryWritten; writes by other pages reach it through inventoryWrittenBy.
 */
#include "inventory/SalesPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "cash/CashPayouts.h"
#include "contracts/ClientPanel.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/Articles.h"
#include "inventory/PickLists.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/InventoryDocuments.h"

#include <optional>

namespace {

// The grid's filter when it is opened for the first time: rows with no SEPARE value.
const QString kOnSale = QStringLiteral("SEPARE IS NULL");
const QString kById = QStringLiteral("ID = :ID");
// STARTING WITH matches the start of the description, case-sensitive, and takes a typed "%" or "_" as itself.
const QString kByDetalle = QStringLiteral("DETALLE STARTING WITH :p");

// Several articles can share a barcode (two purchases of the same thing): the one still in stock answers first.
// The stock comes with it, for the check that it is not sold out.
const QString kByBarcode = QStringLiteral("SELECT FIRST 1 id,detalle,venta,valor,mes1,cantidad FROM comdirecta "
                                          "WHERE BARRA = :CodigoBarras ORDER BY CANTIDAD DESC NULLS LAST, ID DESC");
// CAP receives the unit cost and CAPITAL receives the sale's profit, as writeCounterSale binds
// them.
const QString kInsertSale
    = QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, MES, "
                     "ANO, CEDULA) VALUES (:idreg, :ref, :des, :cantidad, :venta, :total, :cap, :capital, :fecha, "
                     ":mes, :ano, :cedula)");
// The sale with the highest IDREG counts as the last one. PRECIO becomes VALOR if the article has
// to be recreated.
const QString kLastSale
    = QStringLiteral("SELECT FIRST 1 IDREG, REF, DES, CANTIDAD, VENTA, CAP, FECHA, MES, ANO, CEDULA, "
                     "PRECIO FROM VENTASDIRECTAS ORDER BY IDREG DESC");
const QString kDeleteSale = QStringLiteral("DELETE FROM VENTASDIRECTAS WHERE IDREG = :IDREG");
// IDREG is read so it can be compared with the IDREG shown in the form, which makes the addition
// apply only to the row the operator sees.
const QString kArticleForAddition = QStringLiteral("SELECT IDREG, DETALLE FROM COMDIRECTA WHERE ID = :id");
// MES1 and VALOR both receive the new cost.
const QString kAddCost = QStringLiteral(
    "UPDATE COMDIRECTA SET MES1 = :mes1, VALOR = :valor, ADICION = :adicion, FECHAA = :fechaa WHERE ID = :id");
const QString kNewSalePrice = QStringLiteral("UPDATE COMDIRECTA SET VENTA = :venta WHERE ID = :id");
// Only the article that received the addition: the other rows keep their values.
const QString kCantidadPorDefecto
    = QStringLiteral("UPDATE COMDIRECTA SET Cantidad = 1 WHERE ID = :id AND Cantidad IS NULL");
// The category is found through the subcategory's IDCATEGORIA in CATEGORIA1.
const QString kCategoryOfSubcategory = QStringLiteral(
    "SELECT C.CATEGORIA FROM CATEGORIA1 SC JOIN CATEGORIA C ON C.ID = SC.IDCATEGORIA WHERE SC.SUBCATEGORIA = :SUB");
const QString kSetCategory = QStringLiteral("UPDATE COMDIRECTA SET TIPO2 = :TIPO2 WHERE ID = :id");
// patchRow copies these columns into the grid row by name.
const QString kRowAgain
    = QStringLiteral("SELECT ID, DETALLE, CANTIDAD, SUBCATEGORIA, VENTA, VALOR, REGISTRO, TIPO2, MES1, "
                     "IDREG FROM COMDIRECTA WHERE ID = :id");

// The grid's columns an operator may type into; the administrator's are marked. The statement's column never
// comes from what was typed.
// The columns of the sales grid that are edited in place, and who may edit them.
struct EditableColumn
{
    // Compared with the requested column without regard to case; for example, "cantidad" finds
    // CANTIDAD.
    const char* name;
    // When set, the edit needs the EditarInventario privilege.
    bool adminOnly;
    // Passed on to Articles::cellValue to choose how the typed text is read.
    bool number;
};
const EditableColumn kEditable[] = {
    { "SUBCATEGORIA", false, false },
    { "CANTIDAD", true, true },
    { "TIPO2", true, false },
    { "MES1", true, true },
};

// Returns a pointer into the static table, or null for any column not listed there, such as VALOR.
const EditableColumn* editableColumn(const QString& name)
{
    for (const EditableColumn& column : kEditable)
        if (name.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// What the last counter sale wrote, for its reversal.
struct Sale
{
    int idreg = 0;
    // The REF of the sale: the inventory ID that was sold.
    int articulo = 0;
    QString des;
    qint32 cantidad = 0;
    // These are kept exactly as read, nulls included, so the reversal can write them back
    // unchanged.
    QVariant venta;
    QVariant cap;
    QVariant fecha;
    QVariant mes;
    QVariant ano;
    QString cedula;
    qint32 precio = 0;
};

// A counter sale as the fields give it, checked and converted; its amounts once the article is known.
struct CounterSale
{
    QString cedula;
    int articleId = 0;
    QString descripcion;
    qint32 quantity = 0;
    qint32 price = 0;
    QDate fecha;
    // These three are zero until checkStock works them out.
    qint32 total = 0;
    qint32 unitCost = 0;
    qint32 profit = 0;
};

// The quantity and price as numbers, then every text against its column. A refusal is shown as it comes.
std::optional<CounterSale> counterSaleFromFields(
    const SalesPage& page, Database& db, Interaction& ui, const QString& cedula, const QDate& fecha)
{
    // A sale of no units, or of minus some, would put stock back and post negative amounts.
    const std::optional<qint32> quantity = integerOrNothing(page.field(SalesPage::kCantidad));
    // Any text integerOrNothing cannot read gives no value and is refused, the same as "0" or
    // "-2".
    if (!quantity || *quantity < 1) {
        show(ui, { QStringLiteral("Cantidad no válida"), SalesPage::kCantidad });
        return std::nullopt;
    }
    QString priceText = page.field(SalesPage::kPrecio);
    // Dots are removed as thousands separators: "12.500" becomes 12500. check.amount below still
    // receives the original text.
    priceText.remove(QLatin1Char('.'));
    const std::optional<qint32> price = integerOrNothing(priceText);
    if (!price) {
        show(ui, { QStringLiteral("Precio no válido"), SalesPage::kPrecio });
        return std::nullopt;
    }
    const QString descripcion = page.field(SalesPage::kArticulo);
    FieldCheck check(db, ui);
    // The cédula and description are checked against their columns in VENTASDIRECTAS, and the
    // description also against REF in BALANCE.
    if (!check.amount(page.field(SalesPage::kPrecio), SalesPage::kPrecio, {}, 0)
        || !check.texts(QStringLiteral("VENTASDIRECTAS"),
            { { QStringLiteral("CEDULA"), cedula, ClientPanel::kIdentificacion, ClientPanel::kIdentificacion },
                { QStringLiteral("DES"), descripcion, SalesPage::kArticulo, SalesPage::kArticulo } })
        || !check.text(
            QStringLiteral("BALANCE"), QStringLiteral("REF"), descripcion, SalesPage::kArticulo, SalesPage::kArticulo))
        return std::nullopt;
    CounterSale sale;
    sale.cedula = cedula;
    // A Registro value that is not a number, such as the no-article text, gives article 0.
    sale.articleId = integerOrNothing(page.field(SalesPage::kRegistro)).value_or(0);
    sale.descripcion = descripcion;
    sale.quantity = *quantity;
    sale.price = *price;
    sale.fecha = fecha;
    return sale;
}

// The article must be there with the units asked for. Its amounts are worked out in between: a cost that is no
// number, or a total out of range, stops the sale there.
std::optional<Refusal> checkStock(Database& db, CounterSale& sale, const QString& costText)
{
    // The amounts are worked out before the stock comparison, so a bad cost or an overflow stops
    // the sale even when stock is also short. Worked example: 3 units at 12500 with a cost of 8000
    // give a total of 37500 and a profit of 37500 − 24000 = 13500.
    const std::optional<ArticleStock> available = Articles::stock(db, sale.articleId);
    if (!available)
        return Refusal { QStringLiteral("No esta Registrado") };
    sale.total = checkedMul(sale.quantity, sale.price);
    sale.unitCost = readAmount(costText);
    sale.profit = checkedSub(sale.total, checkedMul(sale.unitCost, sale.quantity));
    if (available->cantidad < sale.quantity)
        return Refusal { QStringLiteral("No hay suficiente stock para el artículo \"") + sale.descripcion
            + QStringLiteral("\". Disponible: ") + QString::number(available->cantidad)
            + QStringLiteral(", solicitado: ") + QString::number(sale.quantity) + QLatin1Char('.') };
    return std::nullopt;
}

// The stock, the sale, the invoice's selection and the four postings go in together or not at all.
void writeCounterSale(Database& db, const CounterSale& sale)
{
    runWithNumbers(db, [&] {
        // Taken again inside the transaction: what was checked above is what gets sold.
        if (const std::optional<StockRefusal> refusal
            = Articles::takeUnits(db, sale.articleId, sale.quantity, sale.fecha)) {
            // Either refusal throws, which abandons every write in the block.
            if (refusal->reason == StockRefusal::Reason::Missing)
                throw DbError(QStringLiteral("El artículo con ID %1 no existe en el inventario.").arg(sale.articleId));
            throw DbError(QStringLiteral("No hay suficiente stock para el artículo con ID %1.").arg(sale.articleId));
        }
        // The sale's IDREG also goes into the aux row for the invoice.
        const int idreg = takeId(db, KeyColumn::VentasDirectasIdReg);
        Query(db, kInsertSale)
            .bind(QStringLiteral("idreg"), idreg)
            .bind(QStringLiteral("ref"), sale.articleId)
            .bind(QStringLiteral("des"), sale.descripcion)
            .bind(QStringLiteral("cantidad"), sale.quantity)
            .bind(QStringLiteral("venta"), sale.price)
            .bind(QStringLiteral("total"), sale.total)
            .bind(QStringLiteral("cap"), sale.unitCost)
            .bind(QStringLiteral("capital"), sale.profit)
            .bind(QStringLiteral("fecha"), sale.fecha)
            .bind(QStringLiteral("mes"), sale.fecha.month())
            .bind(QStringLiteral("ano"), sale.fecha.year())
            .bind(QStringLiteral("cedula"), sale.cedula)
            .exec();
        AuxValues aux;
        aux.reg = idreg;
        writeAux(db, aux);
        Ledger::postCounterSale(db, sale.fecha, sale.articleId, sale.descripcion, sale.total, sale.unitCost);
    });
}

} // namespace

// Cantidad starts at "1" and Precio at "0", the same values clearArticle puts back.
SalesPage::SalesPage(const PageContext& context, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_panel(panel)
    , m_policy(context.policy)
    , m_articulos(context.db, *this, kArticulos, kArticulosColumns)
{
    declareField(kRegistro, kSinRegistro);
    declareField(kArticulo);
    declareField(kCantidad, QStringLiteral("1"));
    declareField(kPrecio, QStringLiteral("0"));
    declareField(kTotal, QStringLiteral("0"));
    declareField(kCosto);
    declareField(kBuscarId);
    declareField(kBuscarDetalle);
    declareField(kCodigoBarra);
    declareField(kFechaDia);
    declareField(kSiguiente);
    declareField(kIdReg);
    declareField(kDetalleCompra);
    declareField(kValorCapital);
    declareField(kValorAdicion, QStringLiteral("0"));
    declareField(kValorALaVenta, QStringLiteral("0"));
    declareField(kEditarColumna);
    declareField(kEditarValor);
    declareList(kArticulos);
    declareList(kSubcategorias);
    declareList(kCategorias);
    declarePicture(kFoto);

    addOperation(kVender, [this](Interaction& ui) { VenderArticulo(ui); });
    addOperation(kFactura, [this](Interaction& ui) { ImprimirFactura(ui); });
    addOperation(kInventario, [this](Interaction& ui) { ImprimirInventario(ui); });
    addOperation(kRevertir, [this](Interaction& ui) { RevertirUltimaVenta(ui); });
    addOperation(kSumar, [this](Interaction& ui) { SumarColumnaDirectamente(ui); });
    addOperation(kVentasDelDia, [this](Interaction& ui) { ImprimirVentasDelDia(ui); });
    addOperation(kActualizar, [this](Interaction& ui) { AdicionarCostoArticulo(ui); });
    addOperation(kBuscarPorId, [this](Interaction& ui) { BuscarArticuloPorId(ui); });
    addOperation(kTeclaDetalle, [this](Interaction& ui) { BuscarArticuloPorDetalle(ui); });
    // On a pause, the scanned code stays in the field.
    addOperation(kBarraPausa, [this](Interaction& ui) {
        const QString code = field(kCodigoBarra).trimmed();
        if (!code.isEmpty())
            ProcesarCodigoBarras(code, ui);
    });
    // On Enter, the field is cleared before the lookup, so the next scan starts from an empty
    // field.
    addOperation(kBarraEnter, [this](Interaction& ui) {
        const QString code = field(kCodigoBarra).trimmed();
        setField(kCodigoBarra, QString());
        if (!code.isEmpty())
            ProcesarCodigoBarras(code, ui);
    });
    addOperation(kSeleccionar, [this](Interaction& ui) { selectArticle(ui); });
    addOperation(kSalirCantidad, [this](Interaction& ui) {
        computeTotal();
        ui.focus(kTotal);
    });
    addOperation(kSalirPrecio, [this](Interaction&) { computeTotal(); });
    addOperation(kEditar, [this](Interaction& ui) { editCell(ui); });
    addOperation(kSalirSubcategoria, [this](Interaction& ui) { ActualizarCategoriaPorSubcategoria(ui); });

    // Moving through the grid updates the detail fields and the photo.
    connect(this, &Page::selectionChanged, this, [this](const QString& name, int) {
        if (name == kArticulos)
            showCurrentRow();
    });
}

void SalesPage::activate()
{
    refreshList();
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refreshNextNumbers();
}

void SalesPage::firstDisplay(Interaction&)
{
    setList(kSubcategorias, allSubcategoryNames(m_db));
    setList(kCategorias, allCategoryNames(m_db));
}

void SalesPage::refreshNextNumbers() { setField(kSiguiente, QString::number(ObtenerUltimoConsecutivo22(m_db))); }

// After the query runs again, the same article is selected if it is still there; otherwise the
// first row, or none when the grid is empty.
void SalesPage::refreshList()
{
    const int keep = currentId();
    // An open grid re-runs its last query, keeping any search; only a closed grid is opened with
    // the on-sale filter.
    if (m_articulos.isOpen()) {
        m_articulos.refresh(m_clock.today());
    } else {
        InventoryQuery onSale;
        onSale.where = kOnSale;
        m_articulos.run(onSale, m_clock.today());
    }
    const RowSet rows = list(kArticulos);
    const int row = rowWithId(rows, keep);
    // Resetting m_shownPhotoId makes showCurrentRow load the photo again even when the selected ID
    // has not changed.
    m_shownPhotoId = -1;
    selectRow(kArticulos, row >= 0 ? row : (rows.isEmpty() ? -1 : 0));
    showCurrentRow();
}

void SalesPage::loadMore() { m_articulos.loadMore(m_clock.today()); }

// Returns -1 when no row is selected.
int SalesPage::currentId() const
{
    const int row = selectedRow(kArticulos);
    return row < 0 ? -1 : list(kArticulos).value(row, QStringLiteral("ID")).toInt();
}

void SalesPage::showCurrentRow()
{
    const int row = selectedRow(kArticulos);
    const RowSet rows = list(kArticulos);
    if (row >= 0) {
        // A null IDREG shows as an empty field rather than "0".
        const QVariant idreg = rows.value(row, QStringLiteral("IDREG"));
        setField(kIdReg, idreg.isNull() ? QString() : QString::number(idreg.toInt()));
        setField(kDetalleCompra, toText(rows.value(row, QStringLiteral("DETALLE"))));
        setField(kValorCapital, groupThousands(toInt32(rows.value(row, QStringLiteral("MES1")))));
    } else {
        setField(kIdReg, QString());
        setField(kDetalleCompra, QString());
        setField(kValorCapital, QString());
    }
    const int id = currentId();
    // The photo is read only when the selected ID differs from the last one shown; with no row
    // selected it is read once, for ID -1.
    if (id == m_shownPhotoId)
        return;
    m_shownPhotoId = id;
    setPicture(kFoto, articlePhoto(m_db, id));
}

// Reads the row back after an edit, so that the grid shows what the database holds (VALOR follows the edit).
void SalesPage::patchRow(int id)
{
    Query query(m_db, kRowAgain);
    query.bind(QStringLiteral("id"), id).exec();
    const RowSet fresh = readRowSet(query);
    RowSet rows = list(kArticulos);
    const int row = rowWithId(rows, id);
    if (row < 0 || fresh.isEmpty())
        return;
    for (int column = 0; column < fresh.columns.size(); ++column) {
        const int index = rows.columnIndex(fresh.columns.at(column));
        if (index >= 0)
            rows.rows[row][index] = fresh.rows.first().at(column);
    }
    setList(kArticulos, std::move(rows));
    showCurrentRow();
}

void SalesPage::inventoryChanged() { Q_EMIT inventoryWritten(); }

void SalesPage::inventoryWrittenBy(const QObject* writer)
{
    if (writer != this && m_articulos.isOpen())
        refreshList();
}

// A listed column the operator may not edit because of privilege answers false, just as an
// unlisted one does.
bool SalesPage::isEditable(const QString& column) const
{
    const EditableColumn* editable = editableColumn(column);
    return editable && (!editable->adminOnly || m_policy.allows(Privilege::EditarInventario));
}

void SalesPage::clearArticle()
{
    setField(kRegistro, kSinRegistro);
    setField(kArticulo, QString());
    setField(kCosto, QString());
    setField(kCantidad, QStringLiteral("1"));
    setField(kPrecio, QStringLiteral("0"));
    setField(kTotal, QStringLiteral("0"));
}

void SalesPage::BuscarArticuloPorId(Interaction& ui)
{
    // Blank text is refused with a message; text that is not a number searches for ID 0.
    const QString text = field(kBuscarId).trimmed();
    if (text.isEmpty()) {
        ui.message(QStringLiteral("Debe ingresar un IDREG"));
        return;
    }
    InventoryQuery query;
    query.where = kById;
    query.binds.insert(QStringLiteral("ID"), integerOrNothing(text).value_or(0));
    query.order = InventoryQuery::Order::ById;
    m_articulos.run(query, m_clock.today());
    selectRow(kArticulos, list(kArticulos).isEmpty() ? -1 : 0);
    showCurrentRow();
    if (list(kArticulos).isEmpty())
        ui.message(QStringLiteral("No se encontró el registro"));
}

// An empty field lists every row, sorted by ID. Otherwise, rows whose DETALLE starts with the text
// are listed, newest first.
void SalesPage::BuscarArticuloPorDetalle(Interaction&)
{
    // The key being pressed is not in the field yet: the search runs with what was there before it.
    const QString text = field(kBuscarDetalle);
    InventoryQuery query;
    if (text.isEmpty()) {
        // Every row, sold-out ones of today included.
        query.order = InventoryQuery::Order::ById;
    } else {
        query.where = kByDetalle;
        query.binds.insert(QStringLiteral("p"), text);
        query.order = InventoryQuery::Order::NewestFirst;
    }
    m_articulos.run(query, m_clock.today());
    m_shownPhotoId = -1;
    selectRow(kArticulos, list(kArticulos).isEmpty() ? -1 : 0);
    showCurrentRow();
}

// The barcode query puts the in-stock article first, so a sold-out one is reached only when no row
// with that code has units. Such an article is then refused and the fields are left as they were.
void SalesPage::ProcesarCodigoBarras(const QString& barcode, Interaction& ui)
{
    struct Found
    {
        int id;
        QString detalle;
        qint32 venta;
        qint32 mes1;
        qint32 cantidad;
    };
    std::optional<Found> found;
    {
        Query query(m_db, kByBarcode);
        query.bind(QStringLiteral("CodigoBarras"), barcode).exec();
        if (query.next())
            found = Found { query.value(0).toInt(), toText(query.value(1)), toInt32(query.value(2)),
                toInt32(query.value(4)), toInt32(query.value(5)) };
    }
    // An unknown code clears both the barcode field and the article fields.
    if (!found) {
        ui.message(QStringLiteral("Artículo no encontrado para el código de barras: ") + barcode);
        setField(kCodigoBarra, QString());
        clearArticle();
        return;
    }
    if (found->cantidad < 1) {
        ui.error(QStringLiteral("El artículo no tiene suficiente stock disponible."));
        return;
    }
    // The price and total are shown with thousands grouping; the cost is shown as plain digits,
    // which checkStock later reads with readAmount.
    setField(kRegistro, QString::number(found->id));
    setField(kCantidad, QStringLiteral("1"));
    setField(kArticulo, found->detalle);
    setField(kPrecio, groupThousands(found->venta));
    setField(kTotal, groupThousands(found->venta));
    setField(kCosto, QString::number(found->mes1));
}

void SalesPage::selectArticle(Interaction&)
{
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    const RowSet rows = list(kArticulos);
    const qint32 venta = toInt32(rows.value(row, QStringLiteral("VENTA")));
    setField(kRegistro, QString::number(rows.value(row, QStringLiteral("ID")).toInt()));
    setField(kCantidad, QStringLiteral("1"));
    setField(kArticulo, toText(rows.value(row, QStringLiteral("DETALLE"))));
    setField(kPrecio, groupThousands(venta));
    setField(kTotal, groupThousands(venta));
    setField(kCosto, QString::number(toInt32(rows.value(row, QStringLiteral("MES1")))));
}

// Worked example: a quantity of "3" and a price of "12.500" give a total of 37500, shown grouped.
// Either field that is not a number gives "0".
void SalesPage::computeTotal()
{
    QString price = field(kPrecio);
    price.remove(QLatin1Char('.'));
    const std::optional<qint32> quantity = integerOrNothing(field(kCantidad));
    const std::optional<qint32> unitPrice = integerOrNothing(price);
    setField(kTotal, quantity && unitPrice ? groupThousands(checkedMul(*quantity, *unitPrice)) : QStringLiteral("0"));
}

// The steps run in this order: client cédula, confirmation, field checks, stock check, write,
// refresh. The sale date is the session's date, not the clock's.
void SalesPage::VenderArticulo(Interaction& ui)
{
    const QString cedula = m_panel.field(ClientPanel::kIdentificacion).trimmed();
    if (cedula.isEmpty())
        return show(ui, { QStringLiteral("Este campo no puede estar vacío cliente."), ClientPanel::kIdentificacion });
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?")))
        return;
    std::optional<CounterSale> sale = counterSaleFromFields(*this, m_db, ui, cedula, m_session.date);
    if (!sale)
        return;
    if (const std::optional<Refusal> refusal = checkStock(m_db, *sale, field(kCosto)))
        return show(ui, *refusal);
    writeCounterSale(m_db, *sale);
    showSaleDone(ui);
}

// After a sale the amount fields are left blank rather than set back to their starting values.
void SalesPage::showSaleDone(Interaction& ui)
{
    refreshNextNumbers();
    refreshList();
    inventoryChanged();
    ui.message(QStringLiteral("Venta Realizada"));
    setField(kTotal, QString());
    setField(kPrecio, QString());
    setField(kCantidad, QString());
    setField(kArticulo, QString());
    setField(kRegistro, kSinRegistro);
}

// Only the newest VENTASDIRECTAS row can be reverted; repeating the operation reverts the next
// newest.
void SalesPage::RevertirUltimaVenta(Interaction& ui)
{
    std::optional<Sale> sale;
    {
        Query last(m_db, kLastSale);
        last.exec();
        if (last.next())
            sale = Sale { last.value(0).toInt(), toInt32(last.value(1)), toText(last.value(2)), toInt32(last.value(3)),
                last.value(4), last.value(5), last.value(6), last.value(7), last.value(8), toText(last.value(9)),
                toInt32(last.value(10)) };
    }
    if (!sale) {
        ui.message(QStringLiteral("No hay registros en VENTASDIRECTAS."));
        return;
    }
    bool found = false;
    // Restoring the stock and deleting the sale row are done in the same block.
    runWithNumbers(m_db, [&] {
        found = Articles::exists(m_db, sale->articulo);
        if (found) {
            // A row kept after selling out gets its units back but stays out of the list.
            Articles::addUnits(m_db, sale->articulo, sale->cantidad);
        } else {
            // Deleted when it sold out: it comes back under a new number, with the old one as IDREG.
            ArticleRow article;
            article.id = takeId(m_db, KeyColumn::ComdirectaId);
            article.cedulapro = sale->cedula;
            article.detalle = sale->des;
            article.tipo = QStringLiteral("VENTA");
            article.fecha = sale->fecha;
            article.valor = sale->precio;
            article.venta = sale->venta;
            article.mes = sale->mes;
            article.ano = sale->ano;
            article.mes1 = sale->cap;
            article.idreg = sale->articulo;
            article.cantidad = sale->cantidad;
            Articles::insert(m_db, article);
        }
        Query(m_db, kDeleteSale).bind(QStringLiteral("IDREG"), sale->idreg).exec();
    });
    if (found)
        ui.message(QStringLiteral("paso actualizar cantidad"));
    ui.message(QStringLiteral("Reversión de venta realizada correctamente."));
    refreshNextNumbers();
    refreshList();
    inventoryChanged();
}

// The selected grid row must still carry in the database the IDREG shown in the form; otherwise
// the message is "No existe" and nothing is written.
void SalesPage::AdicionarCostoArticulo(Interaction& ui)
{
    const int id = currentId();
    const std::optional<qint32> shownIdreg = integerOrNothing(field(kIdReg));
    std::optional<QString> detalle;
    if (id >= 0 && shownIdreg) {
        Query query(m_db, kArticleForAddition);
        query.bind(QStringLiteral("id"), id).exec();
        if (query.next() && toInt32(query.value(0)) == *shownIdreg)
            detalle = toText(query.value(1));
    }
    if (!detalle) {
        ui.message(QStringLiteral("No existe"));
        return;
    }
    // An empty or zero addition is refused before its number is read.
    if (blankOrZero(field(kValorAdicion))) {
        ui.message(QStringLiteral("Debe digitar el valor de la Adicion "));
        ui.focus(kValorAdicion);
        return;
    }
    FieldCheck check(m_db, ui);
    const std::optional<qint32> additionOrNothing = check.amount(field(kValorAdicion), kValorAdicion);
    if (!additionOrNothing)
        return;
    const std::optional<qint32> capital = check.amount(field(kValorCapital), kValorCapital, {}, 0);
    if (!capital)
        return;
    const qint32 addition = *additionOrNothing;
    // Worked example: a capital of 80.000 plus an addition of 5.000 gives 85000 for both MES1 and
    // VALOR.
    const qint32 newCost = checkedAdd(addition, *capital);
    const QString saleText = field(kValorALaVenta);
    // The sale price changes only when Valor a la venta is neither blank nor zero.
    const bool newSale = !blankOrZero(saleText);
    const std::optional<qint32> salePrice = newSale ? check.amount(saleText, kValorALaVenta) : std::optional<qint32>(0);
    if (!salePrice)
        return;
    const QDate fecha = m_session.date;
    {
        // Every write below is committed together at tx.commit().
        Transaction tx(m_db);
        Query(m_db, kAddCost)
            .bind(QStringLiteral("mes1"), newCost)
            .bind(QStringLiteral("valor"), newCost)
            .bind(QStringLiteral("adicion"), addition)
            .bind(QStringLiteral("fechaa"), fecha)
            .bind(QStringLiteral("id"), id)
            .exec();
        if (newSale)
            Query(m_db, kNewSalePrice).bind(QStringLiteral("venta"), *salePrice).bind(QStringLiteral("id"), id).exec();
        Query(m_db, kCantidadPorDefecto).bind(QStringLiteral("id"), id).exec();
        Articles::revalue(m_db, id);
        Ledger::postCostAddition(m_db, fecha, *shownIdreg, *detalle, addition);
        // Numbered like its ledger rows, so that what takes those back takes this back too.
        CashPayouts::record(m_db, fecha, CashPayouts::Origin::CostAddition, *shownIdreg, addition);
        tx.commit();
    }
    refreshList();
    inventoryChanged();
    ui.message(QStringLiteral("Actualizacion Realizada"));
    setField(kValorAdicion, QStringLiteral("0"));
    setField(kValorALaVenta, QStringLiteral("0"));
}

// The column is looked up in kEditable, and privilege is required for admin-only columns before
// any row or value is read. With no row selected, nothing happens.
void SalesPage::editCell(Interaction& ui)
{
    const EditableColumn* column = editableColumn(field(kEditarColumna).trimmed());
    if (!column) {
        ui.message(QStringLiteral("La columna %1 no se puede editar.").arg(field(kEditarColumna)));
        return;
    }
    if (column->adminOnly)
        m_policy.require(Privilege::EditarInventario);
    const int id = currentId();
    if (id < 0)
        return;
    const QString name = QString::fromLatin1(column->name);
    FieldCheck check(m_db, ui);
    const std::optional<QVariant> value
        = Articles::cellValue(check, name, column->number, field(kEditarValor).trimmed(), kEditarValor);
    if (!value)
        return;
    {
        Transaction tx(m_db);
        Articles::setCell(m_db, name, id, *value);
        tx.commit();
    }
    patchRow(id);
    inventoryChanged();
}

// The subcategory is taken from the grid row as the grid holds it. If no category matches it,
// TIPO2 is left unchanged.
void SalesPage::ActualizarCategoriaPorSubcategoria(Interaction& ui)
{
    ui.message(QStringLiteral("Salí de SUBCATEGORIA"));
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    const int id = currentId();
    const QString subcategoria = toText(list(kArticulos).value(row, QStringLiteral("SUBCATEGORIA")));
    std::optional<QString> categoria;
    {
        Query query(m_db, kCategoryOfSubcategory);
        query.bind(QStringLiteral("SUB"), subcategoria).exec();
        if (query.next())
            categoria = toText(query.value(0));
    }
    if (!categoria)
        return;
    {
        Transaction tx(m_db);
        Query(m_db, kSetCategory).bind(QStringLiteral("TIPO2"), *categoria).bind(QStringLiteral("id"), id).exec();
        tx.commit();
    }
    patchRow(id);
    inventoryChanged();
}

void SalesPage::SumarColumnaDirectamente(Interaction& ui)
{
    if (!m_articulos.isOpen()) {
        ui.message(QStringLiteral("Error: El DataSet no está activo."));
        return;
    }
    ui.message(QStringLiteral("La suma Total de Compras Directas ")
        + formatMoneyTotal(m_articulos.sum(QStringLiteral("VALOR"))));
}

// The date typed in Consulta Compras del Dia is passed to the day's sales report through the aux
// row.
void SalesPage::ImprimirVentasDelDia(Interaction& ui)
{
    AuxValues aux;
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(ventasDelDia(m_db, m_settings, m_clock.now()));
}

void SalesPage::ImprimirFactura(Interaction& ui) { ui.preview(facturaVenta(m_db, m_settings, m_clock.now())); }

// A DbError is shown rather than passed on, so ImprimirInventario still refreshes the grid and
// shows the report.
void SalesPage::RecalcularValores(Interaction& ui)
{
    try {
        Transaction tx(m_db);
        Articles::revalueAll(m_db);
        tx.commit();
    } catch (const DbError& e) {
        ui.error(QStringLiteral("Error al actualizar: ") + e.text());
    }
}

void SalesPage::ImprimirInventario(Interaction& ui)
{
    RecalcularValores(ui);
    refreshList();
    ui.preview(inventarioExistencia(m_db, m_settings, m_clock.now()));
}
