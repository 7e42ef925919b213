#pragma once

#include <QHash>
#include <QString>
#include <optional>

class Database;

// What one column can hold, as the database file itself declares it.
struct ColumnLimit
{
    enum class Kind { Text, SmallInt, Integer, BigInt, Numeric, Other };
    Kind kind = Kind::Other;
    int characters = 0; // text: the length in characters (the file is UTF8: never in bytes)
    int precision = 0; // numeric: digits in all
    int scale = 0; // numeric: digits after the decimal mark
};

// Every column of the file's own tables, read once from its catalogue (RDB$RELATION_FIELDS and RDB$FIELDS).
// Read from the file rather than from schema.sql, because a shop's file may have columns of other sizes.
class ColumnLimits
{
public:
    static ColumnLimits read(Database& db);
    // Table and column as in the statements (any case); nothing when the file has no such column.
    std::optional<ColumnLimit> find(const QString& table, const QString& column) const;

private:
    QHash<QString, ColumnLimit> m_columns; // "TABLE.COLUMN"
};
