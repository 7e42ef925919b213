/*
 * Writes new rows into CATEGORIA and CATEGORIA1. A category gets its number from takeId before the
 * insert, and that number is returned to the caller; a subcategory leaves its own key to the
 * database.
 */
#include "inventory/Categories.h"

#include "db/NextId.h"
#include "db/Query.h"

namespace {
const QString kInsertCategory
    = QStringLiteral("INSERT INTO CATEGORIA (id,categoria,des) VALUES (:id,:NombreCategoria,:NOMBRE)");
// CATEGORIA1.ID is an identity column: never given a value.
const QString kInsertSubcategory
    = QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (:ID, :SUB)");
} // namespace

namespace Categories {

int insert(Database& db, const QString& name, const QString& kind)
{
    // The number is taken first so the same value can be bound into the row and returned.
    const int id = takeId(db, KeyColumn::CategoriaId);
    Query(db, kInsertCategory)
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("NombreCategoria"), name)
        .bind(QStringLiteral("NOMBRE"), kind)
        .exec();
    return id;
}

void insertSubcategory(Database& db, int idCategoria, const QString& name)
{
    Query(db, kInsertSubcategory).bind(QStringLiteral("ID"), idCategoria).bind(QStringLiteral("SUB"), name).exec();
}

} // namespace Categories
