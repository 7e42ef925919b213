#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The documents of the credit sales. The invoice and the receipt print the sale or receipt they are given (the
// one the window saved); the day list prints the day in AUX.FECHA, so its caller writes the AUX row first. Every
// one takes the moment of printing from the program's clock.

// The invoice of one credit sale, marked "CREDITO", on a 159.7 × 215.9 mm page.
ReportTemplate facturaCreditoTemplate(const Settings& settings, int idVenta);
// "RECIBO/CAJA": one payment on a credit sale, on a 159.7 × 215.9 mm page.
ReportTemplate reciboCajaTemplate(const Settings& settings, int idRecibo);
// "Ventas a Credito": every sale still owed, oldest first, with its balance.
ReportTemplate carteraPorCobrarTemplate(const Settings& settings);
// "Consulta de Ventas a Credito del Dia": the credit sales of the day with their cost, profit and balance.
ReportTemplate creditosDelDiaTemplate(const Settings& settings);

ReportPtr facturaCredito(Database& db, const Settings& settings, const QDateTime& printedAt, int idVenta);
ReportPtr reciboCaja(Database& db, const Settings& settings, const QDateTime& printedAt, int idRecibo);
ReportPtr carteraPorCobrar(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr creditosDelDia(Database& db, const Settings& settings, const QDateTime& printedAt);
