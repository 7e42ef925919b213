/*
 * Builds the monthly reports (payments, sales, purchases, cash history, balances, plans, receipts
 * and the month's consolidated sheet) and loads each one through loadReport. Most SQL reads the
 * month chosen in the AUX row. Tables that store MES and ANO are matched on those columns; the
 * others are matched on a date range built by inAuxMonth or inMonthOfAuxDay. monthList builds the
 * common layout: letterhead, title lines, printing date, "Mes:" line, captions, data line and sums
 * line. Each template then adjusts the bands and sets its rowsSql and totalsSql. Every column name
 * a template prints must be an alias of its query.
 */
#include "reports/MonthDocuments.h"

#include "base/Settings.h"
#include "credit/ReceiptProfit.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// The month of the AUX row (MES, ANO) and the month of its day (FECHA), for a date column of alias a. Both are
// written as a range from the month's first day to the next month's, so that the column's index finds the rows
// without reading the whole table.
QString inRange(const QString& column, const QString& first)
{
    // For the column a.FECHA and a first day F, this yields "a.FECHA >= F AND a.FECHA < DATEADD(1
    // MONTH TO F)". The end is excluded, so the next month's first day is left out.
    return column + QStringLiteral(" >= ") + first + QStringLiteral(" AND ") + column
        + QStringLiteral(" < DATEADD(1 MONTH TO ") + first + QLatin1Char(')');
}

// Starts from the first day of 2000 and adds ANO - 2000 years to reach the first of January of
// ANO. It then adds MES - 1 months. For MES 3, that is 2 months, landing on the first day of month
// 3.
QString inAuxMonth(const QString& column)
{
    return inRange(
        column, QStringLiteral("DATEADD(x.MES - 1 MONTH TO DATEADD(x.ANO - 2000 YEAR TO DATE '2000-01-01'))"));
}

// Steps back to day 1 of AUX.FECHA's month. For day 17 it adds 1 - 17 = -16 days.
QString inMonthOfAuxDay(const QString& column)
{
    return inRange(column, QStringLiteral("DATEADD(1 - EXTRACT(DAY FROM x.FECHA) DAY TO x.FECHA)"));
}

// Month payments matched on MES and ANO, with zero ABONO rows left out. A row whose CEDULA has no
// client is also left out. Newest first, with IDABONO breaking ties within a day.
const QString kProrrogaSql = QStringLiteral("SELECT a.REG, a.NOMBRE, a.FECHAD, a.ABONO FROM ABONOS a "
                                            "JOIN AUX x ON a.MES = x.MES AND a.ANO = x.ANO "
                                            "JOIN CLIENTE c ON c.CEDULA = a.CEDULA "
                                            "WHERE a.ABONO <> 0 ORDER BY a.FECHAD DESC, a.IDABONO DESC");
// Sums every ABONOS row of the month. Zero rows add nothing, and the alias ABONO is the sum name
// used by ingresoProrrogaTemplate.
const QString kProrrogaTotalSql = QStringLiteral("SELECT SUM(a.ABONO) AS ABONO FROM ABONOS a "
                                                 "JOIN AUX x ON a.MES = x.MES AND a.ANO = x.ANO");
// Same shape as kProrrogaSql, but lists and sums CAPITAL, the capital paid, instead of ABONO.
const QString kAbonoSql = QStringLiteral("SELECT a.REG, a.NOMBRE, a.FECHAD, a.CAPITAL FROM ABONOS a "
                                         "JOIN AUX x ON a.MES = x.MES AND a.ANO = x.ANO "
                                         "JOIN CLIENTE c ON c.CEDULA = a.CEDULA "
                                         "WHERE a.CAPITAL <> 0 ORDER BY a.FECHAD DESC, a.IDABONO DESC");
const QString kAbonoTotalSql = QStringLiteral("SELECT SUM(a.CAPITAL) AS CAPITAL FROM ABONOS a "
                                              "JOIN AUX x ON a.MES = x.MES AND a.ANO = x.ANO");
// Retroventas dated by FECHAI within the AUX month, with the client's name taken from CLIENTE.
// Zero capital rows are left out.
const QString kRetroventaSql = QStringLiteral("SELECT a.REGISTRO, c.NOMBRES, a.FECHAI, a.CAPITAL FROM RETROVENTA a "
                                              "JOIN CLIENTE c ON c.CEDULA = a.CEDULA, AUX x "
                                              "WHERE a.CAPITAL <> 0 AND ")
    + inAuxMonth(QStringLiteral("a.FECHAI")) + QStringLiteral(" ORDER BY a.REGISTRO");
const QString kRetroventaTotalSql = QStringLiteral("SELECT SUM(a.CAPITAL) AS CAPITAL FROM RETROVENTA a, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHAI"));
// Direct sales of the AUX month by FECHA. CAP and CAPITAL are printed under the captions Capital
// and Ganancia.
const QString kVentasSql = QStringLiteral("SELECT a.IDREG, a.DES, a.FECHA, a.CAP, a.CAPITAL FROM VENTASDIRECTAS a, "
                                          "AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA")) + QStringLiteral(" ORDER BY a.IDREG");
const QString kVentasTotalSql
    = QStringLiteral("SELECT SUM(a.CAP) AS CAP, SUM(a.CAPITAL) AS CAPITAL FROM VENTASDIRECTAS a, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA"));
// Keeps only purchases not marked for export. The parentheses keep the OR from escaping the AND
// with the date range.
const QString kComprasWhere = QStringLiteral(" AND (a.EXPORTAR IS NULL OR a.EXPORTAR = '')");
// Purchases follow the month of AUX.FECHA, not MES and ANO, which is why their list hides the
// "Mes:" line.
const QString kComprasSql = QStringLiteral("SELECT a.ID, a.DETALLE, a.FECHA, a.MES1 FROM COMDIRECTA a, AUX x WHERE ")
    + inMonthOfAuxDay(QStringLiteral("a.FECHA")) + kComprasWhere + QStringLiteral(" ORDER BY a.FECHA, a.ID");
const QString kComprasTotalSql = QStringLiteral("SELECT SUM(a.MES1) AS MES1 FROM COMDIRECTA a, AUX x WHERE ")
    + inMonthOfAuxDay(QStringLiteral("a.FECHA")) + kComprasWhere;
// The history row keeps "Usuario. " + employee and the closing's observation run together; the list parts them
// with a blank, by the longest employee name the text starts with (a row no employee matches shows as stored).
const QString kCajaSql
    = QStringLiteral("SELECT a.FECHA, COALESCE((SELECT FIRST 1 TRIM(TRAILING FROM 'Usuario. ' || u.EMPLEADO || ' ' || "
                     "TRIM(LEADING FROM SUBSTRING(a.USUARIO FROM CHAR_LENGTH('Usuario. ' || u.EMPLEADO) + 1))) "
                     "FROM USUARIO u WHERE u.EMPLEADO > '' AND a.USUARIO STARTING WITH 'Usuario. ' || u.EMPLEADO "
                     "ORDER BY CHAR_LENGTH(u.EMPLEADO) DESC), a.USUARIO) AS USUARIO, a.CAJAINICIO, a.CIERRECAJA "
                     "FROM HYCAJA a, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA")) + QStringLiteral(" ORDER BY a.FECHA, a.ID");

// Every part of the month, each 0 when nothing was recorded. The net profit adds the layaway profit by the
// plan's payment month, as the shop has always counted it, while the line above shows it by opening month.
QString monthSum(const QString& expression, const QString& table, const QString& where)
{
    // Each part is a scalar subquery against the AUX row. COALESCE turns a month with no rows from
    // NULL into 0, so NETA can still be computed.
    return QStringLiteral("COALESCE((SELECT SUM(") + expression + QStringLiteral(") FROM ") + table
        + QStringLiteral(" a, AUX x WHERE ") + where + QStringLiteral("), 0)");
}
const QString kByMesAno = QStringLiteral("a.MES = x.MES AND a.ANO = x.ANO");
// One row from RDB$DATABASE, the single-row table, carrying every part as a column plus NETA. For
// example, PRORROGA 100, CONTADO 50, LIBRE 0, CREDITO 30, PLANPAGO 20, GASTOS 40 and CASTIGADA 10
// give NETA 150. PLANSEPARE is printed but not counted in NETA.
const QString kConsolidadoSql = QStringLiteral("SELECT t.*, t.PRORROGA + t.CONTADO + t.LIBRE + t.CREDITO + "
                                               "t.PLANPAGO - t.GASTOS - t.CASTIGADA AS NETA FROM (SELECT ")
    + monthSum(QStringLiteral("a.ABONO"), QStringLiteral("ABONOS"), kByMesAno) + QStringLiteral(" AS PRORROGA, ")
    + monthSum(QStringLiteral("a.CAPITAL"), QStringLiteral("VENTASDIRECTAS"), inAuxMonth(QStringLiteral("a.FECHA")))
    + QStringLiteral(" AS CONTADO, ") + monthSum(QStringLiteral("a.TOTAL"), QStringLiteral("ILIBRE"), kByMesAno)
    + QStringLiteral(" AS LIBRE, ")
    + monthSum(ReceiptProfit::share(QStringLiteral("a")), QStringLiteral("RECIBOS_CAJA"),
        inAuxMonth(QStringLiteral("a.FECHA_PAGO")))
    + QStringLiteral(" AS CREDITO, ")
    + monthSum(QStringLiteral("a.GANACIA"), QStringLiteral("PLANSEPARE"), inAuxMonth(QStringLiteral("a.FECHAINICIO")))
    + QStringLiteral(" AS PLANSEPARE, ")
    + monthSum(QStringLiteral("a.GANACIA"), QStringLiteral("PLANSEPARE"), inAuxMonth(QStringLiteral("a.FECHAPAGO")))
    + QStringLiteral(" AS PLANPAGO, ") + monthSum(QStringLiteral("a.VALOR"), QStringLiteral("GASTO"), kByMesAno)
    + QStringLiteral(" AS GASTOS, ")
    + monthSum(QStringLiteral("a.VALOR"), QStringLiteral("DESECHOS"), inAuxMonth(QStringLiteral("a.FECHA")))
    + QStringLiteral(" AS CASTIGADA FROM RDB$DATABASE) t");
// Balance entries of the AUX month, ordered by account number, then by ID.
const QString kBalanceSql = QStringLiteral("SELECT a.NUMERO_CUENTA, a.CUENTA, a.TIPO_CUENTA, a.DEBITO, a.CREDITO, "
                                           "a.SALDO, a.DESCR, a.REF FROM BALANCE a, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA")) + QStringLiteral(" ORDER BY a.NUMERO_CUENTA, a.ID");
const QString kBalanceTotalSql = QStringLiteral("SELECT SUM(a.DEBITO) AS DEBITO, SUM(a.CREDITO) AS CREDITO, "
                                                "SUM(a.SALDO) AS SALDO FROM BALANCE a, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA"));
// BALANCEMENOR has no month filter: the whole table is listed and summed.
const QString kMenorSql = QStringLiteral("SELECT NUMERO_CUENTA, NOMBRE_CUENTA, TIPO, DEBITO, CREDITO, SALDO "
                                         "FROM BALANCEMENOR ORDER BY NUMERO_CUENTA, ID");
const QString kMenorTotalSql = QStringLiteral("SELECT SUM(DEBITO) AS DEBITO, SUM(CREDITO) AS CREDITO, "
                                              "SUM(SALDO) AS SALDO FROM BALANCEMENOR");
// Only SAID rows whose FECHA is exactly AUX.FECHA, not a whole month.
const QString kPatrimonioSql = QStringLiteral("SELECT a.FECHA, a.CM, a.PATRIMONIO, a.CAJA, a.TOTAL FROM SAID a "
                                              "JOIN AUX x ON a.FECHA = x.FECHA ORDER BY a.ID");
// Joined to the payments, so a plan prints once per payment and a plan with none is left out. A
// plan with three payments prints three lines.
const QString kPlanSql = QStringLiteral("SELECT p.ID, p.NOMBRECL, p.ARTICULO, p.VENTA, p.GANACIA, p.COSTO, "
                                        "p.SALDO FROM PLANSEPARE p "
                                        "JOIN PAGOSPLANSEPARE g ON g.IDPLAN = p.ID, AUX x WHERE ")
    + inMonthOfAuxDay(QStringLiteral("p.FECHAINICIO")) + QStringLiteral(" ORDER BY p.ID, g.ID");
// The same plans as the lines, each once however many payments it has.
const QString kPlanTotalSql = QStringLiteral("SELECT SUM(p.VENTA) AS VENTA, SUM(p.GANACIA) AS GANACIA, "
                                             "SUM(p.COSTO) AS COSTO, SUM(p.SALDO) AS SALDO FROM PLANSEPARE p, "
                                             "AUX x WHERE ")
    + inMonthOfAuxDay(QStringLiteral("p.FECHAINICIO"))
    + QStringLiteral(" AND EXISTS (SELECT 1 FROM PAGOSPLANSEPARE g WHERE g.IDPLAN = p.ID)");
// Additions of the AUX month, sorted by client name. A row without a matching client is left out
// of both the lines and the total.
const QString kAdicionSql = QStringLiteral("SELECT a.REGISTRO, c.NOMBRES, a.VALOR FROM ADICION a "
                                           "JOIN CLIENTE c ON c.CEDULA = a.CEDULA, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA")) + QStringLiteral(" ORDER BY c.NOMBRES, a.ID");
const QString kAdicionTotalSql = QStringLiteral("SELECT SUM(a.VALOR) AS VALOR FROM ADICION a "
                                                "JOIN CLIENTE c ON c.CEDULA = a.CEDULA, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA"));
// Each receipt with its share of its sale's profit, so that a sale paid in several receipts counts its profit once.
const QString kRecibosSql = QStringLiteral("SELECT a.ID_VENTA, c.NOMBRES, ") + ReceiptProfit::share(QStringLiteral("a"))
    + QStringLiteral(" AS GANANCIA, a.MONTO_PAGADO FROM RECIBOS_CAJA a JOIN CLIENTE c ON c.CEDULA = a.CEDULA, AUX x "
                     "WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA_PAGO")) + QStringLiteral(" ORDER BY a.FECHA_PAGO, a.ID_RECIBO");
// Sums the same profit share expression as kRecibosSql over the same rows, including the client
// join.
const QString kRecibosTotalSql = QStringLiteral("SELECT SUM(") + ReceiptProfit::share(QStringLiteral("a"))
    + QStringLiteral(") AS GANANCIA, SUM(a.MONTO_PAGADO) AS MONTO_PAGADO FROM RECIBOS_CAJA a "
                     "JOIN CLIENTE c ON c.CEDULA = a.CEDULA, AUX x WHERE ")
    + inAuxMonth(QStringLiteral("a.FECHA_PAGO"));
// Matches MES and ANO through EXTRACT on m.FECHA rather than a date range.
const QString kCajaMayorSql = QStringLiteral("SELECT m.ID, m.VALORCAJA, m.FECHA, m.OBS, m.SALDOCAJAMAYOR "
                                             "FROM MOVCAJAMAYOR m JOIN AUX a ON EXTRACT(MONTH FROM m.FECHA) = a.MES "
                                             "AND EXTRACT(YEAR FROM m.FECHA) = a.ANO ORDER BY m.FECHA, m.ID");

// Fills the "Mes:" line (MES, ANO). When AUX holds several rows, the lowest ID is used.
const QString kMesElegidoSql = QStringLiteral("SELECT FIRST 1 MES, ANO, FECHA FROM AUX ORDER BY ID");

constexpr qreal kWidth = 215.9 - 20; // Letter width less the two 10 mm margins
constexpr qreal kRowHeight = 6;
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Every font here is sans-serif, with its third field false; only size and bold vary.
ReportFont font(qreal size, bool bold = false) { return ReportFont { size, bold, false, false }; }
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

// One column of a list: caption, the row's value, and the totals column under it, if any.
struct Column
{
    qreal left;
    qreal width;
    QString caption;
    ReportField value;
    // The defaults let a brace list stop after the sum. Highlight applies to the data cell only,
    // never to the caption or the total.
    Qt::Alignment alignment = kLeft;
    QString sum;
    Highlight highlight = Highlight::None;
};

// Right-aligned Money. A sum name adds a total.
Column money(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum = {})
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, sum };
}

// Right-aligned, FieldFormat::Plain, with no total. Used for record numbers and account numbers.
Column plainColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name, FieldFormat::Plain), kRight, {} };
}

Column textColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name), kLeft, {} };
}

Column dateColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name, FieldFormat::Date, kShortDate), kLeft, {} };
}

// A closing left null means no summary band at all. An empty but non-null string would still draw
// the rule.
struct ListShape
{
    QStringList titleLines;
    QString closing; // the caption of the totals line
    bool lineNumbers = true;
    bool showsMonth = true; // "Mes: 1/2027" under the title
};

// The shop's letterhead, the title lines, the printing date, captions on every page, one (numbered) line
// per row and the closing line with the sums.
ReportTemplate monthList(const Settings& settings, const ListShape& shape, const QList<Column>& columns)
{
    ReportTemplate list;
    // The lines are joined with a space, so {"A", "B"} gives "A B". An empty list gives an empty
    // title, which historialCajaTemplate then replaces.
    list.title = shape.titleLines.join(QLatin1Char(' ')).trimmed();
    list.margins = QMarginsF(10, 15, 10, 12);
    list.selectionSql = kMesElegidoSql;
    ReportBand& head = list.titleBand;
    // The shop's letterhead beside the printing date and the month; the title lines under it.
    Letterhead::from(settings).addTo(head, kWidth - 62);
    head.elements << rule(0, kWidth, Letterhead::kHeight + 1, 0.5);
    // Title lines start at 25 mm, 7 mm apart, and the head ends 3 mm below the last one. One line
    // gives 25 + 7 + 3 = 35 mm; no lines gives 28 mm.
    qreal top = Letterhead::kHeight + 3;
    for (const QString& line : shape.titleLines) {
        head.elements << text(QRectF(0, top, kWidth, 7), literal(line), font(13, true));
        top += 7;
    }
    head.elements << text(QRectF(kWidth - 60, 0, 60, 6),
        ReportRuns { plain(QStringLiteral("Fecha: ")), ReportRun { printedAt(kLongDate), false } }, font(9), kRight);
    if (shape.showsMonth)
        head.elements << text(QRectF(kWidth - 60, 6, 60, 6),
            ReportRuns { plain(QStringLiteral("Mes: ")), bold(selection(QStringLiteral("MES"), FieldFormat::Plain)),
                plain(QStringLiteral("/")), bold(selection(QStringLiteral("ANO"), FieldFormat::Plain)) },
            font(9), kRight);
    head.height = top + 3;

    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.dataBand.height = kRowHeight;
    QList<Column> all = columns;
    // The number column takes 0 to 10 mm. Columns passed in start at 10 mm or later, and 12 mm
    // when lines are numbered.
    if (shape.lineNumbers)
        all.prepend(Column { 0, 10, QStringLiteral("No."), lineNumber(), kRight, {} });
    for (const Column& c : all) {
        const QRectF rect(c.left, 0, c.width, kRowHeight);
        list.pageHeader.elements << text(rect, literal(c.caption), font(8, true), c.alignment);
        // The column's highlight is copied onto the value element, not onto the caption.
        ReportElement value = text(rect, c.value, font(9), c.alignment);
        value.highlight = c.highlight;
        list.dataBand.elements << value;
    }
    if (!shape.closing.isNull()) {
        list.summaryBand.height = 10;
        list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
        list.summaryBand.elements << text(QRectF(12, 2.5, 60, kRowHeight), literal(shape.closing), font(10, true));
        // Only the columns passed in are checked, so the number column never gets a total. Totals
        // print in Money whatever the column's own format.
        for (const Column& c : columns)
            if (!c.sum.isEmpty())
                list.summaryBand.elements << text(QRectF(c.left - 12, 2.5, c.width + 12, kRowHeight),
                    total(c.sum, FieldFormat::Money), font(9, true), kRight);
    }
    return list;
}

// Shared by prórroga and abono. amount is both the column printed and its sum, so it must be an
// alias in rowsSql and in totalSql.
ReportTemplate paymentsOfMonth(const Settings& settings, const QString& title, const QString& amount,
    const QString& rowsSql, const QString& totalSql)
{
    ReportTemplate list = monthList(settings, ListShape { { title }, QStringLiteral("Total Ingreso ") },
        { plainColumn(12, 18, QStringLiteral("Registro"), QStringLiteral("REG")),
            textColumn(34, 90, QStringLiteral("Clientes"), QStringLiteral("NOMBRE")),
            dateColumn(126, 28, QStringLiteral("Fecha"), QStringLiteral("FECHAD")),
            money(156, kWidth - 156, QStringLiteral("Total/Pago"), amount, amount) });
    list.rowsSql = rowsSql;
    list.totalsSql = totalSql;
    return list;
}

// Only forwards to loadReport.
ReportPtr load(Database& db, const ReportTemplate& reportTemplate, const QDateTime& printedAt)
{
    return loadReport(db, reportTemplate, printedAt);
}

} // namespace

ReportTemplate ingresoProrrogaTemplate(const Settings& settings)
{
    return paymentsOfMonth(settings, QStringLiteral("Ingreso Mensual Por Prorroga:"), QStringLiteral("ABONO"),
        kProrrogaSql, kProrrogaTotalSql);
}

ReportTemplate ingresoAbonoTemplate(const Settings& settings)
{
    return paymentsOfMonth(settings, QStringLiteral("Ingreso Mensual Por Abono/Cancelacion:"),
        QStringLiteral("CAPITAL"), kAbonoSql, kAbonoTotalSql);
}

ReportTemplate retroventaMensualTemplate(const Settings& settings)
{
    ReportTemplate list = monthList(settings,
        ListShape { { QStringLiteral("Reporte de Retroventa Mensual") }, QStringLiteral("Total de Retroventa") },
        { plainColumn(12, 18, QStringLiteral("Registro"), QStringLiteral("REGISTRO")),
            textColumn(34, 90, QStringLiteral("Clientes"), QStringLiteral("NOMBRES")),
            dateColumn(126, 28, QStringLiteral("Fecha"), QStringLiteral("FECHAI")),
            money(
                156, kWidth - 156, QStringLiteral("Capital"), QStringLiteral("CAPITAL"), QStringLiteral("CAPITAL")) });
    list.rowsSql = kRetroventaSql;
    list.totalsSql = kRetroventaTotalSql;
    return list;
}

ReportTemplate ventasDirectasMensualTemplate(const Settings& settings)
{
    ReportTemplate list = monthList(settings,
        ListShape { { QStringLiteral("Reporte de Ventas Directas Mensual") }, QStringLiteral("Total Venta Directa") },
        { plainColumn(12, 16, QStringLiteral("IDREG"), QStringLiteral("IDREG")),
            textColumn(31, 78, QStringLiteral("Descripcion/Venta"), QStringLiteral("DES")),
            dateColumn(111, 24, QStringLiteral("Fecha"), QStringLiteral("FECHA")),
            money(137, 29, QStringLiteral("Capital"), QStringLiteral("CAP"), QStringLiteral("CAP")),
            money(
                168, kWidth - 168, QStringLiteral("Ganancia"), QStringLiteral("CAPITAL"), QStringLiteral("CAPITAL")) });
    list.rowsSql = kVentasSql;
    list.totalsSql = kVentasTotalSql;
    return list;
}

ReportTemplate comprasDirectasMensualTemplate(const Settings& settings)
{
    // No "Mes:" line here: the rows follow the month of AUX.FECHA, not MES and ANO. No Registro
    // column is listed.
    ReportTemplate list = monthList(settings,
        ListShape { { QStringLiteral("Reporte de Compras Directas Mensual") }, QStringLiteral("Total Compras Directa"),
            true, false },
        { textColumn(12, 110, QStringLiteral("Detalle"), QStringLiteral("DETALLE")),
            dateColumn(124, 28, QStringLiteral("Fecha"), QStringLiteral("FECHA")),
            money(154, kWidth - 154, QStringLiteral("Total"), QStringLiteral("MES1"), QStringLiteral("MES1")) });
    list.rowsSql = kComprasSql;
    list.totalsSql = kComprasTotalSql;
    return list;
}

ReportTemplate historialCajaTemplate(const Settings& settings)
{
    // No title lines and a null closing, so there are no title text rows and no summary band. The
    // title is set afterwards because joining an empty list gives an empty string.
    ReportTemplate list = monthList(settings, ListShape { {}, QString() },
        { dateColumn(12, 30, QStringLiteral("Fecha"), QStringLiteral("FECHA")),
            textColumn(44, 70, QStringLiteral("USUARIO"), QStringLiteral("USUARIO")),
            money(116, 38, QStringLiteral("Inicio / Caja"), QStringLiteral("CAJAINICIO")),
            money(156, kWidth - 156, QStringLiteral("Cierre/ Caja"), QStringLiteral("CIERRECAJA")) });
    list.title = QStringLiteral("Movimiento de Caja");
    // The title is the month's first day in the history.
    list.titleBand.elements << text(QRectF(0, Letterhead::kHeight + 3, 100, 8),
        column(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate), font(13, true));
    // Raises the head from 28 mm to 34 mm so the date line fits.
    list.titleBand.height = std::max<qreal>(list.titleBand.height, Letterhead::kHeight + 12);
    list.pageFooter.height = 8;
    // The footer prints "Página n de m" on every page. No other monthly list carries one.
    list.pageFooter.elements << text(QRectF(0, 1, kWidth, 6),
        ReportRuns { plain(QStringLiteral("Página ")), ReportRun { pageNumber(), false }, plain(QStringLiteral(" de ")),
            ReportRun { pageCount(), false } },
        font(8), Qt::AlignRight | Qt::AlignVCenter);
    // No totalsSql: this list has no sums line.
    list.rowsSql = kCajaSql;
    return list;
}

ReportTemplate movimientoCajaMayorTemplate(const Settings& settings)
{
    // A null closing and no sums, so the list ends without a totals line.
    ReportTemplate list = monthList(settings, ListShape { { QStringLiteral("Movimiento de Caja Mayor por mes") }, {} },
        { money(12, 34, QStringLiteral("Valor"), QStringLiteral("VALORCAJA")),
            dateColumn(50, 26, QStringLiteral("Fecha"), QStringLiteral("FECHA")),
            textColumn(80, 78, QStringLiteral("observa.."), QStringLiteral("OBS")),
            money(160, kWidth - 160, QStringLiteral("Saldo/Total"), QStringLiteral("SALDOCAJAMAYOR")) });
    list.rowsSql = kCajaMayorSql;
    return list;
}

ReportTemplate consolidadosTemplate(const Settings& settings)
{
    // Built with no columns. monthList still adds the number column and the gray caption box, so
    // both bands are reset below before being refilled.
    ReportTemplate sheet = monthList(settings, ListShape { { QStringLiteral("Consolidados del Mes") }, QString() }, {});
    sheet.pageHeader = ReportBand {};
    sheet.dataBand = ReportBand {};
    sheet.rowsSql = kConsolidadoSql;
    ReportBand& band = sheet.dataBand;
    // Each third is 195.9 / 3 = 65.3 mm wide. Boxes are drawn 2 mm narrower to leave a gap between
    // them.
    const qreal third = kWidth / 3;
    const QStringList heads
        = { QStringLiteral("GANANCIA BRUTA"), QStringLiteral("GASTOS"), QStringLiteral("GANANCIA NETA") };
    for (int i = 0; i < heads.size(); ++i) {
        band.elements << box(QRectF(i * third, 0, third - 2, 7), 0, kBandGray);
        band.elements << text(
            QRectF(i * third, 0, third - 2, 7), literal(heads.at(i)), font(10, true), Qt::AlignCenter);
    }
    // Each caption on its line, its amount under it at the right.
    auto line = [&](int columnIndex, int row, const QString& caption, const QString& name, bool strong = false) {
        const qreal left = columnIndex * third;
        // Each entry is 11 mm tall: the caption at top, the amount at top + 5. Row 4 starts at 53
        // mm and its amount ends at 63 mm.
        const qreal top = 9 + row * 11;
        band.elements << text(QRectF(left + 1, top, third - 4, 5), literal(caption), font(8.5, strong));
        band.elements << text(
            QRectF(left + 1, top + 5, third - 4, 5), column(name, FieldFormat::Money), font(9, strong), kRight);
    };
    line(0, 0, QStringLiteral("Pago  Prorroga"), QStringLiteral("PRORROGA"));
    line(0, 1, QStringLiteral("Ventas Directas de Contado"), QStringLiteral("CONTADO"));
    line(0, 2, QStringLiteral("Ingreso Libre"), QStringLiteral("LIBRE"));
    line(0, 3, QStringLiteral("Ventas a Credito:"), QStringLiteral("CREDITO"));
    line(0, 4, QStringLiteral("Ventas Plan separe:"), QStringLiteral("PLANSEPARE"));
    line(1, 0, QStringLiteral("Gastos"), QStringLiteral("GASTOS"));
    line(1, 1, QStringLiteral("Cartera Castigada:"), QStringLiteral("CASTIGADA"));
    // NETA, bold, alone in the third column.
    line(2, 0, QStringLiteral("Total"), QStringLiteral("NETA"), true);
    // 9 + 55 + 2 = 66 mm: room for five rows plus a 2 mm margin under the last amount.
    band.height = 9 + 5 * 11 + 2;
    return sheet;
}

ReportTemplate balancePorMesTemplate(const Settings& settings)
{
    // Each entry takes two lines: the account columns on the first, and DESCR and REF on the
    // second.
    ReportTemplate list = monthList(settings,
        ListShape {
            { QStringLiteral("VALMORA"), QStringLiteral("Reporte de Balance por mes") }, QStringLiteral("Total") },
        { plainColumn(10, 30, QStringLiteral("Número de Cuenta"), QStringLiteral("NUMERO_CUENTA")),
            textColumn(42, 47, QStringLiteral("Nombre de la Cuenta"), QStringLiteral("CUENTA")),
            textColumn(91, 24, QStringLiteral("Tipo de Cuenta"), QStringLiteral("TIPO_CUENTA")),
            money(117, 26, QStringLiteral("Debito"), QStringLiteral("DEBITO"), QStringLiteral("DEBITO")),
            money(145, 26, QStringLiteral("Credito"), QStringLiteral("CREDITO"), QStringLiteral("CREDITO")),
            money(173, kWidth - 173, QStringLiteral("Saldo"), QStringLiteral("SALDO"), QStringLiteral("SALDO")) });
    // The second line of each entry: its description and reference.
    list.pageHeader.height = 14;
    // The second caption row, for the second line of each entry, sits at 7 to 13.5 mm in a 14 mm
    // header.
    list.pageHeader.elements << box(QRectF(0, 7, kWidth, 6.5), 0, kBandGray);
    list.pageHeader.elements << text(QRectF(41, 7, 74, 6), literal(QStringLiteral("Descriocion")), font(8, true));
    list.pageHeader.elements << text(QRectF(117, 7, 60, 6), literal(QStringLiteral("Referencia")), font(8, true));
    // Rows become 12 mm tall. DESCR and REF sit in the lower 6 mm, starting at 41 mm and 117 mm.
    list.dataBand.height = 2 * kRowHeight;
    list.dataBand.elements << text(QRectF(41, kRowHeight, 74, kRowHeight), column(QStringLiteral("DESCR")), font(8.5));
    list.dataBand.elements << text(
        QRectF(117, kRowHeight, kWidth - 117, kRowHeight), column(QStringLiteral("REF")), font(8.5));
    list.rowsSql = kBalanceSql;
    list.totalsSql = kBalanceTotalSql;
    return list;
}

ReportTemplate balanceMenorTemplate(const Settings& settings)
{
    // SALDO prints in FieldFormat::Plain with the Negative highlight. Its total still prints as
    // Money.
    Column saldo { 173, kWidth - 173, QStringLiteral("Saldo"), column(QStringLiteral("SALDO"), FieldFormat::Plain),
        kRight, QStringLiteral("SALDO"), Highlight::Negative };
    ReportTemplate list = monthList(settings,
        ListShape {
            { QStringLiteral("VALMORA"), QStringLiteral("Reporte de Balance menor") }, QStringLiteral("Total") },
        { plainColumn(10, 30, QStringLiteral("Número de Cuenta"), QStringLiteral("NUMERO_CUENTA")),
            textColumn(42, 47, QStringLiteral("Nombre de la Cuenta"), QStringLiteral("NOMBRE_CUENTA")),
            textColumn(91, 24, QStringLiteral("Tipo de Cuenta"), QStringLiteral("TIPO")),
            money(117, 26, QStringLiteral("Debito"), QStringLiteral("DEBITO"), QStringLiteral("DEBITO")),
            money(145, 26, QStringLiteral("Credito"), QStringLiteral("CREDITO"), QStringLiteral("CREDITO")), saldo });
    // A shorter page than Letter: 215.9 × 179.4 mm.
    list.pageSize = QSizeF(215.9, 179.4);
    list.rowsSql = kMenorSql;
    list.totalsSql = kMenorTotalSql;
    return list;
}

ReportTemplate patrimonioTemplate(const Settings& settings)
{
    // No numbers, no "Mes:" line and no totals. The first column starts at 0 mm because no number
    // column takes that space.
    ReportTemplate list
        = monthList(settings, ListShape { { QStringLiteral("Informe de Patrimonio S.A.I") }, QString(), false, false },
            { dateColumn(0, 30, QStringLiteral("FECHA"), QStringLiteral("FECHA")),
                money(32, 40, QStringLiteral("CAJA/ General.D.EFT"), QStringLiteral("CM")),
                money(74, 40, QStringLiteral("S.A.I"), QStringLiteral("PATRIMONIO")),
                money(116, 38, QStringLiteral("S.A.C."), QStringLiteral("CAJA")),
                money(156, kWidth - 156, QStringLiteral("S.A.T.O"), QStringLiteral("TOTAL")) });
    list.pageSize = QSizeF(215.9, 130);
    // 8 mm rows, with a thin rule 7 mm down under each one.
    list.dataBand.height = kRowHeight + 2;
    list.dataBand.elements << rule(0, kWidth, kRowHeight + 1, 0.25);
    list.rowsSql = kPatrimonioSql;
    return list;
}

ReportTemplate planSepareMesTemplate(const Settings& settings)
{
    // Plans opened in the month of AUX.FECHA, so there is no "Mes:" line. Sums come from
    // kPlanTotalSql, where each plan counts once.
    ReportTemplate list = monthList(settings,
        ListShape { { QStringLiteral("Reporte de Plan Separe") }, QStringLiteral("Total Plan separe"), true, false },
        { textColumn(12, 70, QStringLiteral("Cliente/Descripcion/Venta"), QStringLiteral("NOMBRECL")),
            money(84, 27, QStringLiteral("Valor/venta"), QStringLiteral("VENTA"), QStringLiteral("VENTA")),
            money(113, 26, QStringLiteral("Ganancia"), QStringLiteral("GANACIA"), QStringLiteral("GANACIA")),
            money(141, 26, QStringLiteral("Capital"), QStringLiteral("COSTO"), QStringLiteral("COSTO")),
            money(173, kWidth - 173, QStringLiteral("Saldo"), QStringLiteral("SALDO"), QStringLiteral("SALDO")) });
    // The article under the client's name.
    list.dataBand.height = 2 * kRowHeight;
    // Uses the 6 mm added below, under the Cliente column's x range.
    list.dataBand.elements << text(
        QRectF(12, kRowHeight, 70, kRowHeight), column(QStringLiteral("ARTICULO")), font(8.5));
    list.rowsSql = kPlanSql;
    list.totalsSql = kPlanTotalSql;
    return list;
}

ReportTemplate adicionesMesTemplate(const Settings& settings)
{
    ReportTemplate list
        = monthList(settings, ListShape { { QStringLiteral("Adiciones Por mes.") }, QStringLiteral("Total ") },
            { plainColumn(12, 20, QStringLiteral("Registro"), QStringLiteral("REGISTRO")),
                textColumn(36, 110, QStringLiteral("Clientes"), QStringLiteral("NOMBRES")),
                money(148, kWidth - 148, QStringLiteral("Adicion/Capital"), QStringLiteral("VALOR"),
                    QStringLiteral("VALOR")) });
    list.rowsSql = kAdicionSql;
    list.totalsSql = kAdicionTotalSql;
    return list;
}

ReportTemplate recibosCreditoMesTemplate(const Settings& settings)
{
    // Receipts paid in the AUX month. GANANCIA is each receipt's share of its sale's profit, and
    // MONTO_PAGADO is the amount it paid.
    ReportTemplate list = monthList(settings,
        ListShape { { QStringLiteral("RACIBO DE CAJA "), QStringLiteral("DE"), QStringLiteral("Venta a Credito") },
            QStringLiteral("Total/Ventas Credito") },
        { plainColumn(12, 18, QStringLiteral("Factura:"), QStringLiteral("ID_VENTA")),
            textColumn(34, 96, QStringLiteral("Clientes"), QStringLiteral("NOMBRES")),
            money(132, 30, QStringLiteral("Ganancia"), QStringLiteral("GANANCIA"), QStringLiteral("GANANCIA")),
            money(164, kWidth - 164, QStringLiteral("Total/Saldo"), QStringLiteral("MONTO_PAGADO"),
                QStringLiteral("MONTO_PAGADO")) });
    list.rowsSql = kRecibosSql;
    list.totalsSql = kRecibosTotalSql;
    return list;
}

// Each loader builds its template from the current settings and loads it through load. The AUX row
// must already hold the chosen month.
ReportPtr ingresoProrroga(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, ingresoProrrogaTemplate(s), at);
}
ReportPtr ingresoAbono(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, ingresoAbonoTemplate(s), at);
}
ReportPtr retroventaMensual(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, retroventaMensualTemplate(s), at);
}
ReportPtr ventasDirectasMensual(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, ventasDirectasMensualTemplate(s), at);
}
ReportPtr comprasDirectasMensual(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, comprasDirectasMensualTemplate(s), at);
}
ReportPtr historialCaja(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, historialCajaTemplate(s), at);
}
ReportPtr consolidados(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, consolidadosTemplate(s), at);
}
ReportPtr balancePorMes(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, balancePorMesTemplate(s), at);
}
ReportPtr balanceMenor(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, balanceMenorTemplate(s), at);
}
ReportPtr patrimonio(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, patrimonioTemplate(s), at);
}
ReportPtr planSepareMes(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, planSepareMesTemplate(s), at);
}
ReportPtr adicionesMes(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, adicionesMesTemplate(s), at);
}
ReportPtr movimientoCajaMayor(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, movimientoCajaMayorTemplate(s), at);
}
ReportPtr recibosCreditoMes(Database& db, const Settings& s, const QDateTime& at)
{
    return load(db, recibosCreditoMesTemplate(s), at);
}
