#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The purchase-with-repurchase contract in its three layouts, and the list of a day's contracts. The
// caller writes the AUX row first (REG for a contract, FECHA for the day) and passes the moment of
// printing from the program's clock.

ReportTemplate contratoOroTemplate(const Settings& settings);
ReportTemplate contratoArticuloTemplate(const Settings& settings);
ReportTemplate contratoVehiculoTemplate(const Settings& settings);
ReportTemplate retroventasDelDiaTemplate(const Settings& settings);

ReportPtr contratoOro(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr contratoArticulo(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr contratoVehiculo(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr retroventasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
