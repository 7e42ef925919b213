#pragma once

#include "base/Page.h"
#include "contracts/ContractList.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The page "Invenatrio/Retroventa/Art. en custodia": the open contracts as articles in custody, searched,
// their category and subcategory edited in the list, one exported to the sales inventory, all printed.
class CustodyPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Invenatrio/Retroventa/Art. en custodia");

    // Search bar.
    static inline const QString kBuscarCliente = QStringLiteral("Buscar/Identificaccion/Clientes/Idregistro:");
    static inline const QString kBuscarRegistro = QStringLiteral("Buscar por IDREG");
    // The articles in custody (RETROVENTA rows), the picture of the one the list points at, and the pick
    // lists of the editable cells.
    static inline const QString kArticulos = QStringLiteral("Articulos");
    static inline const QString kFoto = QStringLiteral("foto");
    static inline const QString kCategorias = QStringLiteral("Categorias"); // CATEGORIA
    static inline const QString kSubcategorias = QStringLiteral("Subcategorias"); // SUBCATEGORIA
    // What an edited cell of the selected row now holds.
    static inline const QString kFilaCategoria = QStringLiteral("Fila/Categoria");
    static inline const QString kFilaSubcategoria = QStringLiteral("Fila/Subcategoria");
    // Panel "Pasar a Inventario de Ventas". The number and the two captions show the chosen contract; empty,
    // the panel shows the captions "Registro", "Categoria" and "SubCategoria" themselves.
    static inline const QString kRegistro = QStringLiteral("Registro");
    static inline const QString kIdentificacion = QStringLiteral("Identificacion:");
    static inline const QString kDescripcion = QStringLiteral("Descripcion ");
    static inline const QString kPrecioCompra = QStringLiteral("Precio/Compra");
    static inline const QString kPrecioVenta = QStringLiteral("Precio/Venta");
    static inline const QString kCategoria = QStringLiteral("Categoria");
    static inline const QString kSubcategoria = QStringLiteral("SubCategoria");

    // Operations.
    static inline const QString kTeclaCliente = QStringLiteral("Tecla Cliente"); // a key in the identity/name box
    static inline const QString kTeclaRegistro = QStringLiteral("Tecla IDREG"); // a key in the IDREG box
    static inline const QString kElegir = QStringLiteral("Elegir"); // double-click on the selected row
    static inline const QString kExportar = QStringLiteral("Exportar");
    static inline const QString kInventario = QStringLiteral("Inventario/Retroventa");
    static inline const QString kEditarCategoria = QStringLiteral("Editar Categoria");
    static inline const QString kEditarSubcategoria = QStringLiteral("Editar Subcategoria");
    static inline const QString kInsertarFila = QStringLiteral("Insertar fila"); // a key that would add a row

    explicit CustodyPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the open contracts again (the chosen one stays chosen)
    // and the pick lists.
    void activate();
    // The open contracts again, as the page first lists them.
    void refresh();
    // The list holds a batch of rows at a time; the grid asks for the next as it scrolls down (and a script's
    // selection, for a row not loaded yet).
    Q_INVOKABLE bool canLoadMore() const;
    Q_INVOKABLE void loadMore();

    void BuscarCustodiaPorCliente(Interaction& ui);
    void BuscarCustodiaPorRegistro(Interaction& ui);
    void ElegirArticuloCustodia(Interaction& ui);
    void ExportarCustodiaAVentas(Interaction& ui);
    void ImprimirInventarioRetroventa(Interaction& ui);
    void editCategory(Interaction& ui);
    void editSubcategory(Interaction& ui);

Q_SIGNALS:
    // An article left custody for the sales inventory: the other lists that show it are stale.
    void articlesMoved();
    // The operator chose to see the contracts of the client of an article in custody: the client panel takes
    // that client as after a search.
    void clientChosen(const QString& cedula, Interaction& ui);

private:
    void showRows(RowSet rows);
    void showPicture();
    void writeCell(const QString& column, const QString& value, Interaction& ui);

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ContractList m_articulos;
    QVariant m_pictureOf; // the contract whose picture the page shows
    bool m_reloading = false;
};
