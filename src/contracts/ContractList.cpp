/*
 * Builds and runs the paged statements over one contract table. load() reads up to count+1 rows.
 * It strips the two trailing mark columns (record version and CURRENT_DATE) into m_marks and
 * m_day, and keeps count rows. refresh() runs marks(), a narrow query of keys and versions with
 * the same filter and order. It reloads the full rows only when that query's result differs from
 * m_marks. numberPrefixCondition() turns a typed number prefix into BETWEEN ranges on an integer
 * key.
 */
#include "contracts/ContractList.h"

#include "db/Database.h"
#include "db/Query.h"

#include <limits>
#include <utility>

namespace {

// Each loaded row carries the version of its record and the day, for the change check.
const QString kMarks = QStringLiteral("RDB$RECORD_VERSION, CURRENT_DATE");
// The columns that kMarks appends after the list's own; load() removes them before the rows are
// returned.
constexpr int kMarkColumns = 2;

// Binds every named value of the query's map; the row limit :hasta is bound separately after this.
void bindAll(Query& query, const QVariantMap& binds)
{
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        query.bind(it.key(), it.value());
}

} // namespace

ContractList::ContractList(Database& db, QString table, QString key, QStringList columns, int batch)
    : m_db(db)
    , m_table(std::move(table))
    , m_key(std::move(key))
    , m_columns(std::move(columns))
    , m_batch(batch)
{
}

RowSet ContractList::run(ContractQuery query)
{
    m_query = std::move(query);
    return load(m_batch);
}

// Reloads from the first row down to one batch further: with 100 loaded and a batch of 100, it
// reads up to 200 rows (201 with the probe row).
RowSet ContractList::loadMore() { return load(m_loaded + m_batch); }

QString ContractList::filter() const
{
    return m_query.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_query.where;
}

QString ContractList::order(const QString& alias) const
{
    if (m_query.order == ContractQuery::Order::Stored)
        return {};
    // With key REGISTRO and alias "c." this gives " ORDER BY c.FECHAI DESC, c.REGISTRO DESC"; with
    // an empty alias the columns are bare.
    return QStringLiteral(" ORDER BY ") + alias + QStringLiteral("FECHAI DESC, ") + alias + m_key
        + QStringLiteral(" DESC");
}

RowSet ContractList::load(int count)
{
    QString sql;
    // Stored order: one plain select limited to the first rows, with no ORDER BY.
    if (m_query.order == ContractQuery::Order::Stored) {
        sql = QStringLiteral("SELECT ") + m_columns.join(QStringLiteral(", ")) + QStringLiteral(", ") + kMarks
            + QStringLiteral(" FROM ") + m_table + filter() + QStringLiteral(" ROWS 1 TO :hasta");
    } else {
        // Newest first: the inner select orders and limits only the keys. The join then reads the
        // full rows for those keys, and the outer ORDER BY restores the order, since the join does
        // not keep it.
        QStringList columns;
        for (const QString& column : m_columns)
            columns << QStringLiteral("c.") + column;
        sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", c.") + kMarks
            + QStringLiteral(" FROM (SELECT ") + m_key + QStringLiteral(" FROM ") + m_table + filter() + order({})
            + QStringLiteral(" ROWS 1 TO :hasta) k JOIN ") + m_table + QStringLiteral(" c ON c.") + m_key
            + QStringLiteral(" = k.") + m_key + order(QStringLiteral("c."));
    }
    Query query(m_db, sql);
    bindAll(query, m_query.binds);
    // One row past the batch tells whether there are more.
    query.bind(QStringLiteral("hasta"), count + 1).exec();
    RowSet rows = readRowSet(query);

    // The record version sits at index width and the day at width+1; the key column must be one of
    // the list's columns for it to be found.
    const int width = static_cast<int>(rows.columns.size()) - kMarkColumns;
    const int key = rows.columnIndex(m_key);
    m_marks.clear();
    m_day = {};
    // Marks are kept for every row read, including the probe row past the batch, so that they line
    // up with marks(count), which also reads count+1 rows. An empty result leaves m_day null.
    for (QVariantList& row : rows.rows) {
        m_marks << Mark { row.at(key), row.at(width) };
        m_day = row.at(width + 1);
        row.resize(width);
    }
    rows.columns.resize(width);
    // With a count of 100, receiving 101 rows sets m_more and drops the 101st; receiving 100 or
    // fewer means the end was reached.
    m_more = rows.size() > count;
    if (m_more)
        rows.rows.resize(count);
    m_loaded = rows.size();
    m_open = true;
    return rows;
}

QList<ContractList::Mark> ContractList::marks(int count)
{
    // Same filter and order as load(); for Stored order, order({}) adds nothing. Columns come back
    // as key, version and day, at indexes 0, 1 and 2.
    Query query(m_db,
        QStringLiteral("SELECT ") + m_key + QStringLiteral(", ") + kMarks + QStringLiteral(" FROM ") + m_table
            + filter() + order({}) + QStringLiteral(" ROWS 1 TO :hasta"));
    bindAll(query, m_query.binds);
    query.bind(QStringLiteral("hasta"), count + 1).exec();
    QList<Mark> found;
    QVariant day;
    while (query.next()) {
        found << Mark { query.value(0), query.value(1) };
        day = query.value(2);
    }
    // The extra empty mark makes the comparison in refresh() fail, so the rows are reloaded; with
    // no rows found there is no day to compare.
    if (!found.isEmpty() && day != m_day)
        found << Mark {}; // another day: rows with computed columns read differently
    return found;
}

std::optional<RowSet> ContractList::refresh()
{
    // Reloads at least one batch; with 250 rows loaded through loadMore it checks and reloads 250.
    const int count = std::max(m_batch, m_loaded);
    // A list never run has no marks to compare and always loads.
    if (m_open && marks(count) == m_marks)
        return std::nullopt;
    return load(count);
}

QString numberPrefixCondition(const QString& column, const QString& prefix, QVariantMap& binds)
{
    // The 32-bit bounds are held as 64-bit values so that start * scale and -lowest (2147483648)
    // cannot overflow.
    constexpr qint64 lowest = std::numeric_limits<qint32>::min();
    constexpr qint64 highest = std::numeric_limits<qint32>::max();
    const bool negative = prefix.startsWith(QLatin1Char('-'));
    const QString digits = negative ? prefix.mid(1) : prefix;
    // Any character other than a digit after an optional leading minus gives "1 = 0", which
    // matches no row.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("1 = 0");
    }

    QList<std::pair<qint64, qint64>> ranges;
    // "" matches every non-null number; "-" alone matches every negative number.
    if (digits.isEmpty()) {
        if (!negative)
            return column + QStringLiteral(" IS NOT NULL");
        ranges.append({ lowest, -1 });
    } else if (digits.front() == QLatin1Char('0')) {
        // A number's text never starts with a zero, but for zero itself.
        if (digits.size() == 1 && !negative)
            ranges.append({ 0, 0 });
    } else if (digits.size() <= 10) {
        const qint64 start = digits.toLongLong();
        const qint64 magnitude = negative ? -lowest : highest;
        // "21" gives 21..21, 210..219, and so on up to 2100000000..2147483647, which is cut at the
        // maximum. "-3" gives -3..-3, -39..-30, and so on, ending at -2147483648..-300000000.
        for (qint64 scale = 1; start * scale <= magnitude; scale *= 10) {
            const qint64 from = start * scale;
            const qint64 to = std::min((start + 1) * scale - 1, magnitude);
            if (negative)
                ranges.append({ -to, -from });
            else
                ranges.append({ from, to });
        }
    }
    if (ranges.isEmpty())
        return QStringLiteral("1 = 0");

    QStringList terms;
    for (int i = 0; i < ranges.size(); ++i) {
        // Each range gets its own numbered pair of names, so they can sit in the caller's bind map
        // beside its other values without clashing.
        const QString from = QStringLiteral("prefijoDesde%1").arg(i);
        const QString to = QStringLiteral("prefijoHasta%1").arg(i);
        // Every bound lies within the 32-bit range, so the cast keeps its value.
        binds.insert(from, static_cast<qint32>(ranges.at(i).first));
        binds.insert(to, static_cast<qint32>(ranges.at(i).second));
        terms << column + QStringLiteral(" BETWEEN :") + from + QStringLiteral(" AND :") + to;
    }
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
