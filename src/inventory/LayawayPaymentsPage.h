#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The window "Recibo/Ingreso/Plan separe": the instalments of the layaway plans, until a plan's balance reaches
// zero and it closes.
class LayawayPaymentsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tfrecibo");
    static inline const QString kCaption = QStringLiteral("Recibo/Ingreso/Plan separe");

    static inline const QString kCliente = QStringLiteral("Cliente"); // the chosen client's name line
    static inline const QString kFecha = QStringLiteral("Fecha");
    // The chosen plan, read-only.
    static inline const QString kPlan = QStringLiteral("Plan");
    static inline const QString kArticulo = QStringLiteral("Articulo");
    static inline const QString kSaldo = QStringLiteral("Saldo");
    static inline const QString kMonto = QStringLiteral("Total / Pago:");
    // The payment history box, one line per payment.
    static inline const QString kPagos = QStringLiteral("Pagos");

    // The client picker: the clients with an open plan, by name, each with its identity.
    static inline const QString kClientes = QStringLiteral("Identificacion  /   Cliente");
    // The chosen client's plans, open and closed, oldest first.
    static inline const QString kPlanes = QStringLiteral("Planes");

    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    // A pick in the client picker: select the row first.
    static inline const QString kElegirCliente = QStringLiteral("Elegir Cliente");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on a plan
    static inline const QString kAceptar = QStringLiteral("Aceptar");
    static inline const QString kImprimir = QStringLiteral("Imprimir");

    static inline const QString kSinPagos = QStringLiteral("Sin pagos registrados.");

    explicit LayawayPaymentsPage(const PageContext& context, QObject* parent = nullptr);

    void showWindow();
    // A client chosen in the picker: its plans and its name line.
    void clientChosen(Interaction& ui);
    void selectPlan(Interaction& ui);
    void MostrarPagosDelPlan(int plan);
    void RegistrarPagoPlan(Interaction& ui);
    void ImprimirPagosPlan(Interaction& ui);

Q_SIGNALS:
    // A payment was recorded: the plan lists are stale.
    void paymentRecorded();

private:
    // Lists the plans of the client in that row of the picker; false when the client is not in CLIENTE.
    bool showClient(int row);
    void listPlans(qint64 clienteId);
    void clearPlan();

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
};
