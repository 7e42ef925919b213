#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;

// The page "Adicion al Precio de Compra": money added to an open contract's price, its undo and the day's additions.
class AdditionsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Adicion al Precio de Compra");

    AdditionsPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
        QObject* parent = nullptr);

    // Each time the operation window becomes active: the date picker and the next number.
    void activate();

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ClientPanel& m_panel;
};
