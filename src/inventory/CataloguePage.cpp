/*
 * Drives the catalogue window: the category and subcategory pickers for creating categories, the
 * catalogue list with its current entry's photo, the form that adds a catalogue entry, and an
 * inventory lookup by kind, category and subcategory. The constructor declares the page's fields,
 * lists and pictures and binds each operation name to one method, and most operations first
 * require the catalogue privilege. Operations share a few pieces of state: the category kept by
 * chooseCategory for the save, whether a category was chosen since the pickers were last filled,
 * the catalogue filter, and the entry whose photo is shown. Category and catalogue inserts run
 * inside runWithNumbers.
 */
#include "inventory/CataloguePage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Pictures.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "inventory/Categories.h"
#include "reports/AuxRow.h"
#include "reports/CatalogueDocuments.h"

#include <QImage>
#include <cmath>
#include <limits>

namespace {

// Categories by name for the creation tab's picker; chooseCategory keeps the ID column of the
// chosen row.
const QString kCategoriasSql = QStringLiteral("SELECT ID,categoria FROM CATEGORIA  ORDER BY CATEGORIA");
// The catalogue tab's picker also reads DES, the kind a category belongs to.
const QString kCargarCategoriasSql = QStringLiteral("SELECT ID, CATEGORIA, DES FROM CATEGORIA ORDER BY categoria");
const QString kSubcategoriasSql = QStringLiteral("SELECT SUBCATEGORIA FROM CATEGORIA1 WHERE IDCATEGORIA = :ID");
// Categories of one kind, matched on DES; this fills the inventory tab's category picker.
const QString kCategoriasDeTipoSql
    = QStringLiteral("SELECT ID, CATEGORIA FROM CATEGORIA WHERE DES = :Material ORDER BY CATEGORIA");
// The lists read the entries without their photos; the photo of the current entry is read on its own.
const QString kCatalogoSql = QStringLiteral("SELECT IDARTICULO, NOMBRE, PRECIO, IDCATEGORIA FROM CATALOGO");
// Used only when a category filter is set; the unfiltered statement has no ORDER BY, so its rows
// come in the engine's order.
const QString kCargarSql = QStringLiteral("SELECT IDARTICULO, NOMBRE, PRECIO, IDCATEGORIA FROM CATALOGO WHERE "
                                          "IDCATEGORIA = :IDCATEGORIA ORDER BY NOMBRE");
const QString kFotoSql = QStringLiteral("SELECT FOTO FROM CATALOGO WHERE IDARTICULO = :id");
// The entry with its own category: the picker on the tab may show another one.
const QString kEntrySql = QStringLiteral(
    "SELECT a.NOMBRE, a.PRECIO, a.IDCATEGORIA, a.FOTO, c.CATEGORIA, c.DES FROM CATALOGO a LEFT JOIN CATEGORIA c "
    "ON c.ID = a.IDCATEGORIA WHERE a.IDARTICULO = :id");
// IDARTICULO is bound from takeId, not left to the database.
const QString kInsertCatalogo = QStringLiteral("INSERT INTO CATALOGO (IDARTICULO, IDCATEGORIA, NOMBRE, PRECIO, FOTO) "
                                               "VALUES (:idarticulo, :idcategoria, :nombre, :precio, :foto)");
// Both tables are matched on the same bound CATEGORIA; ORIGEN tells which table a row came from,
// and rows sort by origin and then by TIPO.
const QString kInventarioSql = QStringLiteral(
    "SELECT 'RETROVENTA' AS ORIGEN,  DESCRIPCION, TIPO FROM RETROVENTA WHERE CATEGORIA = :CATEGORIA UNION ALL "
    "SELECT 'CARTERA' AS ORIGEN,  DESCRIPCION, TIPO FROM CARTERA WHERE CATEGORIA = :CATEGORIA ORDER BY 1, 3");

// The prefix for messages when the category pickers cannot be filled; it is also passed to
// addOperation for the kind picker.
const QString kErrorCategorias = QStringLiteral("Error al actualizar categorías: ");
const QString kSeleccioneCategoria = QStringLiteral("Seleccione una categoría antes de continuar.");

QString errorText(const std::exception& e) { return QString::fromStdString(e.what()); }

// Binds at most one named parameter: an empty name binds nothing, so the unfiltered statements
// pass only their SQL.
RowSet runRows(Database& db, const QString& sql, const QString& name = {}, const QVariant& value = {})
{
    Query query(db, sql);
    if (!name.isEmpty())
        query.bind(name, value);
    query.exec();
    return readRowSet(query);
}

// Accepts bytes only when Qt decodes them into an image with positive width and height, so an
// empty or undecodable picture blocks the save.
bool isPicture(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const QImage image = QImage::fromData(bytes);
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

CataloguePage::CataloguePage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kNumeroGuardar);
    declareField(kNumeroElegido);
    declareField(kTipo);
    declareField(kTipoMarcado);
    declareField(kNombre);
    // The price starts at 0, and the save resets it to 0.
    declareField(kPrecio, QStringLiteral("0"));
    declareField(kItem);
    declareField(kOrigen);
    declareList(kCategorias);
    declareList(kSubcategorias);
    declareList(kCategoriasCatalogo);
    declareList(kCatalogo);
    declareList(kCategoriasInventario);
    declareList(kSubcategoriasInventario);
    declareList(kInventario);
    declarePicture(kFoto);
    declarePicture(kFotoCatalogo);

    addOperation(kMostrar, [this](Interaction& ui) { showWindow(ui); });
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kElegirCategoria, [this](Interaction&) { chooseCategory(); });
    addOperation(kCrearCategoria, [this](Interaction& ui) { CrearCategoria(ui); });
    addOperation(kCrearSubcategoria, [this](Interaction& ui) { CrearSubcategorias(ui); });
    // Loads into kFoto, the picture GuardarArticuloCatalogo later reads and checks with isPicture.
    addOperation(kCargarFoto, [this](Interaction& ui) { CargarImagenRedimensionada(*this, kFoto, ui); });
    addOperation(kGuarda, [this](Interaction& ui) { GuardarArticuloCatalogo(ui); });
    addOperation(kElegirCategoriaCatalogo, [this](Interaction&) { Cargar(); });
    addOperation(kPasar, [this](Interaction& ui) { PasarDatosAlFormulario(ui); });
    addOperation(
        kElegirItem, [this](Interaction& ui) { chooseKind(ui); }, kErrorCategorias);
    addOperation(kElegirCategoriaInventario, [this](Interaction&) { chooseInventoryCategory(); });
    addOperation(kConsultar, [this](Interaction& ui) { ConsultarInventarioPorCategoria(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirInventarioPorSubcategoria(ui); });

    // Only a selection move in the catalogue list reloads the photo; the other lists' selections
    // do not.
    connect(this, &Page::selectionChanged, this, [this](const QString& name) {
        if (name == kCatalogo)
            showCurrentPhoto();
    });
}

// If filling the pickers fails, the message is shown and the window still opens. The catalogue is
// then reloaded without a filter, dropping any category filter left from an earlier visit.
void CataloguePage::showWindow(Interaction& ui)
{
    // The catalogue and the category tables are the administrator's: the restricted view never opens the window.
    RolePolicy(m_session).require(Privilege::Catalogo);
    try {
        fillCategoryPickers();
    } catch (const std::exception& e) {
        ui.message(kErrorCategorias + errorText(e));
    }
    m_catalogueFilter = QVariant();
    reloadCatalogue();
}

// The filter picks the statement: a null filter lists every entry, otherwise only the chosen
// category's entries, sorted by name. Clearing m_shownEntry before selecting the first row makes
// showCurrentPhoto read that row's photo even when its ID is the one already shown, and an empty
// list clears the frame.
void CataloguePage::reloadCatalogue()
{
    setList(kCatalogo,
        m_catalogueFilter.isNull() ? runRows(m_db, kCatalogoSql)
                                   : runRows(m_db, kCargarSql, QStringLiteral("IDCATEGORIA"), m_catalogueFilter));
    m_shownEntry = QVariant();
    selectRow(kCatalogo, list(kCatalogo).isEmpty() ? -1 : 0);
    showCurrentPhoto();
}

// Clears the chosen number each time the window is activated; the kept category and the chosen
// mark stay as they were.
void CataloguePage::activate()
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    setField(kNumeroElegido, QString());
}

void CataloguePage::fillCategoryPickers()
{
    setList(kCategorias, runRows(m_db, kCategoriasSql));
    // The first entry shows, chosen by nobody: it loads no subcategories and keeps no number.
    selectRow(kCategorias, list(kCategorias).isEmpty() ? -1 : 0);
    // Cleared after the selection, so the pre-selected first row does not count as chosen when
    // saving.
    m_chosenSinceFill = false;
    CargarCategorias();
}

void CataloguePage::CargarCategorias()
{
    setList(kCategoriasCatalogo, runRows(m_db, kCargarCategoriasSql));
    // The second row is selected, not the first: with three categories row 1 is chosen, and with
    // one category or none, no row is selected.
    selectRow(kCategoriasCatalogo, list(kCategoriasCatalogo).size() > 1 ? 1 : -1);
}

// Shared by the creation tab and the inventory tab; the list is filled with nothing selected, so
// the operator picks.
void CataloguePage::fillSubcategories(const QString& name, int idCategoria)
{
    setList(name, runRows(m_db, kSubcategoriasSql, QStringLiteral("ID"), idCategoria));
    selectRow(name, -1);
}

void CataloguePage::chooseCategory()
{
    const int row = selectedRow(kCategorias);
    if (row < 0)
        return;
    // The ID is kept apart from the selection: the save stores this category even if the picker's
    // selection later moves without this operation running.
    m_keptCategory = list(kCategorias).value(row, QStringLiteral("ID")).toInt();
    m_chosenSinceFill = true;
    setField(kNumeroGuardar, QString::number(m_keptCategory));
    setField(kNumeroElegido, QString::number(m_keptCategory));
    fillSubcategories(kSubcategorias, m_keptCategory);
}

// Refuses a kind outside Categories::kKinds and marks kTipoMarcado. Otherwise it prompts for a
// name, upper-cases it and checks it against CATEGORIA.CATEGORIA. A cancelled prompt writes
// nothing. After the insert both pickers are filled again, which clears the chosen mark, and
// categoriesChanged tells listeners.
void CataloguePage::CrearCategoria(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const QString kind = field(kTipo).trimmed();
    if (!Categories::kKinds.contains(kind)) {
        setField(kTipoMarcado, QStringLiteral("1"));
        show(ui, Refusal { QStringLiteral("Por favor, selecciona una opción."), kTipo });
        return;
    }
    setField(kTipoMarcado, QString());
    const std::optional<QString> answer
        = ui.prompt(QStringLiteral("Nueva Categoría"), QStringLiteral("Ingrese el nombre de la categoría:"));
    if (!answer)
        return;
    const QString name = answer->toUpper();
    if (!FieldCheck(m_db, ui).text(QStringLiteral("CATEGORIA"), QStringLiteral("CATEGORIA"), name,
            QStringLiteral("Nueva Categoría"), kCategorias))
        return;
    runWithNumbers(m_db, [&] { Categories::insert(m_db, name, kind); });
    ui.message(QStringLiteral("Categoría añadida correctamente."));
    fillCategoryPickers();
    Q_EMIT categoriesChanged(ui);
}

// Prompts again and again until the operator cancels or leaves the answer blank; each name is
// trimmed and upper-cased. Each accepted name is inserted and reported at once. The subcategory
// list and the listeners are refreshed only once, after the loop, and only if something was added.
void CataloguePage::CrearSubcategorias(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const int row = selectedRow(kCategorias);
    if (row < 0) {
        ui.message(QStringLiteral("Seleccione una categoría primero."));
        return;
    }
    // The category is read once, before the loop, so every subcategory entered in this run goes
    // under it.
    const int idCategoria = list(kCategorias).value(row, QStringLiteral("ID")).toInt();
    bool added = false;
    for (;;) {
        const std::optional<QString> answer = ui.prompt(QStringLiteral("Nueva Subcategoría"),
            QStringLiteral("Ingrese una subcategoría (deje vacío para terminar):"));
        if (!answer || answer->trimmed().isEmpty())
            break;
        const QString name = answer->trimmed().toUpper();
        // A name too long is refused and asked for again.
        if (!FieldCheck(m_db, ui).text(QStringLiteral("CATEGORIA1"), QStringLiteral("SUBCATEGORIA"), name,
                QStringLiteral("Nueva Subcategoría"), kSubcategorias))
            continue;
        Categories::insertSubcategory(m_db, idCategoria, name);
        ui.message(QStringLiteral("Subcategoría \"") + name + QStringLiteral("\" añadida."));
        added = true;
    }
    ui.message(QStringLiteral("Proceso terminado."));
    if (added) {
        fillSubcategories(kSubcategorias, idCategoria);
        Q_EMIT categoriesChanged(ui);
    }
}

// Checks run in order: a decodable photo, a category chosen since the last fill, a non-blank name
// that fits CATALOGO.NOMBRE, then the price. The first failure is shown and nothing is written.
void CataloguePage::GuardarArticuloCatalogo(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const QByteArray foto = picture(kFoto);
    if (!isPicture(foto)) {
        ui.message(QStringLiteral("Debe seleccionar una imagen antes de continuar."));
        return;
    }
    // Only the pre-selection nobody chose is refused: the category that sorts first counts once chosen.
    if (!m_chosenSinceFill || selectedRow(kCategorias) < 0) {
        show(ui, Refusal { QStringLiteral("Debe seleccionar una opción válida."), kCategorias });
        return;
    }
    const QString nombre = field(kNombre);
    if (nombre.trimmed().isEmpty()) {
        show(ui,
            Refusal {
                QStringLiteral("El nombre de la Categoria no puede estar vacío."), kNombre, Refusal::Kind::Error });
        return;
    }
    FieldCheck check(m_db, ui);
    if (!check.text(QStringLiteral("CATALOGO"), QStringLiteral("NOMBRE"), nombre, kNombre))
        return;
    QString precioText = field(kPrecio);
    precioText.remove(QLatin1Char('.'));
    // A blank price throws ConversionError instead of showing a refusal like the other checks.
    if (precioText.trimmed().isEmpty())
        throw ConversionError(QStringLiteral("'' no es un valor numérico válido."));
    const std::optional<QVariant> precio
        = check.decimal(QStringLiteral("CATALOGO"), QStringLiteral("PRECIO"), precioText, kPrecio);
    if (!precio)
        return;
    // The purchase page takes the price in whole pesos.
    if (precio->toDouble() > std::numeric_limits<qint32>::max()) {
        // A price of 3000000000 can pass the column check but is stopped here, since it exceeds
        // 2147483647.
        show(ui,
            Refusal { QStringLiteral("El precio excede el valor permitido (2.147.483.647). Escriba un precio "
                                     "menor."),
                kPrecio });
        return;
    }

    // The new key is taken inside the same runWithNumbers call as the insert, and the category
    // bound is m_keptCategory, not the picker's current row.
    runWithNumbers(m_db, [&] {
        Query(m_db, kInsertCatalogo)
            .bind(QStringLiteral("idarticulo"), takeId(m_db, KeyColumn::CatalogoIdArticulo))
            .bind(QStringLiteral("idcategoria"), m_keptCategory)
            .bind(QStringLiteral("nombre"), nombre)
            .bind(QStringLiteral("precio"), *precio)
            .bind(QStringLiteral("foto"), foto)
            .exec();
    });
    // The form is emptied only after the insert returned; a throw leaves the typed values in
    // place.
    setField(kNombre, QString());
    setField(kPrecio, QStringLiteral("0"));
    setPicture(kFoto, {});
    // The catalogue tab's list follows: the same statement again.
    reloadCatalogue();
    Q_EMIT saved(QStringLiteral("Guardado: %1 en el catálogo").arg(nombre));
}

// Sets the catalogue filter and the shown number from the catalogue tab's picker; the category
// kept for saving is not changed.
void CataloguePage::Cargar()
{
    const int row = selectedRow(kCategoriasCatalogo);
    if (row < 0)
        return;
    const QVariant id = list(kCategoriasCatalogo).value(row, QStringLiteral("ID"));
    setField(kNumeroElegido, toText(id));
    m_catalogueFilter = id;
    reloadCatalogue();
}

// Skips the read while the same non-null entry stays chosen. With no row chosen the ID is null, so
// the check falls through and the frame is emptied. A missing row or a failed read also leaves the
// bytes empty.
void CataloguePage::showCurrentPhoto()
{
    const int row = selectedRow(kCatalogo);
    const QVariant id = row < 0 ? QVariant() : list(kCatalogo).value(row, QStringLiteral("IDARTICULO"));
    if (id == m_shownEntry && !id.isNull())
        return;
    m_shownEntry = id;
    QByteArray bytes;
    if (!id.isNull()) {
        try {
            Query query(m_db, kFotoSql);
            query.bind(QStringLiteral("id"), id).exec();
            if (query.next())
                bytes = query.value(0).toByteArray();
        } catch (const std::exception&) {
            // A photo that cannot be read leaves the frame empty; the list itself is what the operator works on.
        }
    }
    setPicture(kFotoCatalogo, bytes);
}

// Reads the entry again by its ID instead of taking it from the list, so an entry deleted
// meanwhile is reported rather than handed off. The price is rounded half away from zero, so
// 1250.5 becomes 1251; a non-finite or out-of-range price throws OverflowError.
void CataloguePage::PasarDatosAlFormulario(Interaction& ui)
{
    const RowSet rows = list(kCatalogo);
    const int row = selectedRow(kCatalogo);
    if (rows.isEmpty() || row < 0)
        return;
    // The entry as it is stored now, photo included.
    Query query(m_db, kEntrySql);
    query.bind(QStringLiteral("id"), rows.value(row, QStringLiteral("IDARTICULO"))).exec();
    if (!query.next()) {
        ui.message(QStringLiteral("La entrada ya no está en el catálogo. Elija otra de la lista."));
        return;
    }
    CatalogueEntry entry;
    entry.nombre = toText(query.value(0));
    // The purchase value field holds whole pesos: the stored price is rounded, never read with its decimals.
    const double precio = query.value(1).toDouble();
    if (!std::isfinite(precio) || std::abs(precio) > std::numeric_limits<qint32>::max())
        throw OverflowError();
    entry.precio = static_cast<qint32>(std::llround(precio));
    entry.idCategoria = toInt32(query.value(2));
    entry.categoria = toText(query.value(4));
    entry.tipo = toText(query.value(5)).trimmed();
    // A null photo becomes an empty array, which also keeps the window open below.
    entry.foto = query.value(3).isNull() ? QByteArray() : query.value(3).toByteArray();
    Q_EMIT entryHandedOff(entry);
    if (!entry.foto.isEmpty())
        Q_EMIT closeRequested();
}

// Both inventory pickers are emptied before the new query, so a kind with no categories leaves
// them empty instead of showing the previous kind's categories.
void CataloguePage::chooseKind(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const QString kind = field(kItem);
    setList(kCategoriasInventario, {});
    selectRow(kCategoriasInventario, -1);
    setList(kSubcategoriasInventario, {});
    selectRow(kSubcategoriasInventario, -1);
    setList(kCategoriasInventario, runRows(m_db, kCategoriasDeTipoSql, QStringLiteral("Material"), kind));
    if (list(kCategoriasInventario).isEmpty()) {
        ui.message(QStringLiteral("No hay categorías disponibles para \"") + kind + QStringLiteral("\"."));
        return;
    }
    // Shown, not chosen: the subcategories wait for the operator's pick.
    selectRow(kCategoriasInventario, 0);
}

// Fills the inventory subcategories from the chosen category's ID; with no category chosen it does
// nothing.
void CataloguePage::chooseInventoryCategory()
{
    const int row = selectedRow(kCategoriasInventario);
    if (row < 0)
        return;
    fillSubcategories(kSubcategoriasInventario, list(kCategoriasInventario).value(row, QStringLiteral("ID")).toInt());
}

// Both tables are matched on the category's name, its CATEGORIA column, not on its ID.
void CataloguePage::ConsultarInventarioPorCategoria(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const int row = selectedRow(kCategoriasInventario);
    if (row < 0) {
        show(ui, Refusal { kSeleccioneCategoria, kCategoriasInventario });
        return;
    }
    setList(kInventario,
        runRows(m_db, kInventarioSql, QStringLiteral("CATEGORIA"),
            toText(list(kCategoriasInventario).value(row, QStringLiteral("CATEGORIA")))));
}

// Needs a subcategory chosen, though the refusal points at the category picker. The subcategory
// name goes into the auxiliary row's cedula before the report is built. The origin field picks the
// report, and any other value only asks for a choice, after the auxiliary row was already written.
void CataloguePage::ImprimirInventarioPorSubcategoria(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Catalogo);
    const int row = selectedRow(kSubcategoriasInventario);
    if (row < 0) {
        show(ui, Refusal { kSeleccioneCategoria, kCategoriasInventario });
        return;
    }
    AuxValues aux;
    aux.cedula = toText(list(kSubcategoriasInventario).value(row, QStringLiteral("SUBCATEGORIA")));
    writeAux(m_db, aux);
    const QString origen = field(kOrigen);
    if (origen == kRetroventa)
        ui.preview(inventarioPorSubcategoria(m_db, m_settings, m_clock.now()));
    else if (origen == kCarteraMoroso)
        ui.preview(inventarioPorCategoriaCartera(m_db, m_settings, m_clock.now()));
    else
        ui.message(QStringLiteral("Debe seleccionar una opción."));
}
