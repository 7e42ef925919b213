#pragma once

#include "base/RowSet.h"

class Database;

// The pick lists that the editable grids and the category choosers share: every category name (column
// CATEGORIA) and every subcategory name (column SUBCATEGORIA), in alphabetical order.
RowSet allCategoryNames(Database& db);
RowSet allSubcategoryNames(Database& db);
