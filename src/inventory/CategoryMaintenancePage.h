#pragma once

#include "base/Page.h"
#include "db/EditableTable.h"

class Session;
struct PageContext;

// The catalogue window's tab "Mantenimiento": the categories (CATEGORIA) and their subcategories (CATEGORIA1) as
// two grids written straight to their tables. Only an administrator writes them.
class CategoryMaintenancePage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("TFcata");
    static inline const QString kCaption = QStringLiteral("Mantenimiento");

    static inline const QString kCategorias = QStringLiteral("CATEGORIA"); // ID, DES, CATEGORIA
    static inline const QString kSubcategorias = QStringLiteral("CATEGORIA1"); // ID, IDCATEGORIA, SUBCATEGORIA

    // A new category row: what the operator typed into its two cells.
    static inline const QString kNuevaDes = QStringLiteral("Nueva/DES");
    static inline const QString kNuevaCategoria = QStringLiteral("Nueva/CATEGORIA");
    // A cell typed into the selected row of a grid: the column's name and the new text.
    static inline const QString kEditarColumna = QStringLiteral("Editar/Columna");
    static inline const QString kEditarValor = QStringLiteral("Editar/Valor");

    // Operations: each grid's navigator; the categories' also inserts.
    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kInsertarCategoria = QStringLiteral("CATEGORIA/Insertar");
    static inline const QString kEditarCategoria = QStringLiteral("CATEGORIA/Editar");
    static inline const QString kEliminarCategoria = QStringLiteral("CATEGORIA/Eliminar");
    static inline const QString kRefrescarCategorias = QStringLiteral("CATEGORIA/Refrescar");
    static inline const QString kEditarSubcategoria = QStringLiteral("CATEGORIA1/Editar");
    static inline const QString kEliminarSubcategoria = QStringLiteral("CATEGORIA1/Eliminar");
    static inline const QString kRefrescarSubcategorias = QStringLiteral("CATEGORIA1/Refrescar");
    // A key that would add an empty row to a grid: rows are added through "CATEGORIA/Insertar".
    static inline const QString kInsertarFila = QStringLiteral("Insertar fila");

    // The same edit for one column, for a grid whose cell edit names only the value: "CATEGORIA/Editar/DES".
    static QString editOperation(const QString& list, const QString& column)
    {
        return list + QStringLiteral("/Editar/") + column;
    }

    explicit CategoryMaintenancePage(const PageContext& context, QObject* parent = nullptr);

    // The window becomes active: both grids are read again.
    void activate();
    void insertCategory(Interaction& ui);
    void editCell(Interaction& ui, EditableTable& table, const QString& list);
    void deleteRow(Interaction& ui, EditableTable& table, const QString& list);
    bool isEditable(const QString& list, const QString& column) const;

Q_SIGNALS:
    // A category or subcategory changed: every category and subcategory picker is stale.
    void categoriesChanged(Interaction& ui);

private:
    void refresh(EditableTable& table, const QString& list);
    int currentKey(const EditableTable& table, const QString& list) const;

    const Session& m_session;
    EditableTable m_categorias;
    EditableTable m_subcategorias;
};
