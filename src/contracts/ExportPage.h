#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;

// Tfexpor: a client's contract exported to the sales inventory.
class ExportPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Exportacion/Articulos/retroventa");

    ExportPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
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
