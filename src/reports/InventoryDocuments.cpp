/*
 * Builds the report templates for direct purchases and sales: the purchases of a day, the stock
 * still held, the direct sales of a day and a one-sale invoice. The three lists share listReport,
 * which stacks the letterhead, centered title lines, the print date and time, a gray caption band
 * per page, numbered rows with a thin gray separator, a closing line with sums from a totals query
 * and a footer. The footer holds the business line and "Página x de y". The day lists and the
 * invoice read AUX, so its FECHA or REG must be written before loading. Each loader passes the
 * moment of printing to loadReport.
 */
#include "reports/InventoryDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// Only the columns the documents print: a SELECT * would drag every article's photo along. A purchase of the day
// prints what was paid for it: the drawer's payout rows of that day for the article (its purchase and restocks),
// since its units fall as they sell; an article bought before payouts were kept, its unit cost times its units.
const QString kPagado = QStringLiteral(
    "COALESCE((SELECT SUM(CAST(e.VALOR AS BIGINT)) FROM EGRESOCAJA e WHERE e.REFERENCIA = a.ID AND e.FECHA = a.FECHA "
    "AND e.ORIGEN IN ('COMPRA', 'REPOSICION')), CAST(a.MES1 AS BIGINT) * MAXVALUE(COALESCE(a.CANTIDAD, 0), 1))");
// With no payout rows, PAGADO falls back to MES1 times the units, counted as at least 1: MES1 5000
// with CANTIDAD 3 gives 15000, and CANTIDAD 0 or null gives 5000. Every operand is cast to BIGINT
// first. Rows with exportar set are left out.
const QString kComprasDelDiaSql = QStringLiteral("SELECT a.ID, a.DETALLE, a.FECHA, a.MES1, ") + kPagado
    + QStringLiteral(" AS PAGADO "
                     "FROM comdirecta a,  aux x "
                     "where     a.fecha=x.fecha    and a.exportar IS NULL "
                     "order by a.id");
// The total repeats the PAGADO expression and the same filter, so it sums exactly the values the
// rows print.
const QString kComprasDelDiaTotalSql = QStringLiteral("SELECT sum(") + kPagado
    + QStringLiteral(") AS PAGADO "
                     "FROM comdirecta a,  aux x "
                     "where  a.fecha=x.fecha  and a.exportar IS NULL");
// Articles with SEPARE null, newest first by fecha and then by id, both descending.
const QString kInventarioSql = QStringLiteral("SELECT CANTIDAD, DETALLE, MES1, VALOR "
                                              "FROM comdirecta "
                                              "where     SEPARE IS NULL "
                                              "order by fecha DESC, id DESC");
// The aliases valorcompra and valornitario are the sum names the inventory columns ask for
// (VALORCOMPRA, VALORNITARIO).
const QString kInventarioTotalsSql = QStringLiteral("SELECT sum(valor) as valorcompra, sum(mes1) as valornitario "
                                                    "FROM comdirecta "
                                                    "where SEPARE IS NULL");
// Only sales of the AUX fecha whose ESTADO is null; the totals query keeps the same filter.
const QString kVentasDelDiaSql = QStringLiteral("select a.IDREG, a.DES, a.VENTA, a.CAPITAL, a.CAP "
                                                "from Ventasdirectas a, aux x "
                                                "where a.fecha=x.fecha and a.ESTADO IS NULL "
                                                "order by a.idreg");
const QString kVentasDelDiaTotalsSql
    = QStringLiteral("select sum(a.capital) AS CAPITAL, sum(a.cap) AS CAP, sum(a.venta) AS VENTA "
                     "from Ventasdirectas a, aux x "
                     "where a.fecha=x.fecha and  a.estado IS NULL");
// A sale whose client is not in CLIENTE prints nothing.
const QString kFacturaSql = QStringLiteral("select a.IDREG, a.CANTIDAD, a.DES, a.VENTA, a.TOTAL, c.NOMBRES, c.CEDULA "
                                           "from ventasdirectas a "
                                           "join aux x on a.idreg=x.reg "
                                           "join cliente c on c.cedula= a.cedula");
// The day a list is about, for its title, even when nothing happened that day.
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

constexpr qreal kLetterWidth = 215.9 - 20; // Letter less the two 10 mm margins
constexpr qreal kRowHeight = 6;
// Color of the 0.1 mm rule under each list row.
const QColor kRuleGray(170, 170, 170);
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
// plain has two overloads, one for fixed text and one for a field, both unbolded; bold takes a
// field only.
ReportRun plain(const ReportField& field) { return ReportRun { field, false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

// The name and tax id on one line, for the foot of a page.
QString identityLine(const Letterhead& letterhead)
{
    // Empty parts are dropped, so no separator is left dangling: a name with no tax id prints the
    // name alone, and both empty give an empty line.
    QStringList present;
    for (const QString& part : { letterhead.name, letterhead.taxId })
        if (!part.isEmpty())
            present << part;
    return present.join(QStringLiteral("   ·   "));
}

// One column of a list: caption over the rows, the row's value, and the sum printed under it, if any.
struct Column
{
    qreal left;
    qreal width;
    QString caption;
    ReportField value;
    Qt::Alignment alignment;
    QString sum; // the totals query's column

    // Cell rectangle one row high at the given top; captions use 0.25 mm and sums 2.5 mm within
    // their bands.
    QRectF rect(qreal top = 0) const { return QRectF(left, top, width, kRowHeight); }
};

// A left-aligned column with no sum.
Column textColumn(qreal left, qreal width, const QString& caption, const ReportField& value)
{
    return Column { left, width, caption, value, kLeft, QString() };
}

// A right-aligned money column; the sum, when given, names a totals-query column.
Column moneyColumn(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum = {})
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, sum };
}

// The letterhead, the title lines, the moment of printing (and the day, for a day list); captions on every page;
// one numbered line per row; the closing line with the sums; the business and the page count at the foot.
ReportTemplate listReport(const Settings& settings, const QStringList& titleLines, bool showsDay,
    const QList<Column>& columns, const QString& closing)
{
    // Read once and used both for the letterhead and for the footer line.
    const Letterhead business = Letterhead::from(settings);
    ReportTemplate list;
    // The report title joins the lines with a space, e.g. "Reporte de Compras Directas Del dia".
    list.title = titleLines.join(QLatin1Char(' '));
    list.margins = QMarginsF(10, 15, 10, 12);
    if (showsDay)
        list.selectionSql = kDiaElegidoSql;

    const qreal titleTop = Letterhead::kHeight + 3;
    const qreal titleHeight = 7.5;
    // Each title line takes 7.5 mm, so the print line moves down with their count. Two lines put
    // it at kHeight + 3 + 15 + 1, and one line puts it 7.5 mm higher. The head ends 8 mm below it.
    const qreal printedTop = titleTop + titleHeight * titleLines.size() + 1;
    ReportBand& head = list.titleBand;
    head.height = printedTop + 8;
    business.addTo(head, kLetterWidth);
    head.elements << rule(0, kLetterWidth, Letterhead::kHeight + 1, 0.5);
    // Every line is centered across the full width; the first is 13 pt and the rest 12 pt, all
    // bold serif.
    for (int i = 0; i < titleLines.size(); ++i)
        head.elements << text(QRectF(0, titleTop + i * titleHeight, kLetterWidth, titleHeight),
            literal(titleLines.at(i)), font(i == 0 ? 13 : 12, true, true), Qt::AlignCenter);
    // The "Día:" line and the print line share one row: the day in the left 100 mm, the print line
    // in the right 90 mm.
    if (showsDay)
        head.elements << text(QRectF(0, printedTop, 100, 5),
            ReportRuns { plain(QStringLiteral("Día: ")),
                bold(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
            font(10, true));
    // Date and time are two printedAt fields of the same moment, the time in "h:mm ap" form.
    head.elements << text(QRectF(kLetterWidth - 90, printedTop, 90, 5),
        ReportRuns { plain(QStringLiteral("Impreso: ")), plain(printedAt(kLongDate)), plain(QStringLiteral("  ")),
            plain(printedAt(QStringLiteral("h:mm ap"))) },
        font(8.5), kRight);

    // The leading "No." column, 10 mm wide, is numbered by lineNumber() and has no sum.
    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, QString() };
    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kLetterWidth, 6.5), 0, kBandGray);
    // This rule closes the gray band along its bottom edge at 6.5 mm.
    list.pageHeader.elements << rule(0, kLetterWidth, 6.5, 0.4);
    list.dataBand.height = kRowHeight;
    for (const Column& column : QList<Column> { number } + columns) {
        list.pageHeader.elements << text(column.rect(0.25), literal(column.caption), font(9, true), column.alignment);
        list.dataBand.elements << text(column.rect(), column.value, font(9), column.alignment);
    }
    // A 0.1 mm gray rule at the row's bottom, 6 mm down, separates each row from the next.
    ReportElement separator = rule(0, kLetterWidth, kRowHeight, 0.1);
    separator.color = kRuleGray;
    list.dataBand.elements << separator;

    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kLetterWidth, 1, 0.5);
    list.summaryBand.elements << text(QRectF(12, 2.5, 60, kRowHeight), literal(closing), font(10, true));
    // Only columns that name a sum get one; each box is widened 12 mm to the left, so a wide total
    // still ends at the column's right edge.
    for (const Column& column : columns) {
        if (!column.sum.isEmpty())
            list.summaryBand.elements << text(
                column.rect(2.5).adjusted(-12, 0, 0, 0), total(column.sum, FieldFormat::Money), font(10, true), kRight);
    }

    // Each page ends with a rule, the business line on the left and the page count on the right.
    list.pageFooter.height = 7;
    list.pageFooter.elements << rule(0, kLetterWidth, 1.5, 0.25);
    list.pageFooter.elements << text(QRectF(0, 2.5, 120, 4), literal(identityLine(business)), font(7.5));
    list.pageFooter.elements << text(QRectF(kLetterWidth - 50, 2.5, 50, 4),
        ReportRuns {
            plain(QStringLiteral("Página ")), plain(pageNumber()), plain(QStringLiteral(" de ")), plain(pageCount()) },
        font(7.5), kRight);
    return list;
}

} // namespace

ReportTemplate comprasDelDiaTemplate(const Settings& settings)
{
    // The day's purchases: description, short-form date and what was paid, totalled under
    // "Total/Compra".
    ReportTemplate list
        = listReport(settings, { QStringLiteral("Reporte de Compras Directas"), QStringLiteral("Del dia") }, true,
            { textColumn(14, 112, QStringLiteral("Descripcion"), column(QStringLiteral("DETALLE"))),
                textColumn(
                    128, 26, QStringLiteral("Fecha"), column(QStringLiteral("FECHA"), FieldFormat::Date, kShortDate)),
                moneyColumn(156, kLetterWidth - 156, QStringLiteral("Total/Compra"), QStringLiteral("PAGADO"),
                    QStringLiteral("PAGADO")) },
            QStringLiteral("Total"));
    list.rowsSql = kComprasDelDiaSql;
    list.totalsSql = kComprasDelDiaTotalSql;
    return list;
}

ReportTemplate inventarioExistenciaTemplate(const Settings& settings)
{
    // Quantity is built by hand because it is right-aligned yet plain, which neither helper gives.
    const Column cantidad { 12, 18, QStringLiteral("Cantidad"), column(QStringLiteral("CANTIDAD"), FieldFormat::Plain),
        kRight, QString() };
    ReportTemplate list = listReport(settings,
        { QStringLiteral("Inventario de Compras Directas"), QStringLiteral("Existencia") }, false,
        { cantidad, textColumn(34, 86, QStringLiteral("Articulos"), column(QStringLiteral("DETALLE"))),
            moneyColumn(
                122, 36, QStringLiteral("Valor/Unitario"), QStringLiteral("MES1"), QStringLiteral("VALORNITARIO")),
            moneyColumn(160, kLetterWidth - 160, QStringLiteral("Valor/Compra"), QStringLiteral("VALOR"),
                QStringLiteral("VALORCOMPRA")) },
        QStringLiteral("Total Inventario"));
    list.rowsSql = kInventarioSql;
    list.totalsSql = kInventarioTotalsSql;
    return list;
}

ReportTemplate ventasDelDiaTemplate(const Settings& settings)
{
    // Each money column sums the alias of the same name in kVentasDelDiaTotalsSql: VENTA, CAPITAL
    // and CAP.
    ReportTemplate list = listReport(settings, { QStringLiteral("Reporte de Ventas Directas del Dia") }, true,
        { textColumn(14, 74, QStringLiteral("Descripcion/Venta"), column(QStringLiteral("DES"))),
            moneyColumn(90, 34, QStringLiteral("Valor/venta"), QStringLiteral("VENTA"), QStringLiteral("VENTA")),
            moneyColumn(126, 34, QStringLiteral("Ganancia"), QStringLiteral("CAPITAL"), QStringLiteral("CAPITAL")),
            moneyColumn(
                162, kLetterWidth - 162, QStringLiteral("Capital"), QStringLiteral("CAP"), QStringLiteral("CAP")) },
        QStringLiteral("Total Venta Directa"));
    list.rowsSql = kVentasDelDiaSql;
    list.totalsSql = kVentasDelDiaTotalsSql;
    return list;
}

// The sale printed is the one whose IDREG equals AUX.REG, with no bound parameter, so the caller
// must write AUX.REG before loading.
ReportTemplate facturaVentaTemplate(const Settings& settings)
{
    const Letterhead business = Letterhead::from(settings);
    ReportTemplate invoice;
    invoice.title = QStringLiteral("Factura de Venta");
    invoice.pageSize = QSizeF(159.7, 215.9);
    invoice.margins = QMarginsF(10, 12, 10, 12);
    invoice.rowsSql = kFacturaSql;
    const qreal width = 159.7 - 20;

    ReportBand& head = invoice.titleBand;
    head.height = 60;
    business.addTo(head, width);
    head.elements << rule(0, width, 23, 0.5);

    // The same one-line label-and-bold-value layout as the other documents, always at 10 pt.
    auto labelled = [&](qreal left, qreal top, qreal w, const QString& label, const ReportField& value,
                        Qt::Alignment alignment = kLeft) {
        head.elements << text(
            QRectF(left, top, w, 6), ReportRuns { plain(label + QLatin1Char(' ')), bold(value) }, font(10), alignment);
    };
    labelled(0, 26, 80, QStringLiteral("Factura No:"), column(QStringLiteral("IDREG"), FieldFormat::Plain));
    labelled(width - 70, 26, 70, QStringLiteral("Fecha:"), printedAt(kLongDate), kRight);
    labelled(0, 34, width, QStringLiteral("Cliente:"), column(QStringLiteral("NOMBRES")));
    labelled(0, 41, width, QStringLiteral("Documento:"), column(QStringLiteral("CEDULA"), FieldFormat::Plain));

    // Cell carries no sum: no totals query is set, and the summary only draws a rule.
    struct Cell
    {
        qreal left;
        qreal w;
        QString caption;
        ReportField value;
        Qt::Alignment alignment;
    };
    const QList<Cell> cells = {
        { 0, 18, QStringLiteral("Cantidad"), column(QStringLiteral("CANTIDAD"), FieldFormat::Plain), kRight },
        { 21, 62, QStringLiteral("Desccripcion."), column(QStringLiteral("DES")), kLeft },
        { 85, 26, QStringLiteral("P.Unit"), column(QStringLiteral("VENTA"), FieldFormat::Money), kRight },
        { 113, width - 113, QStringLiteral("Total"), column(QStringLiteral("TOTAL"), FieldFormat::Money), kRight },
    };
    // Captions sit over a gray box at 52–59 mm in the title band, and each 8 mm row prints its 6
    // mm text 1 mm down.
    head.elements << box(QRectF(0, 52, width, 7), 0, kBandGray);
    head.elements << rule(0, width, 59, 0.4);
    invoice.dataBand.height = 8;
    for (const Cell& cell : cells) {
        head.elements << text(QRectF(cell.left, 52.5, cell.w, 6), literal(cell.caption), font(9, true), cell.alignment);
        ReportElement value = text(QRectF(cell.left, 1, cell.w, 6), cell.value, font(9.5), cell.alignment);
        invoice.dataBand.elements << value;
    }
    invoice.summaryBand.height = 4;
    invoice.summaryBand.elements << rule(0, width, 1, 0.5);
    return invoice;
}

// Each loader builds a fresh template and passes it, with printedAt, to loadReport.
ReportPtr comprasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, comprasDelDiaTemplate(settings), printedAt);
}

ReportPtr inventarioExistencia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioExistenciaTemplate(settings), printedAt);
}

ReportPtr ventasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, ventasDelDiaTemplate(settings), printedAt);
}

ReportPtr facturaVenta(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, facturaVentaTemplate(settings), printedAt);
}
