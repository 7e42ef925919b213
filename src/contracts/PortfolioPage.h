#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;

// The page "Cartera/Morosos": the delinquent portfolio, exported for sale or returned to the contracts.
class PortfolioPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Cartera/Morosos");

    PortfolioPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
        QObject* parent = nullptr);

    // Each time the operation window becomes active.
    void activate();

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
};
