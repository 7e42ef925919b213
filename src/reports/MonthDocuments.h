#pragma once

#include "base/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class Settings;

// The period reports of the reports window. Each reads its period from the AUX row, which the caller writes
// first: MES and ANO for the month reports, FECHA for the day's snapshots and for the two reports that take
// the month of that day. The moment of printing comes from the program's clock.

// "Ingreso Mensual Por Prorroga:": the month's extension charges, newest first.
ReportTemplate ingresoProrrogaTemplate(const Settings& settings);
// "Ingreso Mensual Por Abono/Cancelacion:": the month's capital payments, newest first.
ReportTemplate ingresoAbonoTemplate(const Settings& settings);
// "Reporte de Retroventa Mensual": the contracts taken in the month.
ReportTemplate retroventaMensualTemplate(const Settings& settings);
// "Reporte de Ventas Directas Mensual": the month's counter sales with their cost and profit.
ReportTemplate ventasDirectasMensualTemplate(const Settings& settings);
// "Reporte de Compras Directas Mensual": the purchases of the month of AUX.FECHA.
ReportTemplate comprasDirectasMensualTemplate(const Settings& settings);
// The cash-box history of the month: one line per opening and closing; the first day is the title.
ReportTemplate historialCajaTemplate(const Settings& settings);
// "Consolidados del Mes": gross profit, expenses and net profit of the month.
ReportTemplate consolidadosTemplate(const Settings& settings);
// "VALMORA" / "Reporte de Balance por mes": every ledger row of the month by account.
ReportTemplate balancePorMesTemplate(const Settings& settings);
// "VALMORA" / "Reporte de Balance menor": the summary ledger as BALANCEMENOR holds it.
ReportTemplate balanceMenorTemplate(const Settings& settings);
// "Informe de Patrimonio S.A.I": the snapshots stored for the day in AUX.FECHA.
ReportTemplate patrimonioTemplate(const Settings& settings);
// "Reporte de Plan Separe": the plans opened in the month of AUX.FECHA, one line per payment; each plan
// counts once in the totals.
ReportTemplate planSepareMesTemplate(const Settings& settings);
// "Adiciones Por mes.": the month's additions by client.
ReportTemplate adicionesMesTemplate(const Settings& settings);
// "RACIBO DE CAJA " / "DE" / "Venta a Credito": the month's payments on credit sales.
ReportTemplate recibosCreditoMesTemplate(const Settings& settings);
// "Movimiento de Caja Mayor por mes": the general cash's movements of the month of AUX (MES, ANO), each with
// the balance it left; no totals.
ReportTemplate movimientoCajaMayorTemplate(const Settings& settings);

ReportPtr ingresoProrroga(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr ingresoAbono(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr retroventaMensual(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr ventasDirectasMensual(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr comprasDirectasMensual(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr historialCaja(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr consolidados(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr balancePorMes(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr balanceMenor(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr patrimonio(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr planSepareMes(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr adicionesMes(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr movimientoCajaMayor(Database& db, const Settings& settings, const QDateTime& printedAt);
ReportPtr recibosCreditoMes(Database& db, const Settings& settings, const QDateTime& printedAt);
