#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// A list's rows loaded in full, so no cursor stays open across an operation's commit.
struct RowSet
{
    QStringList columns;
    QList<QVariantList> rows;

    int columnIndex(const QString& name) const { return columns.indexOf(name.toUpper()); }
    QVariant value(int row, const QString& column) const;
    int size() const { return static_cast<int>(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
};

// The row whose ID column holds `id`, or -1.
inline int rowWithId(const RowSet& rows, int id)
{
    for (int row = 0; row < rows.size(); ++row)
        if (rows.value(row, QStringLiteral("ID")).toInt() == id)
            return row;
    return -1;
}
