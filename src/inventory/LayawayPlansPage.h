#pragma once

#include "base/Page.h"

class Clock;
class Database;
class RolePolicy;
class Settings;
struct PageContext;

// The page "Inventario/Plan Separe" of the operation window, for administrators only: every layaway plan, newest
// first, and the two plan reports.
class LayawayPlansPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Inventario/Plan Separe");

    // Box "Consultar plan separe del Dia": the day the report lists, today at each activation.
    static inline const QString kFechaDia = QStringLiteral("Consultar plan separe del Dia");
    static inline const QString kPlanes = QStringLiteral("Planes");
    static inline const QStringList kPlanesColumns = { QStringLiteral("ID"), QStringLiteral("ARTICULO"),
        QStringLiteral("COSTO"), QStringLiteral("VENTA"), QStringLiteral("SALDO"), QStringLiteral("GANACIA"),
        QStringLiteral("FECHAINICIO"), QStringLiteral("NOMBRECL") };

    static inline const QString kInventario = QStringLiteral("Inventario de Plan Separe"); // the icon button
    static inline const QString kDelDia = QStringLiteral("Plan/S del Dia");

    explicit LayawayPlansPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the list and the day.
    void activate();
    // A plan was opened or paid: the list is read again. Nothing for a role that does not see the page.
    void refresh();
    void ImprimirInventarioPlanSepare(Interaction& ui);
    void ImprimirPlanesDelDia(Interaction& ui);

private:
    Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    const RolePolicy& m_policy;
};
