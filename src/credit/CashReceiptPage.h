#pragma once

#include "base/Page.h"

#include <optional>

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The window "Recibo de Caja/Ventas a Credito": the payments on the credit sales, until a sale's pending amount
// reaches zero and the sale is deleted.
class CashReceiptPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tfrecibocaja");
    static inline const QString kCaption = QStringLiteral("Recibo de Caja/Ventas a Credito");

    // Header: the next receipt number and today.
    static inline const QString kRecibo = QStringLiteral("Recibo No:");
    static inline const QString kFecha = QStringLiteral("Fecha");
    // Payment row.
    static inline const QString kPago = QStringLiteral("Pago/Abono:");
    // Detail row.
    static inline const QString kArticulo = QStringLiteral("Articulo");
    static inline const QString kFormaPago = QStringLiteral("Forma de Pago:");
    static inline const QString kObservacion = QStringLiteral("Observaccion del Pago.");
    static inline const QString kSaldo = QStringLiteral("Saldo");

    static inline const QString kContado = QStringLiteral("CONTADO");
    static inline const QString kTransferencia = QStringLiteral("TRAFERENCIA");

    // The client picker: the clients with a credit sale by name, each with its identity.
    static inline const QString kClientes = QStringLiteral("Clientes:");
    // The chosen client's sales, oldest first.
    static inline const QString kVentas = QStringLiteral("Ventas");
    static inline const QStringList kVentasColumns
        = { QStringLiteral("ID_VENTA"), QStringLiteral("CEDULA"), QStringLiteral("PRODUCTO"),
              QStringLiteral("MONTO_PENDIENTE"), QStringLiteral("DIAS_PASADOS"), QStringLiteral("GANANCIA") };

    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    static inline const QString kActivar = QStringLiteral("Activar"); // the window becomes active
    // A pick in the client picker: select the row first.
    static inline const QString kElegirCliente = QStringLiteral("Elegir Cliente");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on a sale
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kImprimir = QStringLiteral("Imprimir");

    explicit CashReceiptPage(const PageContext& context, QObject* parent = nullptr);

    void showWindow();
    void activate();
    void ListarClientesCredito();
    void ListarVentasCliente(Interaction& ui);
    void ElegirVentaRecibo(Interaction& ui);
    void GuardarReciboCaja(Interaction& ui);
    void ImprimirReciboCaja(Interaction& ui);

Q_SIGNALS:
    // A receipt was saved: the credit list is stale.
    void receiptSaved();

private:
    // The sale a payment goes to, as chosen in the list.
    struct ChosenSale
    {
        int idVenta = 0;
        QString cedula;
    };

    void listSales(const QString& cedula);
    void clearPayment();
    QDate receiptDate() const;

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    std::optional<ChosenSale> m_sale;
    QString m_cedula; // the client whose sales are listed
    // The receipt this window saved last: the one its print button prints.
    std::optional<int> m_savedReceipt;
};
