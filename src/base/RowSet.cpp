/*
 * Column names are matched upper-cased; an out-of-range row or an unknown column gives an empty
 * QVariant.
 */
#include "base/RowSet.h"

QVariant RowSet::value(int row, const QString& column) const
{
    const int index = columnIndex(column);
    if (row < 0 || row >= rows.size() || index < 0)
        return {};
    return rows.at(row).at(index);
}
