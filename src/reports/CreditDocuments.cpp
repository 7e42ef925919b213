/*
 * Builds the report templates for credit sales: a one-sale invoice, a payment receipt, the list of
 * balances still owed and the list of one day's credit sales. Each loader passes its template,
 * with the moment of printing, to loadReport. The two lists share listReport, which lays out the
 * letterhead, a gray caption band, one numbered row per query row and a closing line whose sums
 * come from a separate totals query. The invoice and the receipt take their record by id as a
 * bound parameter. The day list reads its day from the AUX table, so that row must hold the day
 * before loading.
 */
#include "reports/CreditDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// A sale whose client is not in CLIENTE prints nothing. The sale is the one the window names, not the one in AUX:
// every window and terminal writes that row, and the last writer's document is not always this window's.
const QString kFacturaSql = QStringLiteral("select a.ID_VENTA, a.CANTIDAD, a.PRODUCTO, a.VENTA, a.MONTO_TOTAL, "
                                           "c.NOMBRES, c.CEDULA "
                                           "from ventas_credito a "
                                           "join cliente c on c.cedula= a.id_cliente "
                                           "where a.id_venta = :ID_VENTA");
// The receipt that settles a sale deletes it: its figures then come from the sale's receipts, which add up to the
// sale's total. "TOTAL." is what was owed just before this payment, the balance what was owed after it.
const QString kReciboSql
    = QStringLiteral("select a.ID_RECIBO, a.ID_VENTA, a.FECHA_PAGO, a.MONTO_PAGADO, a.OBSERVACION, c.NOMBRES, "
                     "c.CEDULA, "
                     "COALESCE(v.MONTO_TOTAL, (SELECT SUM(r.MONTO_PAGADO) FROM RECIBOS_CAJA r "
                     "  WHERE r.ID_VENTA = a.ID_VENTA)) AS MONTO_TOTAL, "
                     "COALESCE(v.VENTA, (SELECT SUM(r.MONTO_PAGADO) FROM RECIBOS_CAJA r "
                     "  WHERE r.ID_VENTA = a.ID_VENTA AND r.ID_RECIBO >= a.ID_RECIBO)) AS VENTA, "
                     "COALESCE(v.MONTO_PENDIENTE, (SELECT COALESCE(SUM(r.MONTO_PAGADO), 0) FROM RECIBOS_CAJA r "
                     "  WHERE r.ID_VENTA = a.ID_VENTA AND r.ID_RECIBO > a.ID_RECIBO)) AS MONTO_PENDIENTE "
                     "from RECIBOS_CAJA a "
                     "LEFT JOIN VENTAS_CREDITO V ON V.ID_VENTA=A.ID_VENTA "
                     "join cliente c on c.cedula= a.CEDULA "
                     "where a.ID_RECIBO = :ID_RECIBO");
// Every row of ventas_credito is listed, oldest sale first and by ID within the same fecha_venta,
// so sales of one day always print in a fixed order.
const QString kCarteraSql = QStringLiteral("select ID_VENTA, DIAS_PASADOS, CLIENTES, MONTO_PENDIENTE "
                                           "from ventas_credito "
                                           "order by  fecha_venta, ID_VENTA");
// The sum runs over the same unfiltered table as the rows, so the closing "Total/Ventas Credito"
// equals the sum of the printed balances.
const QString kCarteraTotalsSql = QStringLiteral("select sum(monto_pendiente) AS MONTO_PENDIENTE "
                                                 "from ventas_credito");
// Only sales whose fecha_venta equals an AUX fecha are listed; the comma join pairs each sale with
// every matching AUX row, so with one AUX row each sale prints once.
const QString kDelDiaSql = QStringLiteral("select a.ID_VENTA, a.CLIENTES, a.MONTO_TOTAL, a.COSTO_TOTAL, a.GANANCIA, "
                                          "a.MONTO_PENDIENTE "
                                          "from ventas_credito a , aux x "
                                          "where a.fecha_venta=x.fecha "
                                          "order by a.ID_VENTA");
// The first sum stands under "Valor/Total": it adds that column.
const QString kDelDiaTotalsSql
    = QStringLiteral("select sum(monto_total) as venta, sum(Costo_total)as capital, sum(Ganancia) as ganacia, "
                     "sum(monto_pendiente) as saldo "
                     "from ventas_credito a , aux x "
                     "where a.fecha_venta=x.fecha ");
// Read as the selection row so the "Día:" line shows the chosen day even when that day has no
// sales; FIRST 1 with ORDER BY ID takes the AUX row with the lowest ID.
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

constexpr qreal kSmallWidth = 159.7 - 20; // the invoice and the receipt, less the two 10 mm margins
// The lists' page is 215.9 mm wide, so 195.9 mm are printable between the same 10 mm margins.
constexpr qreal kWidth = 215.9 - 20;
// Height of one list row; the data band and every cell in it use it.
constexpr qreal kRowHeight = 6;
// Fill of the band behind the captions, in the lists and on the invoice.
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The third ReportFont field is always false in this file; callers vary only the size, the bold
// flag and the serif flag.
ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
// plain wraps fixed text and bold wraps a field printed in bold; labelled joins one of each on a
// single line.
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

// The shop's letterhead and a rule under it.
void identityHead(ReportBand& head, const Settings& settings, qreal width)
{
    Letterhead::from(settings).addTo(head, width);
    // The rule sits 1 mm under Letterhead::kHeight, so it follows the letterhead's height rather
    // than a fixed top.
    head.elements << rule(0, width, Letterhead::kHeight + 1, 0.5);
}

// Prints "label value" on one 6 mm line, with the label plain and followed by a space and the
// value bold; size and alignment default to 10 pt, left.
void labelled(ReportBand& band, qreal left, qreal top, qreal width, const QString& label, const ReportField& value,
    qreal size = 10, Qt::Alignment alignment = kLeft)
{
    band.elements << text(QRectF(left, top, width, 6), ReportRuns { plain(label + QLatin1Char(' ')), bold(value) },
        font(size), alignment);
}

// One column of a list: caption, the row's value, and the sum under it, if any.
struct Column
{
    // Left edge and width in mm from the left margin; the caption, the row value and any sum all
    // use them.
    qreal left;
    qreal width;
    QString caption;
    ReportField value;
    Qt::Alignment alignment;
    // Name of the totals query's column printed under this one; empty means the column gets no
    // sum.
    QString sum;
};

// The letterhead and title (and the day, for a day list); captions on every page; one numbered line per row; the
// closing line with the sums.
ReportTemplate listReport(
    const Settings& settings, const QString& title, bool showsDay, const QList<Column>& columns, const QString& closing)
{
    ReportTemplate list;
    list.title = title;
    // Letter size in millimetres; kWidth is this width less the 10 mm left and right margins set
    // next.
    list.pageSize = QSizeF(215.9, 279.4);
    list.margins = QMarginsF(10, 15, 10, 12);
    if (showsDay)
        list.selectionSql = kDiaElegidoSql;
    ReportBand& head = list.titleBand;
    // The six extra millimetres hold the "Día:" line placed at 31 mm and 5 mm high, so it ends at
    // 36 mm inside a 38 mm band.
    head.height = showsDay ? 38 : 32;
    identityHead(head, settings, kWidth);
    head.elements << text(QRectF(0, 25, 130, 6), literal(title), font(12, true, true));
    // The right edge of this 70 mm box is kWidth, so the print date ends flush with the right
    // margin.
    head.elements << text(QRectF(kWidth - 70, 25, 70, 6),
        ReportRuns { plain(QStringLiteral("Fecha: ")), ReportRun { printedAt(kLongDate), false } }, font(9), kRight);
    if (showsDay)
        head.elements << text(QRectF(0, 31, 100, 5),
            ReportRuns { plain(QStringLiteral("Día: ")),
                bold(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
            font(10, true));

    // A leading "No." column numbers the rows with lineNumber(); it has no sum.
    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, QString() };
    list.pageHeader.height = 8;
    // The gray band is 6.5 mm high inside the 8 mm page header, leaving 1.5 mm before the first
    // row.
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.dataBand.height = kRowHeight;
    // The number column is put before the caller's columns, and each caption and its value use the
    // same rect, so they line up in the header and in every row.
    for (const Column& column : QList<Column> { number } + columns) {
        const QRectF rect(column.left, 0, column.width, kRowHeight);
        list.pageHeader.elements << text(rect, literal(column.caption), font(9, true), column.alignment);
        list.dataBand.elements << text(rect, column.value, font(9), column.alignment);
    }
    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    // The closing words start at 12 mm, just past the 10 mm number column.
    list.summaryBand.elements << text(QRectF(12, 2.5, 60, kRowHeight), literal(closing), font(10, true));
    // Only columns that name a sum get a total, read from the totals query and not from the rows.
    // The box starts 12 mm left of the column and is 12 mm wider, so its right edge stays on the
    // column's: for money(74, 32, ...) it spans 62 to 106 mm.
    for (const Column& column : columns)
        if (!column.sum.isEmpty())
            list.summaryBand.elements << text(QRectF(column.left - 12, 2.5, column.width + 12, kRowHeight),
                total(column.sum, FieldFormat::Money), font(9, true), kRight);
    return list;
}

// Shortcut for a right-aligned money column; sum stays empty unless given, which leaves the column
// without a total.
Column money(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum = {})
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, sum };
}

} // namespace

// Builds the invoice for sale idVenta, bound to :ID_VENTA; the client lines read NOMBRES and
// CEDULA, which the join adds to every row, and each row prints quantity, product, unit price and
// total.
ReportTemplate facturaCreditoTemplate(const Settings& settings, int idVenta)
{
    ReportTemplate invoice;
    invoice.title = QStringLiteral("Factura de Venta a Credito");
    invoice.pageSize = QSizeF(159.7, 215.9);
    invoice.margins = QMarginsF(10, 12, 10, 12);
    invoice.rowsSql = kFacturaSql;
    invoice.parameters.insert(QStringLiteral("ID_VENTA"), idVenta);
    const qreal width = kSmallWidth;

    ReportBand& head = invoice.titleBand;
    // The 60 mm head holds the letterhead, the number, date and client lines at 26–47 mm and the
    // caption band at 52–59 mm.
    head.height = 60;
    identityHead(head, settings, width);
    labelled(head, 0, 26, 60, QStringLiteral("Factura No:"), column(QStringLiteral("ID_VENTA"), FieldFormat::Plain));
    head.elements << text(QRectF(50, 26, 40, 6), literal(QStringLiteral("CREDITO")), font(12, true), Qt::AlignCenter);
    // The date printed is the moment of printing passed in by the caller, not a date from the
    // sale.
    labelled(head, width - 60, 26, 60, QStringLiteral("Fecha:"), printedAt(kLongDate), 10, kRight);
    labelled(head, 0, 34, width, QStringLiteral("Cliente:"), column(QStringLiteral("NOMBRES")));
    labelled(head, 0, 41, width, QStringLiteral("Documento:"), column(QStringLiteral("CEDULA"), FieldFormat::Plain));

    // The cells leave 2–3 mm gaps: quantity 0–18, description 21–83, unit price 85–111 and total
    // from 113 to the right edge (26.7 mm on the 139.7 mm width).
    const QList<Column> cells = {
        { 0, 18, QStringLiteral("Cantidad"), column(QStringLiteral("CANTIDAD"), FieldFormat::Plain), kRight, {} },
        { 21, 62, QStringLiteral("Desccripcion."), column(QStringLiteral("PRODUCTO")), kLeft, {} },
        { 85, 26, QStringLiteral("P.Unit"), column(QStringLiteral("VENTA"), FieldFormat::Money), kRight, {} },
        { 113, width - 113, QStringLiteral("Total"), column(QStringLiteral("MONTO_TOTAL"), FieldFormat::Money), kRight,
            {} },
    };
    // The captions sit in the title band over this gray box rather than in a page header, unlike
    // the lists.
    head.elements << box(QRectF(0, 52, width, 7), 0, kBandGray);
    head.elements << rule(0, width, 59, 0.4);
    // Each row is 8 mm with its 6 mm text placed 1 mm down, leaving 1 mm above and below.
    invoice.dataBand.height = 8;
    for (const Column& cell : cells) {
        head.elements << text(
            QRectF(cell.left, 52.5, cell.width, 6), literal(cell.caption), font(9, true), cell.alignment);
        invoice.dataBand.elements << text(QRectF(cell.left, 1, cell.width, 6), cell.value, font(9.5), cell.alignment);
    }
    // The summary only draws a closing rule under the last row; no totals query is set.
    invoice.summaryBand.height = 4;
    invoice.summaryBand.elements << rule(0, width, 1, 0.5);
    return invoice;
}

// Builds the receipt for idRecibo, bound to :ID_RECIBO; every element is in the title band, and
// the data band is left without elements.
ReportTemplate reciboCajaTemplate(const Settings& settings, int idRecibo)
{
    ReportTemplate receipt;
    receipt.title = QStringLiteral("RECIBO/CAJA");
    receipt.pageSize = QSizeF(159.7, 215.9);
    receipt.margins = QMarginsF(10, 12, 10, 12);
    receipt.rowsSql = kReciboSql;
    receipt.parameters.insert(QStringLiteral("ID_RECIBO"), idRecibo);
    const qreal width = kSmallWidth;

    ReportBand& head = receipt.titleBand;
    // 112 mm reaches down to the thanks line at 102–109 mm.
    head.height = 112;
    identityHead(head, settings, width);
    // The number after "Factura No:" is the receipt's own ID_RECIBO.
    labelled(head, 0, 26, 60, QStringLiteral("Factura No:"), column(QStringLiteral("ID_RECIBO"), FieldFormat::Plain));
    head.elements << text(
        QRectF(45, 26, 50, 6), literal(QStringLiteral("RECIBO/CAJA")), font(12, true), Qt::AlignCenter);
    labelled(head, width - 60, 26, 60, QStringLiteral("Fecha:"), printedAt(kLongDate), 10, kRight);
    labelled(head, 0, 35, width, QStringLiteral("Fecha/Pago:"),
        column(QStringLiteral("FECHA_PAGO"), FieldFormat::Date, kLongDate));
    labelled(head, 0, 42, width, QStringLiteral("Cliente:"), column(QStringLiteral("NOMBRES")));
    labelled(head, 0, 49, width, QStringLiteral("Documento:"), column(QStringLiteral("CEDULA"), FieldFormat::Plain));
    head.elements << rule(0, width, 57, 0.25);
    // Each amount is a bold label at 20 mm and a right-aligned money value from 75 mm to 20 mm
    // short of the right edge, 44.7 mm wide on the 139.7 mm line.
    auto amount = [&](qreal top, const QString& label, const QString& name) {
        head.elements << text(QRectF(20, top, 55, 6), literal(label), font(10, true));
        head.elements << text(
            QRectF(75, top, width - 95, 6), column(name, FieldFormat::Money), font(10.5, true), kRight);
    };
    // Example: a settled sale's row is gone, and its receipts 10, 11 and 12 paid 300, 200 and 500.
    // Receipt 11 prints TOTAL FACTURA 1000, TOTAL. 700 (receipts 11 and 12), TOTAL/PAGO 200 and
    // SALDO/PENDIENTE 500. Receipt 12 prints a balance of 0, because the inner COALESCE turns the
    // empty sum into 0.
    amount(60, QStringLiteral("TOTAL FACTURA:"), QStringLiteral("MONTO_TOTAL"));
    amount(67, QStringLiteral("TOTAL."), QStringLiteral("VENTA"));
    amount(74, QStringLiteral("TOTAL/PAGO"), QStringLiteral("MONTO_PAGADO"));
    amount(81, QStringLiteral("SALDO/PENDIENTE:"), QStringLiteral("MONTO_PENDIENTE"));
    head.elements << rule(0, width, 89, 0.25);
    // The observation prints at 9.5 pt, smaller than the other labelled lines.
    labelled(head, 0, 91, width, QStringLiteral("Observaccion:"), column(QStringLiteral("OBSERVACION")), 9.5);
    head.elements << text(QRectF(0, 102, width, 7),
        literal(QStringLiteral("¡Gracias por su pago, estamos para "
                               "servirle!")),
        font(11, true), Qt::AlignCenter);
    return receipt;
}

// Lists every sale in ventas_credito with its number, days elapsed, client and balance, and totals
// MONTO_PENDIENTE.
ReportTemplate carteraPorCobrarTemplate(const Settings& settings)
{
    // The first caption, padded with spaces, spans 36 mm so its "Dias" part falls over the days
    // column at 32 mm, which has no caption of its own.
    ReportTemplate list = listReport(settings, QStringLiteral("Ventas a Credito"), false,
        { Column { 12, 36, QStringLiteral("Factura:       Dias"),
              column(QStringLiteral("ID_VENTA"), FieldFormat::Plain), kLeft, QString() },
            Column { 32, 14, QString(), column(QStringLiteral("DIAS_PASADOS"), FieldFormat::Plain), kRight, QString() },
            Column { 50, 96, QStringLiteral("Clientes"), column(QStringLiteral("CLIENTES")), kLeft, QString() },
            money(148, kWidth - 148, QStringLiteral("Total/Saldo"), QStringLiteral("MONTO_PENDIENTE"),
                QStringLiteral("MONTO_PENDIENTE")) },
        QStringLiteral("Total/Ventas Credito"));
    list.rowsSql = kCarteraSql;
    list.totalsSql = kCarteraTotalsSql;
    return list;
}

// The day list: the selectionSql set by listReport fills the "Día:" line, while the rows and the
// totals filter on AUX.fecha.
ReportTemplate creditosDelDiaTemplate(const Settings& settings)
{
    // Each sum names an alias of kDelDiaTotalsSql: VENTA under Valor/Total, then CAPITAL, GANACIA
    // and SALDO under the balance.
    ReportTemplate list = listReport(settings, QStringLiteral("Consulta de Ventas a Credito del Dia"), true,
        { Column { 12, 16, QStringLiteral("Registro"), column(QStringLiteral("ID_VENTA"), FieldFormat::Plain), kRight,
              QString() },
            Column { 30, 42, QStringLiteral("Clientes"), column(QStringLiteral("CLIENTES")), kLeft, QString() },
            money(74, 32, QStringLiteral("Valor/Total"), QStringLiteral("MONTO_TOTAL"), QStringLiteral("VENTA")),
            money(108, 30, QStringLiteral("Capital"), QStringLiteral("COSTO_TOTAL"), QStringLiteral("CAPITAL")),
            money(140, 28, QStringLiteral("Ganacia"), QStringLiteral("GANANCIA"), QStringLiteral("GANACIA")),
            money(170, kWidth - 170, QStringLiteral("Saldo"), QStringLiteral("MONTO_PENDIENTE"),
                QStringLiteral("SALDO")) },
        QStringLiteral("Total  "));
    list.rowsSql = kDelDiaSql;
    list.totalsSql = kDelDiaTotalsSql;
    return list;
}

// Each loader builds a fresh template and hands it, with printedAt, to loadReport.
ReportPtr facturaCredito(Database& db, const Settings& settings, const QDateTime& printedAt, int idVenta)
{
    return loadReport(db, facturaCreditoTemplate(settings, idVenta), printedAt);
}

ReportPtr reciboCaja(Database& db, const Settings& settings, const QDateTime& printedAt, int idRecibo)
{
    return loadReport(db, reciboCajaTemplate(settings, idRecibo), printedAt);
}

ReportPtr carteraPorCobrar(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, carteraPorCobrarTemplate(settings), printedAt);
}

ReportPtr creditosDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, creditosDelDiaTemplate(settings), printedAt);
}
