/*
 * Writes and removes EGRESOCAJA rows, one per drawer payout, each keyed by an origin text and a
 * reference number; the cash box sums these rows by origin.
 */
#include "cash/CashPayouts.h"

#include "db/Query.h"

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO EGRESOCAJA (FECHA, ORIGEN, REFERENCIA, VALOR) VALUES (:fecha, :origen, :referencia, :valor)");
const QString kDelete = QStringLiteral("DELETE FROM EGRESOCAJA WHERE ORIGEN = :origen AND REFERENCIA = :referencia");

} // namespace

namespace CashPayouts {

// The cash box matches these exact texts in its EGRESOCAJA sums, so changing one drops those
// payouts from the box. A value outside the enum gives an empty string.
QString originText(Origin origin)
{
    switch (origin) {
    case Origin::Contract:
        return QStringLiteral("RETROVENTA");
    case Origin::Purchase:
        return QStringLiteral("COMPRA");
    case Origin::Restock:
        return QStringLiteral("REPOSICION");
    case Origin::CostAddition:
        return QStringLiteral("ADICIONCOSTO");
    }
    return {};
}

void record(Database& db, const QDate& fecha, Origin origin, int referencia, qint32 valor)
{
    Query(db, kInsert)
        .bind(QStringLiteral("fecha"), fecha)
        .bind(QStringLiteral("origen"), originText(origin))
        .bind(QStringLiteral("referencia"), referencia)
        .bind(QStringLiteral("valor"), valor)
        .exec();
}

// Deletes every row with that origin and reference; 0 when none matched.
int remove(Database& db, Origin origin, int referencia)
{
    Query query(db, kDelete);
    query.bind(QStringLiteral("origen"), originText(origin)).bind(QStringLiteral("referencia"), referencia).exec();
    return query.numRowsAffected();
}

} // namespace CashPayouts
