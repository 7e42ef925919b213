/*
 * Runs the direct-purchase page: it records bought articles from a supplier, restocks existing
 * ones, lists the inventory, and prints inventory and daily-purchase reports. A save either writes
 * a new article together with its ledger posting and cash payout, or adds units to the article
 * picked in the grid; which one depends on whether the purchase-number field still holds its own
 * label. The session remembers the last purchase saved so it can be taken back. Pick lists
 * (supplier, kind, category, subcategory) copy their selection into text fields, and the grid
 * reloads when another page writes the inventory.
 */
#include "inventory/PurchasesPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Pictures.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "cash/CashPayouts.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/Articles.h"
#include "inventory/CataloguePage.h"
#include "inventory/PickLists.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/InventoryDocuments.h"

namespace {

// Suppliers live in the CLIENTES table and are listed by name, with the ID used as the article's
// supplier reference.
const QString kSuppliers = QStringLiteral("SELECT ID, NOMBRES FROM CLIENTES ORDER BY NOMBRES");
const QString kInsertSupplier = QStringLiteral("INSERT INTO clientes (id,nombres) VALUES (:id,:NombreCategoria)");
const QString kSupplierExists = QStringLiteral("SELECT COUNT(*) AS CANTIDAD FROM CLIENTES WHERE NOMBRES = :NOMBRE");
const QString kCategoriesOfKind = QStringLiteral("SELECT CATEGORIA,id FROM CATEGORIA WHERE des = :ID1");
const QString kSubcategories = QStringLiteral("SELECT ID, SUBCATEGORIA FROM CATEGORIA1 WHERE IDCATEGORIA = :ID");

// The fixed kinds offered in the kind list; a category's des column is matched against one of
// these to list that kind's categories.
const QString kKinds[] = { QStringLiteral("ORO"), QStringLiteral("ELECTRODOMESTICO"), QStringLiteral("VEHICULO") };

// The purchase list's columns an operator may type into, and the statement that writes each; the column's name
// never comes from what was typed.
// The columns of the purchases grid that are edited in place.
struct EditableColumn
{
    const char* name;
    bool amount;
};
const EditableColumn kEditable[] = {
    { "TIPO", false },
    { "VALOR", true },
    { "VENTA", true },
    { "TIPO2", false },
};

// Matches without regard to case and returns a pointer into the static table, so the caller uses
// the table's spelling of the name; an unknown column gives null.
const EditableColumn* editableColumn(const QString& name)
{
    for (const EditableColumn& column : kEditable)
        if (name.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// The cell is trimmed but value is not, so value must already be trimmed to match. Returns the
// first matching row, or -1 when there is none.
int rowWhere(const RowSet& rows, const QString& column, const QString& value)
{
    for (int row = 0; row < rows.size(); ++row)
        if (toText(rows.value(row, column)).trimmed() == value)
            return row;
    return -1;
}

// The supplier chosen and still there, and the three amounts filled in.
std::optional<Refusal> checkPurchase(const PurchasesPage& page, Database& db)
{
    // The checks run in this order, and the first failure is returned with the field to focus:
    // supplier picked, supplier still present by name, then purchase value, sale value and
    // quantity not blank or zero.
    const int supplierRow = page.selectedRow(PurchasesPage::kProveedores);
    if (supplierRow < 0)
        return Refusal { QStringLiteral("Debe seleccionar un proveedor."), PurchasesPage::kProveedor };
    const QString supplierName
        = toText(page.list(PurchasesPage::kProveedores).value(supplierRow, QStringLiteral("NOMBRES")));
    // The supplier is looked up again by name, because the list may be stale if another terminal
    // removed it after the list was loaded.
    Query count(db, kSupplierExists);
    count.bind(QStringLiteral("NOMBRE"), supplierName).exec();
    if (!count.next() || count.value(0).toInt() == 0)
        return Refusal { QStringLiteral("El proveedor seleccionado no existe en la base de datos."),
            PurchasesPage::kProveedor };
    if (blankOrZero(page.field(PurchasesPage::kValorCompra)))
        return Refusal { QStringLiteral("Debe digitar El Valor de La compra"), PurchasesPage::kValorCompra };
    if (blankOrZero(page.field(PurchasesPage::kValorVenta)))
        return Refusal { QStringLiteral("Error Valor Venta en cero "), PurchasesPage::kValorVenta };
    if (blankOrZero(page.field(PurchasesPage::kCantidad)))
        return Refusal { QStringLiteral("Error Cantidad en cero "), PurchasesPage::kCantidad };
    return std::nullopt;
}

// A purchase's figures as the fields give them.
struct Purchase
{
    // supplierId is the ID of the selected supplier row; total is quantity times unit cost, not
    // the typed purchase value.
    int supplierId = 0;
    qint32 venta = 0;
    qint32 unitCost = 0;
    qint32 quantity = 0;
    qint32 total = 0;
};

std::optional<Purchase> purchaseFromFields(const PurchasesPage& page, FieldCheck& check)
{
    // The purchase value field is only checked: the stored total is what the units cost.
    if (!check.amount(page.field(PurchasesPage::kValorCompra), PurchasesPage::kValorCompra))
        return std::nullopt;
    // Each check reports its own error through FieldCheck, so an empty optional means the message
    // was already shown and the caller just stops.
    const std::optional<qint32> venta
        = check.amount(page.field(PurchasesPage::kValorVenta), PurchasesPage::kValorVenta);
    if (!venta)
        return std::nullopt;
    const std::optional<qint32> unitCost
        = check.amount(page.field(PurchasesPage::kValorUnitario), PurchasesPage::kValorUnitario, {}, 0);
    if (!unitCost)
        return std::nullopt;
    const std::optional<qint32> quantity
        = check.integer(page.field(PurchasesPage::kCantidad), PurchasesPage::kCantidad, {}, 1);
    if (!quantity)
        return std::nullopt;
    // checkPurchase has already made sure a supplier row is selected, so this row index is not -1
    // here.
    const int supplierRow = page.selectedRow(PurchasesPage::kProveedores);
    const int supplierId = page.list(PurchasesPage::kProveedores).value(supplierRow, QStringLiteral("ID")).toInt();
    // The total is the quantity times the unit cost, for example 3 units at 12000 give 36000;
    // checkedMul is used for the product instead of a plain multiplication.
    return Purchase { supplierId, *venta, *unitCost, *quantity, checkedMul(*quantity, *unitCost) };
}

// More units of an article already on sale, at the new cost and price. No new row, no posting. False when the
// article is gone.
bool restock(Database& db, int articleId, const Purchase& purchase, const QDate& today)
{
    // The stock change and the cash payout are committed together; an early false return leaves tx
    // uncommitted.
    Transaction tx(db);
    if (!Articles::restock(db, articleId, purchase.quantity, purchase.unitCost, purchase.venta, today))
        return false;
    CashPayouts::record(db, today, CashPayouts::Origin::Restock, articleId, purchase.total);
    tx.commit();
    return true;
}

// Takes a purchase back inside the caller's transaction: the article, its ledger rows (the cost additions' too)
// and what the drawer paid for them. A row already gone from the inventory takes nothing from the ledger or the
// box; false then.
bool removePurchase(Database& db, int id)
{
    // Existence is checked first so that a missing article removes no ledger or cash rows.
    if (!Articles::exists(db, id))
        return false;
    Ledger::reversePurchase(db, id);
    CashPayouts::remove(db, CashPayouts::Origin::Purchase, id);
    CashPayouts::remove(db, CashPayouts::Origin::CostAddition, id);
    Articles::remove(db, id);
    return true;
}

bool checkArticleTexts(const PurchasesPage& page, FieldCheck& check)
{
    const QString descripcion = page.field(PurchasesPage::kDescripcion);
    return check.texts(QStringLiteral("COMDIRECTA"),
               { { QStringLiteral("DETALLE"), descripcion, PurchasesPage::kDescripcion, PurchasesPage::kDescripcion },
                   { QStringLiteral("TIPO"), page.field(PurchasesPage::kTipo), PurchasesPage::kTipo,
                       PurchasesPage::kTipo },
                   { QStringLiteral("TIPO2"), page.field(PurchasesPage::kCategoria), PurchasesPage::kCategoria,
                       PurchasesPage::kCategoria },
                   { QStringLiteral("SUBCATEGORIA"), page.field(PurchasesPage::kSubcategoria),
                       PurchasesPage::kSubcategoria, PurchasesPage::kSubcategoria },
                   { QStringLiteral("BARRA"), page.field(PurchasesPage::kCodigoBarra), PurchasesPage::kCodigoBarra,
                       PurchasesPage::kCodigoBarra } })
        && check.text(QStringLiteral("BALANCE"), QStringLiteral("REF"), descripcion, PurchasesPage::kDescripcion);
}

// The new article's row; its number is taken when it is written.
ArticleRow purchasedArticle(const PurchasesPage& page, const Purchase& purchase, const QDate& fecha)
{
    // An empty photo is stored as a null byte-array value instead of an empty blob.
    const QByteArray photo = page.picture(PurchasesPage::kFoto);
    ArticleRow article;
    // The supplier is recorded by its ID written as text. mes1 keeps the unit cost and valor keeps
    // the total, so a 3 × 12000 purchase stores 12000 and 36000.
    article.cedulapro = QString::number(purchase.supplierId);
    article.detalle = page.field(PurchasesPage::kDescripcion);
    article.cantidad = purchase.quantity;
    article.tipo = page.field(PurchasesPage::kTipo);
    article.tipo2 = page.field(PurchasesPage::kCategoria);
    article.subcategoria = page.field(PurchasesPage::kSubcategoria);
    article.fecha = fecha;
    article.mes1 = purchase.unitCost;
    article.valor = purchase.total;
    article.venta = purchase.venta;
    // Year and month are split out of the purchase date into their own columns.
    article.ano = fecha.year();
    article.mes = fecha.month();
    article.activo = QStringLiteral("1");
    article.barra = page.field(PurchasesPage::kCodigoBarra);
    article.foto = photo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(photo);
    return article;
}

// The purchase takes the next free article number when it is saved: the one shown, unless another terminal has
// saved one since. A number that an older row still refers to is never taken.
int writePurchase(Database& db, const Purchase& purchase, ArticleRow article)
{
    int numero = 0;
    // The number, the article row, its ledger posting and its cash payout are all written inside
    // one runWithNumbers call, so all of them share the number taken here.
    runWithNumbers(db, [&] {
        numero = takeId(db, KeyColumn::ComdirectaId);
        // The article's id and idreg both get the new number.
        article.id = numero;
        article.idreg = numero;
        Articles::insert(db, article);
        Ledger::postPurchase(db, article.fecha->toDate(), numero, article.detalle->toString(), purchase.total);
        CashPayouts::record(db, article.fecha->toDate(), CashPayouts::Origin::Purchase, numero, purchase.total);
    });
    return numero;
}

} // namespace

// The page's own window is "Tfmenu". m_compras drives the purchases grid through this page's
// kCompras list.
PurchasesPage::PurchasesPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_policy(context.policy)
    , m_compras(context.db, *this, kCompras, kComprasColumns)
{
    declareField(kSiguiente);
    // The purchase-number field starts with its own label as its text; that text means no existing
    // article is picked, and the code compares against it before a save and sets it back when the
    // form is cleared.
    declareField(kIdCompra, kIdCompra);
    declareField(kProveedor);
    declareField(kDescripcion);
    declareField(kTipo);
    declareField(kCategoria);
    declareField(kSubcategoria);
    // Quantity starts at 1 and both values start at 0, which is the same state showPurchaseSaved
    // and clearPurchaseForm return the fields to.
    declareField(kCantidad, QStringLiteral("1"));
    declareField(kValorUnitario);
    declareField(kValorCompra, QStringLiteral("0"));
    declareField(kValorVenta, QStringLiteral("0"));
    declareField(kCodigoBarra);
    declareField(kIdCategoria);
    declareField(kFechaDia);
    declareField(kEditarColumna);
    declareField(kEditarValor);
    declareList(kProveedores);
    declareList(kTipos);
    declareList(kCategorias);
    declareList(kSubcategorias);
    declareList(kCategoriasLista);
    declareList(kCompras);
    declarePicture(kFoto);
    declarePicture(kFotoLista);

    // The kind list is built in memory from kKinds, in a single DES column, so it needs no query.
    RowSet kinds;
    kinds.columns << QStringLiteral("DES");
    for (const QString& kind : kKinds)
        kinds.rows << QVariantList { kind };
    setList(kTipos, kinds);

    addOperation(kGuardar, [this](Interaction& ui) { GuardarCompraDirecta(ui); });
    addOperation(kCrearProveedor, [this](Interaction& ui) { CrearProveedor(ui); });
    addOperation(kReporteInventario, [this](Interaction& ui) { ImprimirInventario(ui); });
    addOperation(kEliminar, [this](Interaction& ui) { EliminarUltimaCompra(ui); });
    addOperation(kComprasDelDia, [this](Interaction& ui) { ImprimirComprasDelDia(ui); });
    addOperation(kCargarFoto, [this](Interaction& ui) { loadPhoto(ui); });
    addOperation(kElegirTipo, [this](Interaction& ui) { ListarCategoriasPorTipo(ui); });
    addOperation(kElegirCategoria, [this](Interaction& ui) { ListarSubcategorias(ui); });
    addOperation(kSalirValorUnitario, [this](Interaction& ui) { leaveUnitPrice(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { selectArticle(ui); });
    addOperation(kEditar, [this](Interaction& ui) { editCell(ui); });
    addOperation(kNavegadorEliminar, [this](Interaction& ui) { deleteFromGrid(ui); });
    addOperation(kNavegadorRefrescar, [this](Interaction&) { refreshList(); });

    // Whenever a pick list's selection changes, the chosen row is copied into its text field; a
    // row of -1 clears the field. A change in the purchases grid shows that row's photo instead.
    connect(this, &Page::selectionChanged, this, [this](const QString& name, int row) {
        auto text = [&](const QString& column) -> QString {
            return row >= 0 ? toText(list(name).value(row, column)) : QString();
        };
        if (name == kProveedores)
            setField(kProveedor, text(QStringLiteral("NOMBRES")));
        else if (name == kTipos)
            setField(kTipo, text(QStringLiteral("DES")));
        else if (name == kCategorias)
            setField(kCategoria, text(QStringLiteral("CATEGORIA")));
        else if (name == kSubcategorias)
            setField(kSubcategoria, text(QStringLiteral("SUBCATEGORIA")));
        else if (name == kCompras)
            showCurrentRow();
    });
    // A change of the quantity only regroups the purchase value.
    connect(this, &Page::fieldChanged, this, [this](const QString& label, const QString&) {
        // Only the purchase value is reformatted here; it is not recomputed from quantity and unit
        // cost, which happens when the unit-price field is left.
        if (label == kCantidad)
            setField(kValorCompra, formatAmountEntry(field(kValorCompra)));
    });
}

void PurchasesPage::activate()
{
    // The list is reloaded first, then the day box is set to today and the next purchase number is
    // read again, since other terminals may have saved in the meantime.
    refreshList();
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refreshNextNumbers();
}

void PurchasesPage::firstDisplay(Interaction&)
{
    fillSuppliers();
    // A category handed over by the catalogue stays in the box.
    if (field(kIdCategoria).isEmpty())
        fillAllCategories();
    // The second category list always holds every category name, whatever is chosen in the first
    // one.
    setList(kCategoriasLista, allCategoryNames(m_db));
}

void PurchasesPage::refreshNextNumbers() { setField(kSiguiente, QString::number(ObtenerUltimoConsecutivo2(m_db))); }

void PurchasesPage::fillSuppliers()
{
    Query query(m_db, kSuppliers);
    query.exec();
    setList(kProveedores, readRowSet(query));
    // A reload clears the selection and the supplier text, so no stale pick survives it.
    selectRow(kProveedores, -1);
    setField(kProveedor, QString());
}

void PurchasesPage::fillAllCategories()
{
    // Names only: a category picked from this first list has no number to look its subcategories up by.
    setList(kCategorias, allCategoryNames(m_db));
    selectRow(kCategorias, -1);
}

void PurchasesPage::refreshList()
{
    // The current article's ID is kept so that the same article stays selected after the reload,
    // even if its row position changes.
    const int keep = currentId();
    // If the grid was opened before, its current query is run again; otherwise the first load
    // lists articles ordered by detalle.
    if (m_compras.isOpen()) {
        m_compras.refresh(m_clock.today());
    } else {
        InventoryQuery query;
        query.order = InventoryQuery::Order::ByDetalle;
        m_compras.run(query, m_clock.today());
    }
    const RowSet rows = list(kCompras);
    const int row = rowWithId(rows, keep);
    // The photo is read again even when the same row stays current.
    m_shownPhotoId = -1;
    // If the kept article is gone, the first row is selected; an empty list selects nothing.
    selectRow(kCompras, row >= 0 ? row : (rows.isEmpty() ? -1 : 0));
    showCurrentRow();
}

void PurchasesPage::loadMore() { m_compras.loadMore(m_clock.today()); }

void PurchasesPage::loadAll() { m_compras.loadAll(m_clock.today()); }

int PurchasesPage::currentId() const
{
    const int row = selectedRow(kCompras);
    return row < 0 ? -1 : list(kCompras).value(row, QStringLiteral("ID")).toInt();
}

void PurchasesPage::showCurrentRow()
{
    const int id = currentId();
    // The photo is read only when the current article changes, so moving within the same row does
    // not query the database again; refreshList resets m_shownPhotoId to force a fresh read.
    if (id == m_shownPhotoId)
        return;
    m_shownPhotoId = id;
    setPicture(kFotoLista, articlePhoto(m_db, id));
}

void PurchasesPage::inventoryChanged() { Q_EMIT inventoryWritten(); }

// Writes made by this page are skipped because the page has already refreshed after them. A grid
// that was never opened is also skipped, and it loads fresh on its first activation.
void PurchasesPage::inventoryWrittenBy(const QObject* writer)
{
    if (writer != this && m_compras.isOpen())
        refreshList();
}

// Only the purchase-number marker is reset, so the next save creates a new article instead of
// restocking.
void PurchasesPage::clearForNewClient() { setField(kIdCompra, kIdCompra); }

void PurchasesPage::clearPurchaseForm()
{
    setField(kIdCompra, kIdCompra);
    selectRow(kTipos, -1);
    setField(kTipo, QString());
    fillAllCategories();
    setField(kCategoria, QString());
    setList(kSubcategorias, {});
    selectRow(kSubcategorias, -1);
    setField(kSubcategoria, QString());
    setField(kDescripcion, QString());
    setField(kCantidad, QStringLiteral("1"));
    setField(kValorUnitario, QString());
    setField(kValorCompra, QStringLiteral("0"));
    setField(kValorVenta, QStringLiteral("0"));
    setField(kCodigoBarra, QString());
    setField(kIdCategoria, QString());
    setPicture(kFoto, QByteArray());
}

// The form is cleared first so nothing from the previous purchase remains. Kind, category and
// subcategory lists are then chosen the way the operator would choose them, as far as the entry's
// kind and category id can be found.
void PurchasesPage::takeCatalogueEntry(const CatalogueEntry& entry)
{
    clearPurchaseForm();
    // The entry's kind and category chosen as the operator would: the category's subcategories are offered.
    const int kindRow = rowWhere(list(kTipos), QStringLiteral("DES"), entry.tipo);
    if (kindRow >= 0) {
        selectRow(kTipos, kindRow);
        Query query(m_db, kCategoriesOfKind);
        query.bind(QStringLiteral("ID1"), entry.tipo).exec();
        setList(kCategorias, readRowSet(query));
        const int categoryRow = rowWithId(list(kCategorias), entry.idCategoria);
        selectRow(kCategorias, categoryRow);
        if (categoryRow >= 0) {
            Query subcategories(m_db, kSubcategories);
            subcategories.bind(QStringLiteral("ID"), entry.idCategoria).exec();
            setList(kSubcategorias, readRowSet(subcategories));
            selectRow(kSubcategorias, -1);
        }
    }
    // The category text, description, price and category id are set even when the kind or category
    // was not found in the lists.
    setField(kCategoria, entry.categoria);
    setField(kDescripcion, entry.nombre);
    // The catalogue price goes into the purchase value, shown in grouped form.
    setField(kValorCompra, formatAmountEntry(QString::number(entry.precio)));
    // Setting the category id also makes firstDisplay keep this category list instead of replacing
    // it.
    setField(kIdCategoria, QString::number(entry.idCategoria));
    setPicture(kFoto, entry.foto);
    Q_EMIT showRequested();
}

bool PurchasesPage::isEditable(const QString& column) const { return editableColumn(column) != nullptr; }

void PurchasesPage::loadPhoto(Interaction& ui) { CargarImagenRedimensionada(*this, kFoto, ui); }

void PurchasesPage::ListarCategoriasPorTipo(Interaction&)
{
    const QString kind = field(kTipo);
    Query query(m_db, kCategoriesOfKind);
    query.bind(QStringLiteral("ID1"), kind).exec();
    setList(kCategorias, readRowSet(query));
    // Choosing a kind empties the category choice and everything below it, so no subcategory of
    // the old kind can stay selected.
    selectRow(kCategorias, -1);
    setField(kCategoria, QString());
    setList(kSubcategorias, {});
    selectRow(kSubcategorias, -1);
    setField(kSubcategoria, QString());
}

void PurchasesPage::ListarSubcategorias(Interaction&)
{
    const int row = selectedRow(kCategorias);
    // A null id, whether from no selected row or a row with no ID value, leaves the subcategory
    // list empty and skips the query.
    const QVariant id = row < 0 ? QVariant() : list(kCategorias).value(row, QStringLiteral("ID"));
    RowSet subcategories;
    if (!id.isNull()) {
        Query query(m_db, kSubcategories);
        query.bind(QStringLiteral("ID"), id.toInt()).exec();
        subcategories = readRowSet(query);
    }
    setList(kSubcategorias, subcategories);
    selectRow(kSubcategorias, -1);
    setField(kSubcategoria, QString());
}

void PurchasesPage::leaveUnitPrice(Interaction&)
{
    // Leaving the unit price sets the purchase value to unit cost times quantity; a quantity that
    // is not a number counts as 0. For example, 12000 and "3" give 36000, shown grouped.
    const qint32 unitCost = readAmount(field(kValorUnitario));
    bool ok = false;
    const qint32 quantity = field(kCantidad).trimmed().toInt(&ok);
    setField(kValorCompra, groupThousands(checkedMul(unitCost, ok ? quantity : 0)));
}

void PurchasesPage::selectArticle(Interaction&)
{
    const int row = selectedRow(kCompras);
    if (row < 0)
        return;
    const RowSet rows = list(kCompras);
    // Putting the article's ID into the purchase-number field makes the next save restock this
    // article instead of creating one. The prices and description are copied to the form so they
    // can be adjusted.
    setField(kIdCompra, QString::number(rows.value(row, QStringLiteral("ID")).toInt()));
    setField(kValorVenta, groupThousands(toInt32(rows.value(row, QStringLiteral("VENTA")))));
    setField(kValorUnitario, groupThousands(toInt32(rows.value(row, QStringLiteral("MES1")))));
    setField(kDescripcion, toText(rows.value(row, QStringLiteral("DETALLE"))));
}

void PurchasesPage::CrearProveedor(Interaction& ui)
{
    const std::optional<QString> answer
        = ui.prompt(QStringLiteral("Nuevo proveedor"), QStringLiteral("Ingrese el nombre del provedor:"));
    if (!answer)
        return;
    // The name is trimmed and uppercased before it is checked and stored, so names that differ
    // only in case or surrounding spaces end up as the same text.
    const QString name = answer->trimmed().toUpper();
    if (!FieldCheck(m_db, ui).text(
            QStringLiteral("CLIENTES"), QStringLiteral("NOMBRES"), name, QStringLiteral("Nuevo proveedor"), kProveedor))
        return;
    // The new supplier takes its ID from the ClientesId counter inside runWithNumbers, and the
    // list is reloaded afterwards so the new supplier appears in it.
    runWithNumbers(m_db, [&] {
        Query insert(m_db, kInsertSupplier);
        insert.bind(QStringLiteral("id"), takeId(m_db, KeyColumn::ClientesId))
            .bind(QStringLiteral("NombreCategoria"), name)
            .exec();
    });
    fillSuppliers();
    ui.message(QStringLiteral("Proveedor añadido correctamente."));
}

void PurchasesPage::GuardarCompraDirecta(Interaction& ui)
{
    if (const std::optional<Refusal> refusal = checkPurchase(*this, m_db))
        return show(ui, *refusal);
    FieldCheck check(m_db, ui);
    const std::optional<Purchase> purchase = purchaseFromFields(*this, check);
    if (!purchase)
        return;
    // The field no longer holds its label text, so a grid article was picked: the purchase
    // restocks it with no new article, ledger posting or category check.
    if (field(kIdCompra) != kIdCompra) {
        if (restock(m_db, readInteger(field(kIdCompra)), *purchase, m_clock.today())) {
            // The ID is read before the field is reset, because the message needs it.
            const qint32 id = readInteger(field(kIdCompra));
            setField(kIdCompra, kIdCompra);
            refreshList();
            inventoryChanged();
            Q_EMIT saved(QStringLiteral("Guardado: %1 unidad(es) más del artículo %2")
                             .arg(groupThousands(purchase->quantity), QString::number(id)));
        }
        return;
    }
    // Only a new article needs a category and valid texts; these checks come after the amounts
    // because a restock skips them.
    if (field(kCategoria).isEmpty())
        return show(ui, { QStringLiteral("Por favor, selecciona una categoría."), {}, Refusal::Kind::Error });
    if (!checkArticleTexts(*this, check))
        return;
    // A new article is dated with the session date, while a restock uses the clock's today.
    const int numero = writePurchase(m_db, *purchase, purchasedArticle(*this, *purchase, m_session.date));
    showPurchaseSaved(numero);
    Q_EMIT saved(QStringLiteral("Guardado: compra %1").arg(numero));
}

void PurchasesPage::showPurchaseSaved(int numero)
{
    // The number is remembered in the session so EliminarUltimaCompra can take this purchase back.
    // Description, kind, category and supplier are left in the form for the next similar purchase.
    m_session.rememberSaved(RecordKind::Purchase, numero);
    inventoryChanged();
    refreshList();
    setPicture(kFoto, QByteArray());
    setField(kCantidad, QStringLiteral("1"));
    setField(kValorCompra, QStringLiteral("0"));
    setField(kValorVenta, QStringLiteral("0"));
    refreshNextNumbers();
    setField(kIdCategoria, QString());
}

void PurchasesPage::EliminarUltimaCompra(Interaction& ui)
{
    // Only a purchase saved on this page, and still the last save of the operation window, is taken back.
    const LastSaved saved = m_session.lastSaved;
    if (saved.kind != RecordKind::Purchase) {
        ui.message(kNadaQueEliminar);
        return;
    }
    if (!ui.ask(QStringLiteral("¿Está seguro de borrar el registro?")))
        return;
    // The removal is committed even when the article was already gone, in which case there was
    // nothing to change.
    bool found = false;
    {
        Transaction tx(m_db);
        found = removePurchase(m_db, saved.id);
        tx.commit();
    }
    // The session forgets the purchase whether or not it was found, so pressing delete again
    // reports that there is nothing to delete.
    m_session.forgetSaved();
    m_session.regventa = 0;
    if (!found) {
        ui.message(kNadaQueEliminar);
        return;
    }
    refreshList();
    refreshNextNumbers();
    inventoryChanged();
}

void PurchasesPage::deleteFromGrid(Interaction& ui)
{
    // The privilege is required before anything is read or asked.
    m_policy.require(Privilege::NavegadorCompras);
    const int id = currentId();
    if (id < 0) {
        ui.message(QStringLiteral("Seleccione una compra de la lista."));
        return;
    }
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas eliminar este registro?")))
        return;
    {
        Transaction tx(m_db);
        removePurchase(m_db, id);
        tx.commit();
    }
    // If the deleted row was the session's last purchase, it is forgotten so that
    // EliminarUltimaCompra does not try to remove it again.
    if (m_session.lastSaved.kind == RecordKind::Purchase && m_session.lastSaved.id == id) {
        m_session.forgetSaved();
        m_session.regventa = 0;
    }
    refreshList();
    refreshNextNumbers();
    inventoryChanged();
}

void PurchasesPage::editCell(Interaction& ui)
{
    const EditableColumn* column = editableColumn(field(kEditarColumna).trimmed());
    if (!column) {
        ui.message(QStringLiteral("La columna %1 no se puede editar.").arg(field(kEditarColumna)));
        return;
    }
    const int row = selectedRow(kCompras);
    if (row < 0)
        return;
    const int id = currentId();
    const QString name = QString::fromLatin1(column->name);
    FieldCheck check(m_db, ui);
    // The typed value is parsed as an amount or as text according to the column's table entry; an
    // empty result means the error has already been shown.
    const std::optional<QVariant> cell
        = Articles::cellValue(check, name, column->amount, field(kEditarValor).trimmed(), kEditarValor);
    if (!cell)
        return;
    const QVariant value = *cell;
    {
        Transaction tx(m_db);
        Articles::setCell(m_db, name, id, value);
        tx.commit();
    }
    // The grid's own copy of the cell is patched in place instead of reloading, which keeps the
    // row order and selection.
    RowSet rows = list(kCompras);
    const int index = rows.columnIndex(QString::fromLatin1(column->name));
    if (index >= 0)
        rows.rows[row][index] = value;
    setList(kCompras, std::move(rows));
    inventoryChanged();
}

void PurchasesPage::ImprimirComprasDelDia(Interaction& ui)
{
    // The day box is parsed and stored in the auxiliary row before comprasDelDia builds the
    // preview.
    AuxValues aux;
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(comprasDelDia(m_db, m_settings, m_clock.now()));
}

void PurchasesPage::ImprimirInventario(Interaction& ui)
{
    ui.preview(inventarioExistencia(m_db, m_settings, m_clock.now()));
}
