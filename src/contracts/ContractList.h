#pragma once

#include "base/RowSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;

// Which rows of a contract table (RETROVENTA, CARTERA) a list shows and in which order.
struct ContractQuery
{
    enum class Order {
        NewestFirst, // FECHAI DESC, then the key DESC: a descending index on (FECHAI, key) gives it without sorting
        Stored, // no order asked for: as the table stores them
    };

    QString where; // the condition, without WHERE; empty for every row
    QVariantMap binds;
    Order order = Order::NewestFirst;

    bool operator==(const ContractQuery& other) const
    {
        return where == other.where && binds == other.binds && order == other.order;
    }
};

// The rows of a contract list, a batch at a time. The rows are long (a description of a thousand characters),
// so they are never sorted in the database: the keys come in order from an index, and only the batch the grid
// shows is read in full. The list remembers the record versions it showed, so that re-running it (each time the
// operation window becomes active) reads the full rows again only when one of them changed.
class ContractList
{
public:
    ContractList(Database& db, QString table, QString key, QStringList columns, int batch = 100);

    bool isOpen() const { return m_open; }
    const ContractQuery& query() const { return m_query; }

    // Replaces the statement and returns its first batch.
    RowSet run(ContractQuery query);
    // The statement again, as far down as it had been loaded; nothing when the rows it would show are the same
    // records in the same versions (and the same day, which computed columns such as CARTERA.DIAS follow).
    std::optional<RowSet> refresh();
    bool canLoadMore() const { return m_open && m_more; }
    // One more batch after the rows already loaded; every row loaded so far comes again.
    RowSet loadMore();

private:
    RowSet load(int count);
    QString filter() const;
    QString order(const QString& alias) const;

    struct Mark
    {
        QVariant key;
        QVariant version;
        bool operator==(const Mark& other) const { return key == other.key && version == other.version; }
    };
    QList<Mark> marks(int count);

    Database& m_db;
    QString m_table;
    QString m_key;
    QStringList m_columns;
    int m_batch;
    ContractQuery m_query;
    bool m_open = false;
    bool m_more = false;
    int m_loaded = 0;
    QList<Mark> m_marks; // the rows loaded and the one past them
    QVariant m_day; // the database's CURRENT_DATE when they were loaded
};

// The condition on an integer key column that matches the numbers whose decimal text starts with `prefix`, as
// "CAST(column AS VARCHAR(12)) STARTING WITH prefix" would, but as key ranges an index can read: "12" is 12, 120
// to 129, 1200 to 1299 and so on up to the integer range. Its bound values go into `binds`.
QString numberPrefixCondition(const QString& column, const QString& prefix, QVariantMap& binds);
