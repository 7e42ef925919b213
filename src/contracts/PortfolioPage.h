#pragma once

#include "base/Page.h"
#include "contracts/ContractList.h"
#include "contracts/OverdueTransfer.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The page "Cartera/Morosos": the delinquent portfolio, searched, printed, its rows exported for sale or
// returned to the contracts with a new grace date. It also runs the two passes over overdue contracts.
class PortfolioPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Cartera/Morosos");

    static inline const QString kBuscar = QStringLiteral("Buscar/Identificaccion/Clientes:");
    // The portfolio rows (CARTERA), the picture of the one the list points at, the pick lists of the
    // editable cells, and what an edited cell of the selected row now holds.
    static inline const QString kCartera = QStringLiteral("Cartera");
    static inline const QString kFoto = QStringLiteral("foto");
    static inline const QString kCategorias = QStringLiteral("Categorias"); // CATEGORIA
    static inline const QString kSubcategorias = QStringLiteral("Subcategorias"); // SUBCATEGORIA
    static inline const QString kFilaCategoria = QStringLiteral("Fila/Categoria");
    static inline const QString kFilaSubcategoria = QStringLiteral("Fila/Subcategoria");

    // The two panels show the selected row; "Precio/Compra" is one field shown in both. A move takes the
    // values from here.
    // "Pasar a Inventario de Ventas".
    static inline const QString kIdreg = QStringLiteral("Idreg");
    static inline const QString kIdentificacion = QStringLiteral("Identificacion:");
    static inline const QString kDescripcion = QStringLiteral("Descripcion ");
    static inline const QString kPrecioCompra = QStringLiteral("Precio/Compra");
    static inline const QString kPrecioVenta = QStringLiteral("Precio/Venta"); // typed, not the row's
    // "Pasar a Inventario de Retroventa:".
    static inline const QString kCliente = QStringLiteral("Cliente");
    static inline const QString kCategoria = QStringLiteral("Categoria");
    static inline const QString kSubcategoria = QStringLiteral("SubCategoria");
    static inline const QString kProrroga = QStringLiteral("Prorroga");
    static inline const QString kPrecioVentaRV = QStringLiteral("Precio/Venta R-V");
    static inline const QString kFechaI = QStringLiteral("Fecha(I).");
    static inline const QString kFechaGracia = QStringLiteral("Fecha de Gracia"); // picked; today on activation

    // Operations.
    static inline const QString kTecla = QStringLiteral("Tecla"); // a key in the search box
    static inline const QString kExportar = QStringLiteral("Exportar");
    static inline const QString kDevolver = QStringLiteral("Exportar a Inv/Retroventa");
    static inline const QString kConsultar = QStringLiteral("Consultar/Vens.");
    static inline const QString kInventario = QStringLiteral("Inventario/Cartera/Vencidad");
    static inline const QString kEditarCategoria = QStringLiteral("Editar Categoria");
    static inline const QString kEditarSubcategoria = QStringLiteral("Editar Subcategoria");
    static inline const QString kInsertarFila = QStringLiteral("Insertar fila"); // a key that would add a row
    // The two timer passes, run at once (the window runs them from its timers).
    static inline const QString kPasarVencidos = QStringLiteral("PasarVencidosACartera");
    static inline const QString kNotificar = QStringLiteral("NotificarVencimientos");

    explicit PortfolioPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the portfolio again (the chosen row stays chosen), the
    // pick lists, and today in "Fecha de Gracia".
    void activate();
    // The portfolio again, as the page first lists it.
    void refresh();
    // The list holds a batch of rows at a time; the grid asks for the next as it scrolls down (and a script's
    // selection, for a row not loaded yet).
    Q_INVOKABLE bool canLoadMore() const;
    Q_INVOKABLE void loadMore();

    void BuscarCarteraPorCliente(Interaction& ui);
    void ExportarCarteraAVentas(Interaction& ui);
    void DevolverCarteraARetroventa(Interaction& ui);
    void ConsultarVencidos(Interaction& ui);
    void ImprimirCarteraVencida(Interaction& ui);
    void PasarVencidosACartera(Interaction& ui);
    void NotificarVencimientos(Interaction& ui);
    void editCategory(Interaction& ui);
    void editSubcategory(Interaction& ui);

Q_SIGNALS:
    // Rows entered or left the contracts or the sales inventory: the other lists that show them are stale.
    void articlesMoved();
    // "Consultar/Vens." in the window: one more transfer pass half a second later.
    void transferRequested();

private:
    void showRows(RowSet rows);
    void showSelectedRow();
    void clearPanels();
    void writeCell(const QString& column, const QString& value);

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    OverdueTransfer m_overdue;
    ContractList m_cartera;
    QVariant m_shownId; // the CARTERA.ID the panels show
    bool m_reloading = false;
};
