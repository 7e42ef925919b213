#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

class Database;

// Small pieces the modules of stored rows share.

// True when the statement, with its one parameter bound, finds a row.
bool exists(Database& db, const QString& sql, const QString& name, const QVariant& value);

// Inserts one row of `table` with the columns given, each bound to its value, and the fixed columns with their
// SQL text as it stands. Table and column names come from the program's own lists, never from input.
void insertRow(Database& db, const QString& table, const QList<std::pair<QString, QVariant>>& values,
    const QList<std::pair<QString, QString>>& fixed = {});

// One column of a stored row's struct: the column's name and the member that holds its value, when given.
template <typename Row> struct RowColumn
{
    const char* name;
    std::optional<QVariant> Row::*member;
};

// The columns a row gives, in the list's order, with their values.
template <typename Row, std::size_t N>
QList<std::pair<QString, QVariant>> givenValues(const RowColumn<Row> (&columns)[N], const Row& row)
{
    QList<std::pair<QString, QVariant>> values;
    for (const RowColumn<Row>& column : columns) {
        if (const std::optional<QVariant>& value = row.*column.member)
            values.append({ QString::fromLatin1(column.name), *value });
    }
    return values;
}

// A picture's bytes for a FOTO column: no picture is NULL.
QVariant pictureOrNull(const QVariant& value);
