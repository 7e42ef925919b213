#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;
class RolePolicy;

// The page "Compras /Directas": suppliers, articles bought into the sales inventory or restocked, the undo of the
// purchase just saved, the day's purchases and the stock.
class PurchasesPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Compras /Directas");

    PurchasesPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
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
