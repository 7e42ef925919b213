#pragma once

#include "BenchDatabase.h"

#include <QDate>
#include <QString>

class Database;

// The seeded shop every benchmark that needs a realistic history shares; see ShopSeed.cpp for what it holds.
namespace ShopSeed {

// The day the seeded shop stands on: the newest rows are dated today, and the daily box is open.
inline const QDate kToday { 2026, 12, 13 };

// Fills an empty file with `years` shop-years. Runs in the caller's transaction.
void seedShop(Database& db, int years);
// The seeded file for `years`, built on first use and kept between runs.
BenchDatabase& shop(int years);

QString nameOf(int client);
QString firstNameOf(int n);
QString cedulaOf(int client);
QString descriptionOf(int i);

} // namespace ShopSeed
