/*
 * Fills one list of a page from COMDIRECTA a batch at a time. run stores an InventoryQuery and
 * loads its first batch, loadMore and loadAll extend it, and refresh reloads as many rows as were
 * shown. Every path goes through load. load limits the SELECT with ROWS 1 TO :hasta, asks for one
 * extra row to learn whether more remain, and hands the trimmed rows to Page::setList. sum totals
 * a column over the same condition with no row limit.
 */
#include "inventory/InventoryList.h"

#include "base/Page.h"
#include "base/RowSet.h"
#include "db/Database.h"
#include "db/Query.h"

#include <array>
#include <limits>

namespace {

// COMDIRECTA.FECHA has only an ascending index, so "newest first" over the whole table sorts every row (about
// a tenth of a second at 100 000 articles). The newest rows are found instead among those dated after a
// cut-off, which the index reads directly; the cut-off moves back until it holds enough rows, and only a
// table with too few rows in the last eight years is sorted whole.
constexpr std::array<int, 4> kWindowDays { 31, 183, 730, 2922 };

// Qualifies each column with the alias c of the newest-first join. For example, {ID, DETALLE}
// becomes "c.ID, c.DETALLE".
QString prefixed(const QStringList& columns)
{
    QStringList list;
    for (const QString& column : columns)
        list << QStringLiteral("c.") + column;
    return list.join(QStringLiteral(", "));
}

// Empty conditions are dropped and the rest are parenthesised so an OR inside one cannot bind
// across the AND. For example, {"A OR B", ""} gives " WHERE (A OR B)", and no conditions give an
// empty string.
QString whereClause(const QStringList& conditions)
{
    QStringList present;
    for (const QString& condition : conditions)
        if (!condition.isEmpty())
            present << QLatin1Char('(') + condition + QLatin1Char(')');
    return present.isEmpty() ? QString() : QStringLiteral(" WHERE ") + present.join(QStringLiteral(" AND "));
}

RowSet runRows(Database& db, const QString& sql, const QVariantMap& binds)
{
    Query query(db, sql);
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    return readRowSet(query);
}

} // namespace

QByteArray articlePhoto(Database& db, int id)
{
    if (id < 0)
        return {};
    try {
        Query query(db, QStringLiteral("SELECT FOTO FROM COMDIRECTA WHERE ID = :id"));
        query.bind(QStringLiteral("id"), id).exec();
        if (query.next())
            return query.value(0).toByteArray();
    } catch (const std::exception&) {
    }
    return {};
}

InventoryList::InventoryList(Database& db, Page& page, QString listName, QStringList columns, int batch)
    : m_db(db)
    , m_page(page)
    , m_listName(std::move(listName))
    , m_columns(std::move(columns))
    , m_batch(batch)
{
}

void InventoryList::run(InventoryQuery query, const QDate& today)
{
    m_query = std::move(query);
    load(m_batch, today);
}

// max keeps a refresh from going below one batch. With batch 100 and 250 rows loaded it reloads
// 250; before any load m_loaded is 0, so it loads 100.
void InventoryList::refresh(const QDate& today) { load(std::max(m_batch, m_loaded), today); }

void InventoryList::loadMore(const QDate& today)
{
    if (canLoadMore())
        load(m_loaded + m_batch, today);
}

void InventoryList::loadAll(const QDate& today)
{
    if (canLoadMore())
        load(std::numeric_limits<int>::max() - 1, today);
}

void InventoryList::load(int count, const QDate& today)
{
    // One row past the batch tells whether there are more.
    const int wanted = count + 1;
    QVariantMap binds = m_query.binds;
    binds.insert(QStringLiteral("hasta"), wanted);
    RowSet rows;
    switch (m_query.order) {
    case InventoryQuery::Order::ByDetalle:
    case InventoryQuery::Order::ById: {
        const QString order
            = m_query.order == InventoryQuery::Order::ById ? QStringLiteral("ID") : QStringLiteral("DETALLE");
        rows = runRows(m_db,
            QStringLiteral("SELECT ") + m_columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM COMDIRECTA")
                + whereClause({ m_query.where }) + QStringLiteral(" ORDER BY ") + order
                + QStringLiteral(" ROWS 1 TO :hasta"),
            binds);
        break;
    }
    case InventoryQuery::Order::NewestFirst: {
        // The inner query picks only the IDs of the newest :hasta rows. The outer join then reads
        // the named columns for just those rows and sorts them again, because a join does not keep
        // the inner order.
        auto newest = [&](const QString& window) -> QString {
            return QStringLiteral("SELECT ") + prefixed(m_columns) + QStringLiteral(" FROM (SELECT ID FROM COMDIRECTA")
                + whereClause({ m_query.where, window })
                + QStringLiteral(" ORDER BY FECHA DESC, ID DESC ROWS 1 TO :hasta) k JOIN COMDIRECTA c ON c.ID = k.ID "
                                 "ORDER BY c.FECHA DESC, c.ID DESC");
        };
        bool enough = false;
        if (today.isValid()) {
            // Each window is tried in turn until it holds at least wanted rows. For example, with
            // 101 wanted, 60 rows in the last 31 days but 300 in the last 183 days, the loop stops
            // at 183.
            for (const int days : kWindowDays) {
                QVariantMap windowed = binds;
                windowed.insert(QStringLiteral("desde"), today.addDays(-days));
                rows = runRows(m_db, newest(QStringLiteral("FECHA >= :desde")), windowed);
                if (rows.size() >= wanted) {
                    enough = true;
                    break;
                }
            }
        }
        // An invalid today skips the windows entirely, so the whole table is sorted.
        if (!enough)
            rows = runRows(m_db, newest(QString()), binds);
        break;
    }
    }
    // With count 100, 101 returned rows set m_more and are trimmed to 100; 80 rows leave m_more
    // false and m_loaded at 80.
    m_more = rows.size() > count;
    if (m_more)
        rows.rows.resize(count);
    m_loaded = rows.size();
    m_open = true;
    m_page.setList(m_listName, std::move(rows));
}

qint64 InventoryList::sum(const QString& column) const
{
    // The condition and its binds are the same as in load. An empty result or an all-NULL column
    // gives a NULL or no value, which comes back as 0.
    Query query(m_db,
        QStringLiteral("SELECT SUM(") + column + QStringLiteral(") FROM COMDIRECTA") + whereClause({ m_query.where }));
    for (auto it = m_query.binds.constBegin(); it != m_query.binds.constEnd(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    return query.next() ? query.value(0).toLongLong() : 0;
}
