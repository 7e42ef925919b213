#pragma once

#include "base/RowSet.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Database;

// A prepared statement on the shared connection that throws DbError instead of returning false.
class Query
{
public:
    Query(Database& db, const QString& sql);

    Query& bind(const QString& name, const QVariant& value);
    Query& exec();
    bool next();
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    int numRowsAffected() const;
    QSqlQuery& raw() { return m_query; }

    // Runs a statement with no parameters and no result (DDL and the like), unprepared.
    static void execDirect(Database& db, const QString& sql);

private:
    Database& m_db;
    quint64 m_transaction;
    QSqlQuery m_query;
    QString m_sql;
};

// NULL, empty text or a value that is not a number reads as 0, as the lists and sums expect.
qint32 toInt32(const QVariant& value);
// Text BLOBs arrive as bytes; everything else as the driver gives it.
QString toText(const QVariant& value);

// Reads every remaining row of an executed query; column names in capitals.
RowSet readRowSet(Query& query);
