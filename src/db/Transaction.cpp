/*
 * Runs one explicit transaction on the database's shared handle: the constructor starts it, and
 * then either commit() or the destructor's rollback ends it.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"

#include <QSqlError>

Transaction::Transaction(Database& db)
    : m_db(db)
{
    QSqlDatabase handle = m_db.handle();
    if (!handle.transaction())
        throw engineError(m_db.settings().path, handle.lastError().text(), QStringLiteral("(inicio de transacción)"));
    // The mark and the count are raised only after the engine started the transaction, so a failed
    // start leaves both alone and the destructor does nothing.
    m_db.beginTransactionMark();
    m_open = true;
    ++s_open;
}

Transaction::~Transaction()
{
    if (m_open) {
        m_db.handle().rollback();
        m_db.endTransactionMark();
        --s_open;
    }
}

void Transaction::commit()
{
    QSqlDatabase handle = m_db.handle();
    // When the commit fails, m_open stays true, so the destructor still rolls back, clears the
    // mark and lowers the count.
    if (!handle.commit())
        throw engineError(
            m_db.settings().path, handle.lastError().text(), QStringLiteral("(confirmación de transacción)"));
    m_db.endTransactionMark();
    m_open = false;
    --s_open;
}
