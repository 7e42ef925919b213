#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The documents of the credit sales. The invoice prints the sale in AUX.REG, the receipt the receipt in AUX.REG
// and the day list the day in AUX.FECHA, so the caller writes the AUX row first; every one takes the moment of
// printing from the program's clock.

// The invoice of one credit sale, marked "CREDITO", on a 159.7 × 215.9 mm page.
ReportTemplate facturaCreditoTemplate(const Settings& settings);
// "RECIBO/CAJA": one payment on a credit sale, on a 159.7 × 215.9 mm page.
ReportTemplate reciboCajaTemplate(const Settings& settings);
// "Ventas a Credito": every sale still owed, oldest first, with its balance.
ReportTemplate carteraPorCobrarTemplate(const Settings& settings);
// "Consulta de Ventas a Credito del Dia": the credit sales of the day with their cost, profit and balance.
ReportTemplate creditosDelDiaTemplate(const Settings& settings);

ReportPtr facturaCredito(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr reciboCaja(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr carteraPorCobrar(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr creditosDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
