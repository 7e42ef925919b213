/*
 * Wraps QSqlQuery for one statement. The statement is prepared when the object is built, read
 * forward only, and bound to the transaction that was open at that moment. Bind calls and exec
 * return the query itself, so they chain. Every engine failure goes through engineError with the
 * database path and the statement. toInt32, toText and readRowSet convert values and collect
 * result sets for callers.
 */
#include "db/Query.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"

#include <QSqlError>
#include <QSqlRecord>

// m_transaction records the transaction open when the statement was prepared; exec later compares
// it with the current one.
Query::Query(Database& db, const QString& sql)
    : m_db(db)
    , m_transaction(db.currentTransaction())
    , m_query(db.handle())
    , m_sql(sql)
{
    // Rows are read once in order, which is all that next() and readRowSet need.
    m_query.setForwardOnly(true);
    db.noteStatement();
    // A prepare failure carries the statement text but no engine code.
    if (!m_query.prepare(sql))
        throw engineError(db.settings().path, m_query.lastError().text(), sql);
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    // Accepts a name with or without its colon, so "clave" and ":clave" bind the same placeholder.
    m_query.bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
    return *this;
}

Query& Query::exec()
{
    // A statement prepared under one transaction and run after another has begun is refused before
    // it reaches the engine.
    if (m_db.currentTransaction() != m_transaction)
        throw DbError(
            QStringLiteral("Sentencia preparada fuera de la transacción en curso [") + m_sql + QLatin1Char(']'));
    // The driver's native error code is passed on to engineError, so callers such as
    // runWithNumbers can test it for -803 or -913.
    if (!m_query.exec())
        throw engineError(
            m_db.settings().path, m_query.lastError().text(), m_sql, m_query.lastError().nativeErrorCode().toInt());
    return *this;
}

bool Query::next()
{
    // QSqlQuery::next answers false both at the end of the rows and on a failed fetch; the error
    // type tells the two apart.
    if (m_query.next())
        return true;
    // The end of the rows, or a fetch the engine refused (a conflict, a damaged page).
    if (m_query.lastError().type() != QSqlError::NoError)
        throw engineError(m_db.settings().path, m_query.lastError().text(), m_sql);
    return false;
}

QVariant Query::value(int index) const { return m_query.value(index); }

QVariant Query::value(const QString& name) const { return m_query.value(name); }

int Query::numRowsAffected() const { return m_query.numRowsAffected(); }

// Runs unprepared and without the transaction check, for statements that bind no values.
void Query::execDirect(Database& db, const QString& sql)
{
    db.noteStatement();
    QSqlQuery query(db.handle());
    if (!query.exec(sql))
        throw engineError(db.settings().path, query.lastError().text(), sql);
}

qint32 toInt32(const QVariant& value)
{
    // Both NULL and a value that cannot be read as a number become 0.
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok)
        return 0;
    return static_cast<qint32>(number);
}

QString toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Byte arrays are decoded as UTF-8; any other type uses QVariant's own conversion to text.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// Call after exec. Column names are upper-cased, and the loop consumes every remaining row of the
// query.
RowSet readRowSet(Query& query)
{
    RowSet set;
    const QSqlRecord record = query.raw().record();
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i).toUpper();
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        set.rows << row;
    }
    return set;
}
