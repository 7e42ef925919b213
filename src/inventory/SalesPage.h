#pragma once

#include "base/Page.h"
#include "inventory/InventoryList.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;
class RolePolicy;
struct PageContext;

// The page "Inventario/Compra Directa/Articulos en venta": the counter sale by number, description or barcode, its
// invoice and reversal, cost additions, the day's sales and the inventory.
class SalesPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Inventario/Compra Directa/Articulos en venta");

    // Group "Ventas/Directas": the article being sold. The number reads "Registro" while none is chosen; the
    // unit cost is kept apart from the fields the operator types in, and shown as "Costo  " followed by it.
    static inline const QString kRegistro = QStringLiteral("Registro:");
    static inline const QString kSinRegistro = QStringLiteral("Registro");
    static inline const QString kArticulo = QStringLiteral("Articulo");
    static inline const QString kCantidad = QStringLiteral(" Cantidad"); // the leading blank is the caption's
    static inline const QString kPrecio = QStringLiteral("Precio/venta");
    static inline const QString kTotal = QStringLiteral("Total:");
    static inline const QString kCosto = QStringLiteral("Costo");
    // Search bar.
    static inline const QString kBuscarId = QStringLiteral("Buscar por ID Registro");
    static inline const QString kBuscarDetalle = QStringLiteral("Buscar por Detalle");
    static inline const QString kCodigoBarra = QStringLiteral("Codigo de Barra");
    static inline const QString kFechaDia = QStringLiteral("Fecha/Ventas del Dia"); // the day report's date
    static inline const QString kSiguiente = QStringLiteral("Venta/Siguiente"); // the next sale number
    // Group "Adicion al precio de  Compra (costo).", following the list's current row.
    static inline const QString kIdReg = QStringLiteral("IDREG");
    static inline const QString kDetalleCompra = QStringLiteral("Detalle/Compra");
    static inline const QString kValorCapital = QStringLiteral("Valor/Capital");
    static inline const QString kValorAdicion = QStringLiteral("Valor/Adicion");
    static inline const QString kValorALaVenta = QStringLiteral("Valor/A la Venta");
    // A cell written in the list: the selected row, the column's name and the new text.
    static inline const QString kEditarColumna = QStringLiteral("Editar/Columna");
    static inline const QString kEditarValor = QStringLiteral("Editar/Valor");

    // The articles on sale (or what the last search found), and the grid's pick lists.
    static inline const QString kArticulos = QStringLiteral("Articulos");
    static inline const QStringList kArticulosColumns = { QStringLiteral("ID"), QStringLiteral("DETALLE"),
        QStringLiteral("CANTIDAD"), QStringLiteral("SUBCATEGORIA"), QStringLiteral("VENTA"), QStringLiteral("VALOR"),
        QStringLiteral("REGISTRO"), QStringLiteral("TIPO2"), QStringLiteral("MES1"), QStringLiteral("IDREG") };
    static inline const QString kSubcategorias = QStringLiteral("Subcategorias"); // SUBCATEGORIA
    static inline const QString kCategorias = QStringLiteral("Categorias"); // CATEGORIA
    static inline const QString kFoto = QStringLiteral("Foto"); // the list's current row

    // Operations.
    static inline const QString kVender = QStringLiteral("Vender Articulos");
    static inline const QString kFactura = QStringLiteral("Facturas por venta Realizada");
    static inline const QString kInventario = QStringLiteral("Reporte de Inventario de  Compras Realizadas");
    static inline const QString kRevertir = QStringLiteral("Revertir Ultima Venta"); // the undo icon
    static inline const QString kSumar = QStringLiteral("Sum.total / Compras");
    static inline const QString kVentasDelDia = QStringLiteral("Ventas del Dia");
    static inline const QString kActualizar = QStringLiteral("Actualizar");
    static inline const QString kBuscarPorId = QStringLiteral("Buscar por ID Registro"); // Enter in the field
    // A key pressed in "Buscar por Detalle": the field holds the text as it was before that key.
    static inline const QString kTeclaDetalle = QStringLiteral("Buscar por Detalle/Tecla");
    static inline const QString kBarraPausa = QStringLiteral("Codigo de Barra/Pausa"); // the typing paused
    static inline const QString kBarraEnter = QStringLiteral("Codigo de Barra/Enter");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on the list
    static inline const QString kSalirCantidad = QStringLiteral("Salir de Cantidad");
    static inline const QString kSalirPrecio = QStringLiteral("Salir de Precio");
    static inline const QString kEditar = QStringLiteral("Editar");
    static inline const QString kSalirSubcategoria = QStringLiteral("Salir de SUBCATEGORIA");

    SalesPage(const PageContext& context, ClientPanel& panel, QObject* parent = nullptr);

    // Each time the operation window becomes active: the list re-runs its statement, the date picker, the next
    // sale number.
    void activate();
    // When the operation window is shown: the grid's subcategory and category pick lists.
    void firstDisplay(Interaction& ui);

    void VenderArticulo(Interaction& ui);
    void RevertirUltimaVenta(Interaction& ui);
    void AdicionarCostoArticulo(Interaction& ui);
    void BuscarArticuloPorId(Interaction& ui);
    void BuscarArticuloPorDetalle(Interaction& ui);
    void ProcesarCodigoBarras(const QString& barcode, Interaction& ui);
    void SumarColumnaDirectamente(Interaction& ui);
    void ImprimirVentasDelDia(Interaction& ui);
    void ImprimirFactura(Interaction& ui);
    void ImprimirInventario(Interaction& ui);
    void selectArticle(Interaction& ui);
    void computeTotal();
    void editCell(Interaction& ui);
    void ActualizarCategoriaPorSubcategoria(Interaction& ui);

    // The grid: which columns this operator may type into, and more rows as the operator scrolls.
    bool isEditable(const QString& column) const;
    bool canLoadMore() const { return m_articulos.canLoadMore(); }
    void loadMore();
    void refreshList();

    // `writer` wrote COMDIRECTA: the list re-runs its statement, unless this page wrote it (it has its rows).
    void inventoryWrittenBy(const QObject* writer);

Q_SIGNALS:
    // This page wrote COMDIRECTA: the other lists of the inventory are stale.
    void inventoryWritten();

private:
    void showSaleDone(Interaction& ui);
    void refreshNextNumbers();
    void showCurrentRow();
    int currentId() const;
    void patchRow(int id);
    void inventoryChanged();
    void clearArticle();
    // The rows as the stock statement of the sales page restores them for every article, in its own transaction.
    void RecalcularValores(Interaction& ui);

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
    const RolePolicy& m_policy;
    InventoryList m_articulos;
    int m_shownPhotoId = -1;
};
