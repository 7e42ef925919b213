#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;
class ClientPanel;

// The page "Adicion al Precio de Compra": money added to an open contract's price, its undo and the day's additions.
class AdditionsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Adicion al Precio de Compra");

    // The top caption "Registro" shows the selected contract; the small panel "Registro" the next addition number.
    static inline const QString kRegistro = QStringLiteral("Registro");
    static inline const QString kSiguiente = QStringLiteral("Registro/Siguiente");
    static inline const QString kFechaDia = QStringLiteral("Consultar Adicion del Dia"); // the day report's date

    // Group " ADICIÓN AL PRECIO DE COMPRA".
    static inline const QString kPrecioCompra = QStringLiteral("Precio/Compra");
    static inline const QString kAdicion = QStringLiteral("Adicion al P/C");
    static inline const QString kDetalle = QStringLiteral("Detalle"); // the selected contract's description

    // Lists: the client's open contracts and the selected contract's additions.
    static inline const QString kContratos = QStringLiteral("Contratos");
    static inline const QString kAdiciones = QStringLiteral("Adiciones");

    // Operations.
    static inline const QString kConsultar = QStringLiteral("Consultar/Cliente");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on a contract
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kEliminar = QStringLiteral("Eliminar");
    static inline const QString kAdicionDelDia = QStringLiteral("Adicion del Dia");

    static inline const QString kNadaQueEliminar = QStringLiteral("No hay una adición guardada para eliminar.");

    AdditionsPage(const PageContext& context, ClientPanel& panel, QObject* parent = nullptr);

    // Each time the operation window becomes active: the date picker and the next number.
    void activate();

    void ConsultarContratosAdicion(Interaction& ui);
    void SeleccionarContratoAdicion(Interaction& ui);
    void GuardarAdicion(Interaction& ui);
    void EliminarAdicion(Interaction& ui);
    void ImprimirAdicionesDelDia(Interaction& ui);

    // The panel's identity now reads `cedula`: contracts and additions listed for another client go.
    void clientIdentityChanged(const QString& cedula);

Q_SIGNALS:
    // An addition or its undo changed the contracts of this identity: the intake page's list of them is stale.
    void contractsChanged(const QString& cedula);

private:
    void listOpenContracts(const QString& cedula);
    void listAdditions();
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
