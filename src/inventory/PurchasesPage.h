#pragma once

#include "base/Page.h"
#include "inventory/InventoryList.h"

class Clock;
class Database;
class Session;
class Settings;
class RolePolicy;
struct CatalogueEntry;
struct PageContext;

// The page "Compras /Directas": suppliers, articles bought into the sales inventory or restocked, the undo of the
// purchase just saved, the day's purchases and the stock.
class PurchasesPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Compras /Directas");

    // Header row.
    static inline const QString kSiguiente = QStringLiteral("Compra/Siguiente"); // the next purchase number
    // The restock target: an inventory ID, or "ID_COMPRA" while a new article is being bought.
    static inline const QString kIdCompra = QStringLiteral("ID_COMPRA");
    static inline const QString kProveedor = QStringLiteral("Proveedor:");
    static inline const QString kDescripcion = QStringLiteral("Descripcion de la compra");
    // Classification row.
    static inline const QString kTipo = QStringLiteral("Tipo/Compra");
    static inline const QString kCategoria = QStringLiteral("Categoria");
    static inline const QString kSubcategoria = QStringLiteral("SubCategoria:");
    // Amount row.
    static inline const QString kCantidad = QStringLiteral("Cantidad");
    static inline const QString kValorUnitario = QStringLiteral("Valor/Unitario");
    static inline const QString kValorCompra = QStringLiteral("Valor/Compra");
    static inline const QString kValorVenta = QStringLiteral("Valor/Venta");
    static inline const QString kCodigoBarra = QStringLiteral("Codigo de Barra");
    // The small category-number label the catalogue fills when it hands an article over.
    static inline const QString kIdCategoria = QStringLiteral("IdCategoria");
    static inline const QString kFechaDia = QStringLiteral("Consulta Compras del Dia");
    // A cell written in the purchase list: the selected row, the column's name and the new text.
    static inline const QString kEditarColumna = QStringLiteral("Editar/Columna");
    static inline const QString kEditarValor = QStringLiteral("Editar/Valor");

    // Pick lists: suppliers (ID, NOMBRES), the three kinds (DES), the categories of the kind (CATEGORIA and, once
    // a kind is chosen, ID) and the subcategories of the category (ID, SUBCATEGORIA); the grid's own category
    // pick list (CATEGORIA).
    static inline const QString kProveedores = QStringLiteral("Proveedores");
    static inline const QString kTipos = QStringLiteral("Tipos");
    static inline const QString kCategorias = QStringLiteral("Categorias");
    static inline const QString kSubcategorias = QStringLiteral("Subcategorias");
    static inline const QString kCategoriasLista = QStringLiteral("Categorias/Lista");
    // The purchase list: every inventory row by description.
    static inline const QString kCompras = QStringLiteral("Compras");
    static inline const QStringList kComprasColumns = { QStringLiteral("ID"), QStringLiteral("DETALLE"),
        QStringLiteral("TIPO"), QStringLiteral("CANTIDAD"), QStringLiteral("MES1"), QStringLiteral("VALOR"),
        QStringLiteral("VENTA"), QStringLiteral("TIPO2"), QStringLiteral("SUBCATEGORIA") };

    static inline const QString kFoto = QStringLiteral("Foto"); // the photo of the article being bought
    static inline const QString kFotoLista = QStringLiteral("Foto/Lista"); // the photo of the list's current row

    // Operations.
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kCrearProveedor = QStringLiteral("Crear Proveedor");
    static inline const QString kReporteInventario = QStringLiteral("Reporte de Inventario");
    static inline const QString kEliminar = QStringLiteral("Eliminar");
    static inline const QString kComprasDelDia = QStringLiteral("Compras "); // the trailing blank is the caption's
    static inline const QString kCargarFoto = QStringLiteral("Cargar foto");
    static inline const QString kElegirTipo = QStringLiteral("Elegir Tipo"); // a pick in Tipo/Compra
    static inline const QString kElegirCategoria = QStringLiteral("Elegir Categoria"); // a pick in Categoria
    static inline const QString kSalirValorUnitario = QStringLiteral("Salir de Valor/Unitario");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on the list
    static inline const QString kEditar = QStringLiteral("Editar");
    static inline const QString kNavegadorEliminar = QStringLiteral("Navegador/Eliminar");
    static inline const QString kNavegadorRefrescar = QStringLiteral("Navegador/Refrescar");

    static inline const QString kNadaQueEliminar = QStringLiteral("No hay una compra guardada para eliminar.");

    explicit PurchasesPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the purchase list, the date picker, the next number.
    void activate();
    // When the operation window is shown: the supplier chooser, the category box and the grid's pick list.
    void firstDisplay(Interaction& ui);

    void GuardarCompraDirecta(Interaction& ui);
    void CrearProveedor(Interaction& ui);
    void EliminarUltimaCompra(Interaction& ui);
    void ImprimirComprasDelDia(Interaction& ui);
    void ImprimirInventario(Interaction& ui);
    void loadPhoto(Interaction& ui);
    void ListarCategoriasPorTipo(Interaction& ui);
    void ListarSubcategorias(Interaction& ui);
    void leaveUnitPrice(Interaction& ui);
    void selectArticle(Interaction& ui);
    void editCell(Interaction& ui);
    void deleteFromGrid(Interaction& ui);

    // The grid: which columns the operator may type into, and more rows as the operator scrolls.
    bool isEditable(const QString& column) const;
    bool canLoadMore() const { return m_compras.canLoadMore(); }
    void loadMore();
    void loadAll();
    void refreshList();

    // What the client panel's "Limpiar" does to this page.
    void clearForNewClient();
    // A catalogue entry starts a new purchase: the form is cleared of the previous article, then the entry's name,
    // price, category (with its kind, so its subcategories can be chosen) and photo fill it, and the page is shown.
    void takeCatalogueEntry(const CatalogueEntry& entry);
    // `writer` wrote COMDIRECTA: the list re-runs its statement, unless this page wrote it (it has its rows).
    void inventoryWrittenBy(const QObject* writer);

Q_SIGNALS:
    // This page wrote COMDIRECTA: the other lists of the inventory are stale.
    void inventoryWritten();
    // The operation window brings this page to the front.
    void showRequested();
    // A purchase was saved; the text says which, for the window's status line.
    void saved(const QString& notice);

private:
    void showPurchaseSaved(int numero);
    // Every entry of the purchase back as on a new purchase; the supplier stays chosen.
    void clearPurchaseForm();
    void refreshNextNumbers();
    void fillSuppliers();
    void fillAllCategories();
    void showCurrentRow();
    int currentId() const;
    void inventoryChanged();

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    const RolePolicy& m_policy;
    InventoryList m_compras;
    int m_shownPhotoId = -1;
};
