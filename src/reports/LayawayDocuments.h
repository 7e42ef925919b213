#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The documents of the layaway windows. The receipts print the plan in AUX.IDPLAN and the day list the day in
// AUX.FECHA, so the caller writes the AUX row first; every one takes the moment of printing from the program's
// clock.

// "Recibo de Caja - Plan Separe.": the plan as it was opened, on a 216 × 140 mm page.
ReportTemplate reciboPlanTemplate(const Settings& settings);
// "Recibo de Caja - Plan Separe.": every payment of the plan, oldest first, on a 216 × 150 mm page.
ReportTemplate pagosPlanTemplate(const Settings& settings);
// "Inventario de Plan Separe": the open plans, newest first, with their prices and balances.
ReportTemplate inventarioPlanSepareTemplate(const Settings& settings);
// "Consulta de Ingreso del Dia": the plans opened on the day, by client.
ReportTemplate planesDelDiaTemplate(const Settings& settings);

ReportPtr reciboPlan(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr pagosPlan(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr inventarioPlanSepare(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr planesDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
