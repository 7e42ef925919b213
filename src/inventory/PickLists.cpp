/*
 * Loads the category and subcategory name lists, each as one alphabetical column, through one
 * shared query helper.
 */
#include "inventory/PickLists.h"

#include "db/Query.h"

namespace {
const QString kCategoryNames = QStringLiteral("SELECT CATEGORIA FROM CATEGORIA ORDER BY CATEGORIA");
const QString kSubcategoryNames = QStringLiteral("SELECT SUBCATEGORIA FROM CATEGORIA1 ORDER BY SUBCATEGORIA");

// Runs a fixed statement with no parameters and returns its rows and column names unchanged.
RowSet load(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    return readRowSet(query);
}
} // namespace

RowSet allCategoryNames(Database& db) { return load(db, kCategoryNames); }

RowSet allSubcategoryNames(Database& db) { return load(db, kSubcategoryNames); }
