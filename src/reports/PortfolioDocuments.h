#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The inventories of the custody and portfolio pages and the month's written-off articles. The caller
// passes the moment of printing from the program's clock; the written-off list prints the month that the
// caller writes into AUX.MES and AUX.ANO first.

// "Inventario de Retroventa" / "Activas": the open contracts, oldest first, their grace dates (in red once
// past) and the total bought.
ReportTemplate inventarioRetroventaTemplate(const Settings& settings);
// "Inventario de Cartera" / "Articulos Vensidos": every portfolio row, oldest first, and the total.
ReportTemplate carteraVencidaTemplate(const Settings& settings);
// "CARTERA CASTIGADA": the written-off articles of the AUX month and their total.
ReportTemplate carteraCastigadaTemplate(const Settings& settings);

ReportPtr inventarioRetroventa(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr carteraVencida(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr carteraCastigada(Database& db, const Settings& settings, const QDateTime& printedAt);
