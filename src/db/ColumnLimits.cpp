/*
 * Reads, once per open connection, what each user-table column of the file can hold, from the
 * Firebird catalogue. The limits go into a hash keyed by "TABLE.COLUMN" in upper case, so lookups
 * ignore case. Database::columnLimits builds the set on first use and keeps it shared, and close
 * drops it so the next call reads the catalogue again.
 */
#include "db/ColumnLimits.h"

#include "db/Database.h"
#include "db/Query.h"

namespace {

// RDB$FIELD_TYPE values of the engine's catalogue.
constexpr int kSmallInt = 7;
constexpr int kInteger = 8;
constexpr int kChar = 14;
constexpr int kBigInt = 16;
constexpr int kVarchar = 37;

// Catalogue names are fixed-width padded CHAR, so they are trimmed. A system flag of 0 or NULL
// keeps only user tables.
const QString kColumns = QStringLiteral(
    "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
    "f.RDB$FIELD_PRECISION, f.RDB$FIELD_SCALE, f.RDB$FIELD_SUB_TYPE "
    "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "WHERE COALESCE(rf.RDB$SYSTEM_FLAG, 0) = 0");

QString key(const QString& table, const QString& column)
{
    return table.toUpper() + QLatin1Char('.') + column.toUpper();
}

} // namespace

ColumnLimits ColumnLimits::read(Database& db)
{
    ColumnLimits limits;
    Query query(db, kColumns);
    query.exec();
    while (query.next()) {
        ColumnLimit limit;
        const int type = query.value(2).toInt();
        const int scale = query.value(5).toInt();
        const int subType = query.value(6).toInt();
        // The order matters: an integer storage type with a negative scale or a non-zero subtype
        // is a NUMERIC or DECIMAL and must be caught before the plain integer cases. Example:
        // NUMERIC(18,2) is stored as BIGINT with scale −2, and gives precision 18 and scale 2.
        if (type == kChar || type == kVarchar) {
            limit.kind = ColumnLimit::Kind::Text;
            limit.characters = query.value(3).toInt();
        } else if ((type == kSmallInt || type == kInteger || type == kBigInt) && (scale < 0 || subType != 0)) {
            limit.kind = ColumnLimit::Kind::Numeric;
            limit.precision = query.value(4).toInt();
            limit.scale = -scale;
        } else if (type == kSmallInt) {
            limit.kind = ColumnLimit::Kind::SmallInt;
        } else if (type == kInteger) {
            limit.kind = ColumnLimit::Kind::Integer;
        } else if (type == kBigInt) {
            limit.kind = ColumnLimit::Kind::BigInt;
        }
        // Any other storage type, such as a date or a float, keeps the kind Other and zero limits.
        limits.m_columns.insert(key(toText(query.value(0)), toText(query.value(1))), limit);
    }
    return limits;
}

std::optional<ColumnLimit> ColumnLimits::find(const QString& table, const QString& column) const
{
    const auto it = m_columns.constFind(key(table, column));
    if (it == m_columns.constEnd())
        return std::nullopt;
    return *it;
}

const ColumnLimits& Database::columnLimits()
{
    // Built lazily on the first call after open or after close dropped it.
    if (!m_columnLimits)
        m_columnLimits = std::make_shared<const ColumnLimits>(ColumnLimits::read(*this));
    return *m_columnLimits;
}
