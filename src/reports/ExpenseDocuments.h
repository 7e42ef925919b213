#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// "Gastos del Dia.": every expense of the month of AUX.FECHAI, its concept and amount, and their sum. The caller
// writes AUX.FECHAI first.
ReportTemplate gastosMesTemplate(const Settings& settings);
ReportPtr gastosMes(Database& db, const Settings& settings, const QDateTime& printedAt);
