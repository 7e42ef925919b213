#pragma once

class Clock;
class Database;
class Interaction;
class Session;

// Contracts past their grace date: the pass that moves them into the delinquent portfolio, and the pass
// that raises one desktop notice per overdue contract.
class OverdueTransfer
{
public:
    OverdueTransfer(Database& db, Session& session, const Clock& clock);

    void PasarVencidosACartera(Interaction& ui);

private:
    Database& m_db;
    Session& m_session;
    const Clock& m_clock;
};
