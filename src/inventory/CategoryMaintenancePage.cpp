/*
 * Backs the maintenance tab with two EditableTable grids, one over CATEGORIA and one over
 * CATEGORIA1, each guarded by the Catalogo privilege. Operations registered in the constructor
 * route to insertCategory, editCell, deleteRow or refresh, passing the grid's table and list name.
 * After each write attempt, refresh re-reads the grid and keeps the selected row by its ID; a
 * successful write emits categoriesChanged. Cell edits read the column and the value from the two
 * Editar fields, so both must be set before an edit operation runs.
 */
#include "inventory/CategoryMaintenancePage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Interaction.h"
#include "base/Refusal.h"

namespace {

using Column = EditableTable::Column;
using Role = EditableTable::Role;
using Kind = EditableTable::Kind;

const QString kId = QStringLiteral("ID");
const QString kPregunta = QStringLiteral("¿Desea eliminar este registro?");

// A new category takes the next CATEGORIA.ID, as the category buttons do.
EditableTable::Definition categoryRows(const Session& session)
{
    EditableTable::Definition definition { QStringLiteral("CATEGORIA"),
        { Column { kId, Role::Key, Kind::Integer }, Column { QStringLiteral("DES"), Role::Editable, Kind::Text },
            Column { QStringLiteral("CATEGORIA"), Role::Editable, Kind::Text } },
        KeyColumn::CategoriaId };
    // The lambda holds the session by reference and builds a RolePolicy on each call, so the check
    // uses whoever is signed in when the write happens, not at construction.
    definition.authorize = [&session] { RolePolicy(session).require(Privilege::Catalogo); };
    return definition;
}

// CATEGORIA1.ID is an identity column: the database fills it and nothing here writes it.
EditableTable::Definition subcategoryRows(const Session& session)
{
    EditableTable::Definition definition { QStringLiteral("CATEGORIA1"),
        { Column { kId, Role::Identity, Kind::Integer },
            Column { QStringLiteral("IDCATEGORIA"), Role::Editable, Kind::Integer, QStringLiteral("IDCATEGORIA"), 1 },
            Column { QStringLiteral("SUBCATEGORIA"), Role::Editable, Kind::Text } } };
    definition.authorize = [&session] { RolePolicy(session).require(Privilege::Catalogo); };
    return definition;
}

} // namespace

CategoryMaintenancePage::CategoryMaintenancePage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_session(context.session)
    , m_categorias(context.db, categoryRows(context.session))
    , m_subcategorias(context.db, subcategoryRows(context.session))
{
    declareField(kNuevaDes);
    declareField(kNuevaCategoria);
    declareField(kEditarColumna);
    declareField(kEditarValor);
    declareList(kCategorias);
    declareList(kSubcategorias);

    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kInsertarCategoria, [this](Interaction& ui) { insertCategory(ui); });
    addOperation(kEditarCategoria, [this](Interaction& ui) { editCell(ui, m_categorias, kCategorias); });
    addOperation(kEliminarCategoria, [this](Interaction& ui) { deleteRow(ui, m_categorias, kCategorias); });
    addOperation(kRefrescarCategorias, [this](Interaction&) { refresh(m_categorias, kCategorias); });
    addOperation(kEditarSubcategoria, [this](Interaction& ui) { editCell(ui, m_subcategorias, kSubcategorias); });
    addOperation(kEliminarSubcategoria, [this](Interaction& ui) { deleteRow(ui, m_subcategorias, kSubcategorias); });
    addOperation(kRefrescarSubcategorias, [this](Interaction&) { refresh(m_subcategorias, kSubcategorias); });
    addOperation(kInsertarFila, [](Interaction& ui) {
        ui.message(QStringLiteral("Para agregar una categoría escríbala en la fila de arriba y pulse \"Insertar\"; las "
                                  "subcategorías se crean en la pestaña \"Registrar/Catalogo\"."));
    });
    // The structured bindings refer into a temporary initializer list that ends with the loop.
    // They are copied into grid and name so each lambda captures its own QStrings by value.
    for (const auto& [list, column] :
        { std::pair { kCategorias, QStringLiteral("DES") }, std::pair { kCategorias, QStringLiteral("CATEGORIA") },
            std::pair { kSubcategorias, QStringLiteral("IDCATEGORIA") },
            std::pair { kSubcategorias, QStringLiteral("SUBCATEGORIA") } }) {
        const QString grid = list;
        const QString name = column;
        // table names a member of this page, so capturing it by reference stays valid for as long
        // as the page that owns the operation.
        EditableTable& table = grid == kCategorias ? m_categorias : m_subcategorias;
        // The per-column operation fills kEditarColumna itself before editing. A grid whose cell
        // edit carries only the value still updates the right column.
        addOperation(editOperation(grid, name), [this, &table, grid, name](Interaction& ui) {
            setField(kEditarColumna, name);
            editCell(ui, table, grid);
        });
    }
}

void CategoryMaintenancePage::activate()
{
    // Each refresh repeats the privilege check, so a session without Catalogo is refused at the
    // first grid and sees no rows.
    refresh(m_categorias, kCategorias);
    refresh(m_subcategorias, kSubcategorias);
}

void CategoryMaintenancePage::refresh(EditableTable& table, const QString& list)
{
    // The lists are the administrator's like the writes: a clerk, or nobody signed in, reads nothing here.
    RolePolicy(m_session).require(Privilege::Catalogo);
    // The row the grid pointed at stays current when it is still there.
    const int key = currentKey(table, list);
    const RowSet rows = table.rows({ kId });
    setList(list, rows);
    const int row = rowWithId(rows, key);
    // When the old row is gone, the selection falls to the first row, or to -1 on an empty grid.
    // For example, if key 7 was deleted from a grid now holding IDs 3 and 9, row 0 (ID 3) is
    // selected.
    selectRow(list, row >= 0 ? row : (rows.isEmpty() ? -1 : 0));
}

int CategoryMaintenancePage::currentKey(const EditableTable&, const QString& list) const
{
    // -1 stands for no selection, and the callers treat any negative key that way.
    const int row = selectedRow(list);
    return row < 0 ? -1 : this->list(list).value(row, kId).toInt();
}

bool CategoryMaintenancePage::isEditable(const QString& list, const QString& column) const
{
    return (list == kCategorias ? m_categorias : m_subcategorias).isEditable(column);
}

void CategoryMaintenancePage::insertCategory(Interaction& ui)
{
    const std::optional<int> id = m_categorias.insert(ui,
        { { QStringLiteral("DES"), field(kNuevaDes) }, { QStringLiteral("CATEGORIA"), field(kNuevaCategoria) } }, {},
        kNuevaCategoria);
    // An empty result means nothing was written; the typed cells are left as they were so the
    // operator can correct them.
    if (!id)
        return;
    setField(kNuevaDes, QString());
    setField(kNuevaCategoria, QString());
    refresh(m_categorias, kCategorias);
    // refresh reselected the row that was current before the insert. The new row is now selected
    // by its returned ID instead.
    selectRow(kCategorias, rowWithId(list(kCategorias), *id));
    Q_EMIT categoriesChanged(ui);
}

void CategoryMaintenancePage::editCell(Interaction& ui, EditableTable& table, const QString& list)
{
    const int key = currentKey(table, list);
    if (key < 0) {
        show(ui, { QStringLiteral("Seleccione en la lista el registro que desea cambiar."), list });
        return;
    }
    // The grid is re-read even when the update fails, so it shows what the table holds. Only a
    // write that succeeded tells the other pickers they are stale.
    const bool written = table.update(ui, key, field(kEditarColumna), field(kEditarValor), kEditarValor).has_value();
    refresh(table, list);
    if (written)
        Q_EMIT categoriesChanged(ui);
}

void CategoryMaintenancePage::deleteRow(Interaction& ui, EditableTable& table, const QString& list)
{
    const int key = currentKey(table, list);
    if (key < 0) {
        show(ui, { QStringLiteral("Seleccione en la lista el registro que desea eliminar."), list });
        return;
    }
    // The restricted view is refused before it is asked anything.
    RolePolicy(m_session).require(Privilege::Catalogo);
    if (!ui.ask(kPregunta))
        return;
    // As with edits, the grid is reloaded whatever the outcome, and the signal fires only when the
    // row was actually removed.
    const bool removed = table.remove(ui, key);
    refresh(table, list);
    if (removed)
        Q_EMIT categoriesChanged(ui);
}
