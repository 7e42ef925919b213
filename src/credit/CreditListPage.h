#pragma once

#include "base/Page.h"

class Clock;
class Database;
class RolePolicy;
class Settings;
struct PageContext;

// The page "Ventas/Credito" of the operation window, for administrators only: the credit sales still owed, the
// receipts of a sale's client, and the two credit reports.
class CreditListPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Ventas/Credito");

    static inline const QString kBuscar = QStringLiteral("Buscar Cliente:");
    // Box "Consultar Credito del Dia": the day the report lists, today at each activation.
    static inline const QString kFechaDia = QStringLiteral("Consultar Credito del Dia");
    static inline const QString kVentas = QStringLiteral("Ventas");
    static inline const QStringList kVentasColumns = { QStringLiteral("ID_VENTA"), QStringLiteral("PRODUCTO"),
        QStringLiteral("CEDULA"), QStringLiteral("CLIENTES"), QStringLiteral("DIAS_PASADOS"),
        QStringLiteral("FECHA_VENTA"), QStringLiteral("COSTO_TOTAL"), QStringLiteral("GANANCIA"),
        QStringLiteral("MONTO_TOTAL"), QStringLiteral("MONTO_PENDIENTE") };
    static inline const QString kRecibos = QStringLiteral("Recibos");
    static inline const QStringList kRecibosColumns
        = { QStringLiteral("FECHA_PAGO"), QStringLiteral("MONTO_PAGADO"), QStringLiteral("OBSERVACION") };

    // A change of the text in "Buscar Cliente:": the field holds the new text.
    static inline const QString kFiltrar = QStringLiteral("Buscar Cliente:/Cambio");
    static inline const QString kMostrarRecibos = QStringLiteral("Mostrar Recibos"); // double-click on a sale
    static inline const QString kCartera = QStringLiteral("Cartera por Cobrar"); // the icon button
    static inline const QString kDelDia = QStringLiteral("Credido /Dia");

    explicit CreditListPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the list and the day.
    void activate();
    // A sale or a receipt was saved: the list is read again with the filter it has. Nothing for a role that does
    // not see the page.
    void refresh();
    void FiltrarVentasCredito(Interaction& ui);
    void MostrarRecibosCliente(Interaction& ui);
    void ImprimirCarteraPorCobrar(Interaction& ui);
    void ImprimirCreditosDelDia(Interaction& ui);

private:
    void listSales();

    Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    const RolePolicy& m_policy;
};
