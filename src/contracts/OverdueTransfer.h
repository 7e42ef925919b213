#pragma once

#include <QList>
#include <QString>

class Clock;
class Database;
class Interaction;
class Session;

// One desktop notice about a contract whose grace date has come.
struct DeadlineNotice
{
    QString name; // "DeadlineNotification_" + the contract number
    QString title; // the article's description
    QString body;
};

// Contracts past their grace date: the pass that moves them into the delinquent portfolio, and the pass
// that raises one desktop notice per overdue contract. Both run on the window's timers; a script runs them
// at once through the portfolio page.
class OverdueTransfer
{
public:
    OverdueTransfer(Database& db, Session& session, const Clock& clock);

    // Moves every contract whose grace date is today or earlier and that is not redeemed ("s"; a NULL
    // PAGO is left too) from RETROVENTA to CARTERA. Each contract moves in its own transaction, so it is
    // always in exactly one of the two tables; a failure ends the pass with the contracts before it moved.
    // Returns how many moved. Shows nothing.
    int PasarVencidosACartera(Interaction& ui);

    // The notices the next pass would raise, in contract order; the grace date is written in the short-date
    // format given.
    QList<DeadlineNotice> avisosVencidos(const QString& shortDateFormat) const;
    // Raises one notice per overdue contract (the window spaces them out; a script gets them all at once).
    void NotificarVencimientos(Interaction& ui, const QString& shortDateFormat);

private:
    Database& m_db;
    Session& m_session;
    const Clock& m_clock;
};
