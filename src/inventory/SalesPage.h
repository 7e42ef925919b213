#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;
class RolePolicy;

// The page "Inventario/Compra Directa/Articulos en venta": the counter sale by number, description or barcode, its
// invoice and reversal, cost additions, the day's sales and the inventory.
class SalesPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Inventario/Compra Directa/Articulos en venta");

    SalesPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
        const RolePolicy& policy, QObject* parent = nullptr);

    // Each time the operation window becomes active.
    void activate();

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
    const RolePolicy& m_policy;
};
