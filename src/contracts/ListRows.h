#pragma once

#include "base/RowSet.h"
#include "db/Query.h"

// Small helpers the custody, portfolio and export lists share: lists are re-run often (every time the
// operation window becomes active), and the row the operator chose must stay chosen across that.

// The first row whose column holds the key (compared as text), or -1.
inline int rowWithKey(const RowSet& rows, const QString& column, const QVariant& key)
{
    if (key.isNull())
        return -1;
    const QString wanted = toText(key);
    for (int row = 0; row < rows.size(); ++row) {
        if (toText(rows.value(row, column)) == wanted)
            return row;
    }
    return -1;
}

// The rows with one cell replaced, for a list that shows an edit it has just written.
inline RowSet withCell(RowSet rows, int row, const QString& column, const QVariant& value)
{
    const int index = rows.columnIndex(column);
    if (row >= 0 && row < rows.size() && index >= 0)
        rows.rows[row][index] = value;
    return rows;
}
