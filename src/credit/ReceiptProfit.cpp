/*
 * Builds, as SQL text, a receipt's share of its sale's profit, meant for use inside a larger
 * statement. It uses three correlated subqueries on the sale number and receipt id under the
 * aliases rp_r and rp_v, so the enclosing statement must not use those aliases. Each amount is
 * cast to BIGINT before the sum.
 */
#include "credit/ReceiptProfit.h"

namespace ReceiptProfit {

QString share(const QString& alias)
{
    const QString a = alias;
    const QString paidUpTo = QStringLiteral("(SELECT SUM(CAST(rp_r.MONTO_PAGADO AS BIGINT)) FROM RECIBOS_CAJA rp_r "
                                            "WHERE rp_r.ID_VENTA = %1.ID_VENTA AND rp_r.ID_RECIBO <= %1.ID_RECIBO)")
                                 .arg(a);
    const QString paidBefore
        = QStringLiteral("COALESCE((SELECT SUM(CAST(rp_r.MONTO_PAGADO AS BIGINT)) FROM RECIBOS_CAJA rp_r WHERE "
                         "rp_r.ID_VENTA = %1.ID_VENTA AND rp_r.ID_RECIBO < %1.ID_RECIBO), 0)")
              .arg(a);
    const QString total
        = QStringLiteral("NULLIF((SELECT SUM(CAST(rp_r.MONTO_PAGADO AS BIGINT)) FROM RECIBOS_CAJA rp_r WHERE "
                         "rp_r.ID_VENTA = %1.ID_VENTA) + COALESCE((SELECT CAST(rp_v.MONTO_PENDIENTE AS BIGINT) FROM "
                         "VENTAS_CREDITO rp_v WHERE rp_v.ID_VENTA = %1.ID_VENTA), 0), 0)")
              .arg(a);
    const QString profit = QStringLiteral("CAST(%1.GANANCIA AS BIGINT)").arg(a);
    // The two terms are divided separately with integer division. Example: with G=1000, T=3000 and
    // receipts of 1000 and 2000, the first share is 1000·1000/3000 − 0 = 333 and the second is
    // 1000·3000/3000 − 333 = 667, which adds up to 1000. A zero total becomes NULL through NULLIF,
    // and a receipt without a sale number sums to NULL. Either case falls back to the stored
    // GANANCIA.
    return QStringLiteral("COALESCE(%1 * %2 / %3 - %1 * %4 / %3, %1)").arg(profit, paidUpTo, total, paidBefore);
}

} // namespace ReceiptProfit
