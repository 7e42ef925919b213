#pragma once

#include <QString>

// Each cash receipt carries its sale's whole profit (RECIBOS_CAJA.GANANCIA), as the sale had it when the receipt
// was written. A sale's profit counts once, spread over its receipts in proportion to the cash each one brought:
// the receipts up to and including this one have paid `p` of the sale's total `T`, those before it `q`, and this
// receipt's share is G·p/T − G·q/T in whole pesos. The shares of a sale paid in full add up to G exactly, whatever
// the rounding, and each share stays the same as later receipts come in. The total is what the receipts paid plus
// what the sale still owes.
namespace ReceiptProfit {

// The share of the receipt under `alias` (a RECIBOS_CAJA row in the enclosing statement) as a SQL expression, a
// BIGINT; a receipt with no sale number keeps its stored GANANCIA.
QString share(const QString& alias);

} // namespace ReceiptProfit
