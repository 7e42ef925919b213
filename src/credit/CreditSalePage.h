#pragma once

#include "base/Page.h"
#include "inventory/ArticlePicker.h"

#include <optional>

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The window "Vender/Credito": one inventory article sold to a registered client who pays it later with cash
// receipts (the window "Recibo de Caja/Ventas a Credito").
class CreditSalePage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tfcredito");
    static inline const QString kCaption = QStringLiteral("Vender/Credito");

    // Header.
    static inline const QString kFecha = QStringLiteral("Fecha");
    static inline const QString kFactura = QStringLiteral("Factura No:"); // the next sale number
    // Client row: the identity typed, and what the client table holds for it.
    static inline const QString kIdentificacion = QStringLiteral("Identificacion");
    static inline const QString kCliente = QStringLiteral("Cliente");
    static inline const QString kResidencia = QStringLiteral("Residencia");
    static inline const QString kTel = QStringLiteral("Tel.");
    // Sale row.
    static inline const QString kArticulo = QStringLiteral("Articulo:");
    static inline const QString kCantidad = QStringLiteral("Cantidad:");
    static inline const QString kPrecio = QStringLiteral("Precio/Venta");
    static inline const QString kTotal = QStringLiteral("Total:");

    // Every inventory row by description, the first batch, more as the grid scrolls.
    static inline const QString kArticulos = QStringLiteral("Articulos");
    static inline const QStringList kArticulosColumns = { QStringLiteral("ID"), QStringLiteral("DETALLE"),
        QStringLiteral("CANTIDAD"), QStringLiteral("MES1"), QStringLiteral("VENTA") };
    static inline const QString kFoto = QStringLiteral("Foto"); // the list's current row only

    // Operations.
    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    static inline const QString kBuscarCliente = QStringLiteral("Identificacion/Enter");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on the list
    static inline const QString kSalirCantidad = QStringLiteral("Salir de Cantidad");
    static inline const QString kSalirPrecio = QStringLiteral("Salir de Precio");
    // The two buttons share the hint "Guardar Factura": the first saves, the second prints.
    static inline const QString kGuardar = QStringLiteral("Guardar Factura");
    static inline const QString kImprimir = QStringLiteral("Imprimir Factura");

    explicit CreditSalePage(const PageContext& context, QObject* parent = nullptr);

    void showWindow();
    void BuscarClienteCredito(Interaction& ui);
    void BuscarYMostrarCliente(const QString& cedula);
    void ElegirArticuloCredito(Interaction& ui);
    void CalcularTotalCredito();
    void GuardarVentaCredito(Interaction& ui);
    void ImprimirFacturaCredito(Interaction& ui);

    // The client search, opened in credit mode, closed with a client chosen.
    void takeClient(const QString& cedula);
    bool canLoadMore() const { return m_articulos.rows().canLoadMore(); }
    void loadMore();
    // `writer` wrote COMDIRECTA: the list re-runs its statement, unless this page wrote it (it re-ran already).
    void inventoryWrittenBy(const QObject* writer);
    // The article a save would sell, nothing until one is chosen and after each sale.
    std::optional<int> chosenArticle() const { return m_articleId; }

Q_SIGNALS:
    // The identity is not a client: the client search opens to find one.
    void searchWindowOpening();
    // A sale was saved: the credit list is stale.
    void saleSaved();
    // Units left the inventory: the other inventory lists are stale.
    void inventoryWritten();

private:
    void refreshList();
    void clearSale();
    QDate saleDate() const;

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ArticlePicker m_articulos;
    std::optional<int> m_articleId;
    // The sale this window saved last: the one its invoice button prints.
    std::optional<int> m_savedSale;
};
