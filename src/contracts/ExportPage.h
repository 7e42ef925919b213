#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// Tfexpor, "Exportacion/Articulos/retroventa": a client's contracts, one of which is exported to the sales
// inventory.
class ExportPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Exportacion/Articulos/retroventa");

    static inline const QString kIdentificacion = QStringLiteral("Identificacion"); // the box's hint
    static inline const QString kContratos = QStringLiteral("Contratos");
    // Panel "Pasar a Inventario de Retroventa:", showing the selected contract.
    static inline const QString kCliente = QStringLiteral("Cliente");
    static inline const QString kRegistro = QStringLiteral("Registro");
    static inline const QString kDescripcion = QStringLiteral("Descripcion");
    static inline const QString kPrecioCompra = QStringLiteral("Precio/Compra");
    static inline const QString kSubcategoria = QStringLiteral("Sub-categoria:");
    static inline const QString kPrecioVenta = QStringLiteral("Precio/Venta"); // a money box

    static inline const QString kBuscar = QStringLiteral("Buscar Registro");
    static inline const QString kExportar = QStringLiteral("Exportar a Inv/Retroventa");

    explicit ExportPage(const PageContext& context, QObject* parent = nullptr);

    // When the window is created: the contracts with no PAGO at all.
    void activate();

    void BuscarContratosExportar(Interaction& ui);
    void ExportarContratoAVentas(Interaction& ui);

Q_SIGNALS:
    // A contract left custody for the sales inventory: the operation window's lists are stale.
    void articlesMoved();

private:
    void showRows(RowSet rows);
    void showSelectedRow();

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    QVariant m_shownRegistro;
};
