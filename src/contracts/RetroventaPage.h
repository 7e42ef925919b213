#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;
class ClientPanel;

// The common band of the first page, "*Compra con Pacto de Retroventa*": term, rate, the computed dates
// and repurchase price, the next contract number, the client's open contracts, "Eliminar" and the day
// list. The three sub-pages (IntakeSubPage) compute and save through it.
class RetroventaPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("*Compra con Pacto de Retroventa*");
    static inline const QString kPlazo = QStringLiteral("Plazo:");
    static inline const QString kProrroga = QStringLiteral("Prorroga(%)");
    static inline const QString kFechaPago = QStringLiteral("Fecha de pago.");
    static inline const QString kPlazoExtra = QStringLiteral("Plazo Extra");
    static inline const QString kPrecioVenta = QStringLiteral("Precio/Venta R-V");
    static inline const QString kRegistro = QStringLiteral("Registro:");
    // The two computed values the operator does not see.
    static inline const QString kProrrogaMensual = QStringLiteral("Prorroga mensual");
    static inline const QString kProrrogaTotal = QStringLiteral("Prorroga total");
    static inline const QString kFechaDia = QStringLiteral("Fecha del dia"); // the date picker of the day list
    static inline const QString kContratos = QStringLiteral("Contratos");
    static inline const QString kEliminar = QStringLiteral("Eliminar");
    static inline const QString kDelDia = QStringLiteral("Retroventa  del Dia");
    static inline const QString kNadaQueEliminar = QStringLiteral("No hay un contrato guardado para eliminar.");
    // %1 the contract's number.
    static inline const QString kContratoConPagos
        = QStringLiteral("El contrato %1 ya tiene pagos o adiciones: no se eliminó nada.");

    RetroventaPage(const PageContext& context, ClientPanel& panel, QObject* parent = nullptr);

    // "Registro:" takes the next free contract number.
    void refreshRegistro();
    // The contract list: the client's open contracts.
    void listContracts(const QString& cedula);
    // Undoes the intake this terminal saved last, while it is still the last save of the operation window and
    // nothing rests on the contract: the contract, its intake ledger rows and its payout go together.
    void EliminarRetroventa(Interaction& ui);
    void ImprimirRetroventasDelDia(Interaction& ui);
    // Sets the day list's date picker to today.
    void resetDayPicker();

    Database& db() { return m_db; }
    Session& session() { return m_session; }
    const Settings& settings() const { return m_settings; }
    const Clock& clock() const { return m_clock; }
    ClientPanel& panel() { return m_panel; }

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
};
