#pragma once

#include <QDate>
#include <QString>

class Database;

// What the drawer paid out, kept as the operation wrote it. An article's row loses units as they sell and a contract's
// row leaves RETROVENTA when it is moved, so neither tells afterwards what was paid on the day; the cash box sums
// these rows instead. Callers write them in the operation's own transaction, and whatever undoes or deletes the
// operation removes its row in its own: the box then counts only what left the drawer and stayed out.
namespace CashPayouts {

// A cost addition raises an article's unit cost, and a later addition or the article selling out overwrites what
// the row says was added: its payout is kept here like a purchase's.
enum class Origin { Contract, Purchase, Restock, CostAddition };

QString originText(Origin origin);
void record(Database& db, const QDate& fecha, Origin origin, int referencia, qint32 valor);
// Removes the payouts the operation of this origin and number wrote; how many there were.
int remove(Database& db, Origin origin, int referencia);

} // namespace CashPayouts
