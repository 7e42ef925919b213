#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The documents of the purchases and sales pages. The day lists read the day from AUX.FECHA and the invoice the
// sale from AUX.REG, so the caller writes the AUX row first; every one takes the moment of printing from the
// program's clock.

// "Reporte de Compras Directas" / "Del dia": the direct purchases (not the exported contracts) of the day.
ReportTemplate comprasDelDiaTemplate(const Settings& settings);
// "Inventario de Compras Directas" / "Existencia": every article on sale, newest first, with the stock's value.
ReportTemplate inventarioExistenciaTemplate(const Settings& settings);
// "Reporte de Ventas Directas del Dia": the day's counter sales with their profit and cost.
ReportTemplate ventasDelDiaTemplate(const Settings& settings);
// The invoice of one counter sale, on a 159.7 × 215.9 mm page.
ReportTemplate facturaVentaTemplate(const Settings& settings);

ReportPtr comprasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr inventarioExistencia(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr ventasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr facturaVenta(Database& db, const Settings& settings, const QDateTime& printedAt);
