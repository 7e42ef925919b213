#pragma once

#include <QDate>
#include <QString>

class Database;

// What the drawer paid out, kept as the operation wrote it. An article's row loses units as they sell and a contract's
// row leaves RETROVENTA when it is moved, so neither tells afterwards what was paid on the day; the cash box sums
// these rows instead. Callers write them in the operation's own transaction.
namespace CashPayouts {

enum class Origin { Contract, Purchase, Restock };

QString originText(Origin origin);
void record(Database& db, const QDate& fecha, Origin origin, int referencia, qint32 valor);

} // namespace CashPayouts
