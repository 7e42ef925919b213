#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The day lists of the payments and additions pages. The caller writes the day into AUX.FECHA first and passes
// the moment of printing from the program's clock.

// "Consulta de Ingreso del Dia": the day's payments, extension charge and capital apart, and what came in.
ReportTemplate ingresosDelDiaTemplate(const Settings& settings);
// "Consulta Adicion del Dia": the day's additions and their total.
ReportTemplate adicionesDelDiaTemplate(const Settings& settings);

ReportPtr ingresosDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr adicionesDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
