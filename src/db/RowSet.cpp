/*
 * Copies an executed query's remaining rows into a RowSet, with column names read once and put in
 * capitals, and reads single cells back by row number and column name.
 */
#include "db/RowSet.h"

#include "db/Query.h"

#include <QSqlRecord>

QVariant RowSet::value(int row, const QString& column) const
{
    const int index = columnIndex(column);
    // A row outside the set or an unknown column gives an invalid QVariant.
    if (row < 0 || row >= rows.size() || index < 0)
        return {};
    return rows.at(row).at(index);
}

RowSet RowSet::fromQuery(Query& query)
{
    RowSet set;
    const QSqlRecord record = query.raw().record();
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i).toUpper();
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        set.rows << row;
    }
    return set;
}
