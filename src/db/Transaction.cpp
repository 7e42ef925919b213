#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>

Transaction::Transaction(Database& db)
    : m_db(db)
{
    QSqlDatabase handle = m_db.handle();
    if (!handle.transaction())
        throw DbError(QStringLiteral("No se pudo iniciar la transacción: ") + handle.lastError().text());
    m_db.beginTransactionMark();
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        m_db.handle().rollback();
        m_db.endTransactionMark();
    }
}

void Transaction::commit()
{
    QSqlDatabase handle = m_db.handle();
    if (!handle.commit())
        throw DbError(QStringLiteral("No se pudo confirmar la transacción: ") + handle.lastError().text());
    m_db.endTransactionMark();
    m_open = false;
}
