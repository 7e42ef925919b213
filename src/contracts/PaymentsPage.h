#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;
class ClientPanel;
struct Refusal;

// The page "Pago Mensual  de Prorroga/Capital": extension payments that move the grace date, capital payments that
// lower the price or redeem the contract, their undo and the day's payments.
class PaymentsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Pago Mensual  de Prorroga/Capital");

    // Top row.
    static inline const QString kCliente = QStringLiteral("Cliente"); // the client's name; the caption while empty
    static inline const QString kFechaDia = QStringLiteral("Consultar Ingresos del Dia"); // the day report's date
    // The small panel: its caption "Registro" shows the selected contract; its field the next payment number.
    static inline const QString kRegistro = QStringLiteral("Registro");
    static inline const QString kSiguiente = QStringLiteral("Registro/Siguiente");

    // Group "Pago de Prorroga".
    static inline const QString kProrrogaGroup = QStringLiteral("Pago de Prorroga");
    static inline const QString kFechaInicio = QStringLiteral("Fecha (i):");
    static inline const QString kProrroga = QStringLiteral("Prorroga:");
    static inline const QString kMeses = QStringLiteral("Meses:"); // "", "1", "2", "3" or "4"
    static inline const QString kTotal = QStringLiteral("Total:");
    static inline const QString kDescripcionProrroga = QStringLiteral("Descripcion/Pago/Interes");

    // Group "Abono o Pago Total al Precio/Compra".
    static inline const QString kAbonoGroup = QStringLiteral("Abono o Pago Total al Precio/Compra");
    static inline const QString kPrecioCompra = QStringLiteral("Precio/Compra");
    static inline const QString kTotalAbono = QStringLiteral("Total/Abono/");
    static inline const QString kDescripcionAbono = QStringLiteral("Descripcion/Pago o Abono /Precio de Compra");

    // Lists: the client's open contracts (with their pictures) and the selected contract's payments.
    static inline const QString kContratos = QStringLiteral("Contratos");
    static inline const QString kPagos = QStringLiteral("Pagos");
    static inline const QString kFoto = QStringLiteral("foto"); // the picture of the contract the list points at

    // Operations.
    static inline const QString kContinuar = QStringLiteral("Continuar");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on a contract
    static inline const QString kElegirMeses = QStringLiteral("Elegir Meses"); // a pick in the "Meses:" list
    static inline const QString kGuardarProrroga = QStringLiteral("Pago de Prorroga/Guardar");
    static inline const QString kEliminarProrroga = QStringLiteral("Pago de Prorroga/Eliminar");
    static inline const QString kGuardarAbono = QStringLiteral("Abono o Pago Total al Precio/Compra/Guardar");
    static inline const QString kEliminarAbono = QStringLiteral("Abono o Pago Total al Precio/Compra/Eliminar");
    static inline const QString kIngresosDelDia = QStringLiteral("Ingresos del Dia");

    // What the operator is told when an undo has nothing of this page to act on.
    static inline const QString kNadaQueEliminar = QStringLiteral("No hay un pago guardado para eliminar.");
    // A payment or an undo for a contract that is not the client's on the panel.
    static inline const QString kOtroCliente
        = QStringLiteral("El contrato %1 no es del cliente de la identificación %2. Busque al cliente del contrato, "
                         "presione Continuar y seleccione el contrato de nuevo.");

    PaymentsPage(const PageContext& context, ClientPanel& panel, QObject* parent = nullptr);

    // Each time the operation window becomes active: the date picker and the next number.
    void activate();

    void MostrarContratosCliente(Interaction& ui);
    void SeleccionarContratoPago(Interaction& ui);
    void CalcularTotalProrroga(Interaction& ui);
    void GuardarPagoProrroga(Interaction& ui);
    void GuardarAbonoCapital(Interaction& ui);
    // Both "Eliminar" buttons undo the payment this page saved last, whatever its kind.
    void EliminarPago(Interaction& ui);
    void ImprimirIngresosDelDia(Interaction& ui);

    // The panel's identity now reads `cedula`: contracts and payments listed for another client go.
    void clientIdentityChanged(const QString& cedula);

Q_SIGNALS:
    // A payment or its undo changed the contracts of this identity: the intake page's list of them is stale.
    void contractsChanged(const QString& cedula);

private:
    struct Contract;
    struct CapitalPayment;

    std::optional<CapitalPayment> capitalPaymentFromFields(Interaction& ui, const QString& cedula);
    std::optional<Refusal> writeCapitalPayment(CapitalPayment& payment);
    void showCapitalPaymentSaved(Interaction& ui, const CapitalPayment& payment);

    void clearSelection();
    void listOpenContracts(const QString& cedula);
    void listPayments(int registro);
    void refreshNextNumbers();
    void refreshIntakeList(const QString& cedula);

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
    // The identity whose contracts the list shows: the lists are for that client only.
    QString m_listedCedula;
};
