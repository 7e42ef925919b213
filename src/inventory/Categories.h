#pragma once

#include <QString>
#include <QStringList>

class Database;

// The rows of CATEGORIA (keyed by ID, the next number the program hands out) and CATEGORIA1 (keyed by an identity
// column the database fills). Every write runs inside the caller's open transaction.
namespace Categories {

// The three kinds a category belongs to (CATEGORIA.DES), in their fixed order.
inline const QStringList kKinds
    = { QStringLiteral("ORO"), QStringLiteral("ELECTRODOMESTICO"), QStringLiteral("VEHICULO") };

// Inserts a category under the next CATEGORIA.ID and returns that number.
int insert(Database& db, const QString& name, const QString& kind);
// Inserts a subcategory of the category; its own ID is the database's.
void insertSubcategory(Database& db, int idCategoria, const QString& name);

} // namespace Categories
