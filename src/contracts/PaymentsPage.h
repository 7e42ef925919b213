#pragma once

#include "app/Page.h"

class Clock;
class Database;
class Session;
class Settings;
class ClientPanel;

// The page "Pago Mensual  de Prorroga/Capital": extension payments that move the grace date, capital payments that
// lower the price or redeem the contract, their undo and the day's payments.
class PaymentsPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Pago Mensual  de Prorroga/Capital");

    PaymentsPage(Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel,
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
