#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The catalogue window's prints: the contracts of one subcategory, in custody or in the delinquent portfolio. The
// subcategory is read from AUX.CEDULA, so the caller writes the AUX row first. A subcategory with no contract
// prints one empty line.

// "Inventario por SubCategoria.": the open contracts (RETROVENTA) whose TIPO is the subcategory.
ReportTemplate inventarioPorSubcategoriaTemplate(const Settings& settings);
// "Inventario por Categoria. ''Cartera de Morosos''": the portfolio rows (CARTERA) whose TIPO is the subcategory.
ReportTemplate inventarioPorCategoriaCarteraTemplate(const Settings& settings);

ReportPtr inventarioPorSubcategoria(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr inventarioPorCategoriaCartera(Database& db, const Settings& settings, const QDateTime& printedAt);
