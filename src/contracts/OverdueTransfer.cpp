#include "contracts/OverdueTransfer.h"

#include "app/Interaction.h"
#include "db/Database.h"

OverdueTransfer::OverdueTransfer(Database& db, Session& session, const Clock& clock)
    : m_db(db)
    , m_session(session)
    , m_clock(clock)
{
}

void OverdueTransfer::PasarVencidosACartera(Interaction&) { }
