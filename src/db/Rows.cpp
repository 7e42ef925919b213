/*
 * Small helpers shared by the stored-row modules: a one-parameter existence check, an INSERT built
 * from column lists, and a picture value normalised for binding.
 */
#include "db/Rows.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QStringList>

bool exists(Database& db, const QString& sql, const QString& name, const QVariant& value)
{
    Query query(db, sql);
    query.bind(name, value).exec();
    return query.next();
}

void insertRow(Database& db, const QString& table, const QList<std::pair<QString, QVariant>>& values,
    const QList<std::pair<QString, QString>>& fixed)
{
    QStringList names;
    QStringList params;
    for (const auto& [column, value] : values) {
        names << column;
        // Each bound column gets the placeholder :COLUMN and is bound below under the same name,
        // while fixed entries put their SQL text straight into VALUES; NOMBRE bound and FECHA
        // fixed as CURRENT_DATE give VALUES (:NOMBRE, CURRENT_DATE).
        params << QLatin1Char(':') + column;
    }
    for (const auto& [column, sql] : fixed) {
        names << column;
        params << sql;
    }
    Query query(db,
        QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const auto& [column, value] : values)
        query.bind(column, value);
    query.exec();
}

QVariant pictureOrNull(const QVariant& value)
{
    // A null picture becomes a null QVariant of type QByteArray.
    return value.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(value.toByteArray());
}
