#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class Database;

// Small pieces the modules of stored rows share.

// True when the statement, with its one parameter bound, finds a row.
bool exists(Database& db, const QString& sql, const QString& name, const QVariant& value);

// Inserts one row of `table` with the columns given, each bound to its value, and the fixed columns with their
// SQL text as it stands. Table and column names come from the program's own lists, never from input.
void insertRow(Database& db, const QString& table, const QList<std::pair<QString, QVariant>>& values,
    const QList<std::pair<QString, QString>>& fixed = {});

// A picture's bytes for a FOTO column: no picture is NULL.
QVariant pictureOrNull(const QVariant& value);
