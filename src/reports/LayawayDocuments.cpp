/*
 * Builds the page layouts for the layaway (PLANSEPARE) documents and loads each one through
 * loadReport. Each layout is a ReportTemplate: bands of positioned elements plus the SQL that
 * fills them. The two receipts read the plan named by the AUX row. The two lists share listReport,
 * which lays out the letterhead, the captions, one numbered line per row and a sums line; their
 * caller then sets the row and totals SQL. All positions are in millimetres from the top left of
 * the band, inside the page margins.
 */
#include "reports/LayawayDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// Only the columns the documents print: a SELECT * would drag the plans' photos along.
const QString kReciboSql = QStringLiteral("SELECT P.ID, P.CLIENTEID, P.NOMBRECL, P.ARTICULO, P.VENTA, P.MONTOTOTAL, "
                                          "P.SALDO "
                                          "FROM AUX A, PLANSEPARE P "
                                          "WHERE A.IDPLAN=P.ID");
// A plan keeps its client's identity as a number (CLIENTEID), the client table as text (CEDULA, which may hold
// letters: "AB123456"). The two are compared as numbers only where the text is one; comparing them directly
// makes the engine convert every CEDULA and fail on the first with a letter. Leading zeros still match, as they
// did when the plan was saved ("0012345678" is plan client 12345678).
// By date, then by number, in the list and in the opening payment: several payments may fall on one day. The
// engine takes the statement without a closing ";".
const QString kPagosSql = QStringLiteral("SELECT "
                                         "  PA.ID               AS IDPAGO, "
                                         "  PA.FECHAPAGO, "
                                         "  PA.PAGOANTERIOR, "
                                         "  PA.MONTO, "
                                         "  PA.SALDO, "
                                         "  P.VENTA             AS VALORVENTA, "
                                         "  (SELECT FIRST 1 MONTO "
                                         "     FROM PAGOSPLANSEPARE "
                                         "    WHERE IDPLAN = P.ID "
                                         "    ORDER BY FECHAPAGO, ID) AS PAGO_INICIAL, "
                                         "  C.NOMBRES           AS CLIENTE, "
                                         "  P.ARTICULO, "
                                         "  P.ID                AS IDPLAN, "
                                         "  A.ID                AS IDAUX "
                                         "FROM AUX A "
                                         "INNER JOIN PLANSEPARE P       ON A.IDPLAN = P.ID "
                                         "INNER JOIN PAGOSPLANSEPARE PA ON PA.IDPLAN = A.IDPLAN "
                                         "INNER JOIN CLIENTE C          ON P.CLIENTEID = CASE WHEN TRIM(C.CEDULA) "
                                         "SIMILAR TO '[0-9]{1,18}' THEN CAST(TRIM(C.CEDULA) AS BIGINT) END "
                                         "ORDER BY PA.FECHAPAGO, PA.ID");
// Only plans whose estado is 'Abierto', newest first by opening date. ID DESC breaks ties, so
// plans opened on the same day keep a fixed order from one printing to the next.
const QString kInventarioSql = QStringLiteral("SELECT ID, ARTICULO, VENTA, SALDO "
                                              "FROM plansepare "
                                              "where  estado ='Abierto' "
                                              "order by fechainicio DESC, ID DESC");
// Same filter as kInventarioSql, with no ORDER BY. The aliases SALDO and VENTA must match the sum
// names given to the columns in inventarioPlanSepareTemplate. With no open plan, both SQL sums are
// NULL, not 0.
const QString kInventarioTotalsSql = QStringLiteral("SELECT sum(saldo) AS SALDO, sum(venta) AS VENTA "
                                                    "FROM PLANSEPARE "
                                                    "where  estado ='Abierto'");
// Plans whose opening day equals AUX.FECHA, each paired with the client whose trimmed CEDULA is
// all digits and equals CLIENTEID as a number, using the same CASE as kPagosSql. A plan with no
// such client gives no line. Lines are sorted by client name, then by plan ID.
const QString kDelDiaSql = QStringLiteral("select a.ID, a.NOMBRECL, a.COSTO, a.GANACIA, a.MONTOTOTAL "
                                          "from plansepare a , aux x, cliente t "
                                          "where     a.fechainicio=x.fecha  and a.clienteid = case when trim(t.cedula) "
                                          "similar to '[0-9]{1,18}' then cast(trim(t.cedula) as bigint) end "
                                          "order by a.nombrecl, a.ID");
// Sums the three money columns over the plans opened on AUX.FECHA. The aliases COSTO, GANACIA and
// MONTOTOTAL are the sum names of the matching columns in planesDelDiaTemplate, so renaming one
// means renaming both.
const QString kDelDiaTotalsSql
    = QStringLiteral("select sum(costo) AS COSTO, sum(ganacia) AS GANACIA, sum(montototal) AS MONTOTOTAL "
                     "from plansepare a , aux x "
                     "where a.fechainicio=x.fecha ");
// The row that fills the "Día:" line of the day list. When AUX holds several rows, the one with
// the lowest ID is used.
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

const QString kGracias = QStringLiteral("¡Gracias por su pago, Estamos  para servirle.!");
// Used both as the template title and as the printed heading of the two receipts, so both receipts
// carry the same name.
const QString kReciboTitulo = QStringLiteral("Recibo de Caja - Plan Separe.");

// Receipt page width in mm. The lists use a 215.9 mm Letter page, but both lay out their content
// within the same kWidth of 196 mm.
constexpr qreal kPageWidth = 216;
constexpr qreal kWidth = kPageWidth - 20; // less the two 10 mm margins
// Height of each list line and of its caption cell. The gray caption box is 6.5 mm high inside an
// 8 mm page header.
constexpr qreal kRowHeight = 6;
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Every font built here has its third ReportFont field false; only the size, bold and serif vary.
ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
// Text given as a QString becomes a literal run; a ReportField is used as it is. Only fields can
// be bold.
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun plain(const ReportField& field) { return ReportRun { field, false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

// The shop's letterhead, then the title and the moment of printing on a line of their own, and a rule. What a
// document prints under it starts kBelow further down than it would under a bare rule at 20 mm.
constexpr qreal kBelow = 11;
// Letterhead::addTo fills 0 to 22 mm. The title and the printing date then sit at 23 to 29 mm
// (kHeight + 1), and the rule is drawn at 31 mm (20 + kBelow).
void letterhead(ReportBand& head, const Settings& settings, const QString& title)
{
    Letterhead::from(settings).addTo(head, kWidth);
    const qreal top = Letterhead::kHeight + 1;
    // The title box spans 0 to 120 mm and the date box starts at 196 - 70 = 126 mm, so the two
    // never overlap.
    head.elements << text(QRectF(0, top, 120, 6), literal(title), font(12, true, true));
    head.elements << text(QRectF(kWidth - 70, top, 70, 6),
        ReportRuns { plain(QStringLiteral("Fecha: ")), plain(printedAt(kLongDate)) }, font(9), kRight);
    head.elements << rule(0, kWidth, 20 + kBelow, 0.5);
}

// One column of a list: caption, the row's value, and the sum under it, if any.
struct Column
{
    // Left edge in mm, measured from the left margin. The built-in number column takes 0 to 10 mm,
    // so list columns start at 12 mm or later.
    qreal left;
    qreal width;
    QString caption;
    // What the data line prints for each row: a column of the row SQL, or the line number.
    ReportField value;
    Qt::Alignment alignment;
    // The name of a column of the totals SQL printed under this column. Empty means this column
    // has no total.
    QString sum;
};

// The letterhead and title; captions on every page; one numbered line per row; the closing line with the sums.
ReportTemplate listReport(
    const Settings& settings, const QString& title, bool showsDay, const QList<Column>& columns, const QString& closing)
{
    ReportTemplate list;
    list.title = title;
    // Letter size, 215.9 × 279.4 mm.
    list.pageSize = QSizeF(215.9, 279.4);
    list.margins = QMarginsF(10, 15, 10, 12);
    // Only the day list reads the AUX row. The inventory has no selection query at all.
    if (showsDay)
        list.selectionSql = kDiaElegidoSql;
    ReportBand& head = list.titleBand;
    // Without the day line the head is 24 + 11 = 35 mm. With it the head is 41 mm, because the
    // "Día:" line takes 33 to 38 mm.
    head.height = (showsDay ? 30 : 24) + kBelow;
    letterhead(head, settings, title);
    if (showsDay)
        head.elements << text(QRectF(0, 22 + kBelow, 100, 5),
            ReportRuns { plain(QStringLiteral("Día: ")),
                bold(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
            font(10, true));

    // Always the first column, right-aligned in 0 to 10 mm. It is not in the columns list, so the
    // summary loop below never gives it a total.
    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, QString() };
    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.dataBand.height = kRowHeight;
    // Each caption and its value share one rectangle, so the header and the data lines stay
    // aligned column by column.
    for (const Column& column : QList<Column> { number } + columns) {
        const QRectF rect(column.left, 0, column.width, kRowHeight);
        list.pageHeader.elements << text(rect, literal(column.caption), font(9, true), column.alignment);
        list.dataBand.elements << text(rect, column.value, font(9), column.alignment);
    }
    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    // The closing caption runs from 12 to 72 mm. A column with a sum that starts before about 84
    // mm would overlap it, because sums are widened 12 mm to the left.
    list.summaryBand.elements << text(QRectF(12, 2.5, 60, kRowHeight), literal(closing), font(10, true));
    for (const Column& column : columns)
        if (!column.sum.isEmpty())
            list.summaryBand.elements << text(QRectF(column.left - 12, 2.5, column.width + 12, kRowHeight),
                total(column.sum, FieldFormat::Money), font(10, true), kRight);
    return list;
}

// Plain text, left-aligned, with no total.
Column textColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name), kLeft, QString() };
}

// Right-aligned, FieldFormat::Number. A non-empty sum adds a total, which is printed as Money.
Column numberColumn(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum = {})
{
    return Column { left, width, caption, column(name, FieldFormat::Number), kRight, sum };
}

// The amounts a client is handed: "$" as on every receipt.
Column moneyColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, QString() };
}

} // namespace

// Every element of this receipt lives in the title band and reads the columns of kReciboSql. The
// data band is left empty. The page is 216 × 140 mm with 10 mm margins.
ReportTemplate reciboPlanTemplate(const Settings& settings)
{
    ReportTemplate receipt;
    receipt.title = kReciboTitulo;
    receipt.pageSize = QSizeF(kPageWidth, 140);
    receipt.margins = QMarginsF(10, 10, 10, 10);
    receipt.rowsSql = kReciboSql;
    ReportBand& head = receipt.titleBand;
    // The last element, the thanks line, ends at 79 + 11 + 7 = 97 mm. The band is 101 mm high.
    head.height = 90 + kBelow;
    letterhead(head, settings, kReciboTitulo);
    // Each line is a plain label followed by its value in bold, shifted down by kBelow like
    // everything under the letterhead.
    auto line = [&](qreal top, const QString& label, const ReportField& value) {
        head.elements << text(QRectF(0, top + kBelow, kWidth, 6), ReportRuns { plain(label), bold(value) }, font(10));
    };
    // The lines step 7 mm apart, except the 9 mm gap between the client and the article. ID and
    // CLIENTEID print in FieldFormat::Plain, and the amounts in Money.
    line(24, QStringLiteral("ID_RECIBO:  "), column(QStringLiteral("ID"), FieldFormat::Plain));
    line(31, QStringLiteral("Identificacion    "), column(QStringLiteral("CLIENTEID"), FieldFormat::Plain));
    line(38, QStringLiteral("Cliente:         "), column(QStringLiteral("NOMBRECL")));
    line(47, QStringLiteral("Articulo: "), column(QStringLiteral("ARTICULO")));
    line(54, QStringLiteral("Valor articulo: "), column(QStringLiteral("VENTA"), FieldFormat::Money));
    line(61, QStringLiteral("Total Pagado:: "), column(QStringLiteral("MONTOTOTAL"), FieldFormat::Money));
    line(68, QStringLiteral("Saldo Restante: "), column(QStringLiteral("SALDO"), FieldFormat::Money));
    // The rule at 88 mm separates the amounts from the thanks line at 90 to 97 mm.
    head.elements << rule(0, kWidth, 77 + kBelow, 0.25);
    head.elements << text(QRectF(0, 79 + kBelow, kWidth, 7), literal(kGracias), font(11, true), Qt::AlignCenter);
    return receipt;
}

// The head prints IDPAGO, CLIENTE, VALORVENTA and PAGO_INICIAL. kPagosSql repeats these on every
// row. The data band prints one line per payment.
ReportTemplate pagosPlanTemplate(const Settings& settings)
{
    ReportTemplate receipt;
    receipt.title = kReciboTitulo;
    receipt.pageSize = QSizeF(kPageWidth, 150);
    receipt.margins = QMarginsF(10, 10, 10, 10);
    receipt.rowsSql = kPagosSql;
    ReportBand& head = receipt.titleBand;
    // The last head line ends at 37 + 11 + 6 = 54 mm, within the 55 mm band.
    head.height = 44 + kBelow;
    letterhead(head, settings, kReciboTitulo);
    head.elements << text(QRectF(0, 23 + kBelow, 90, 6),
        ReportRuns { plain(QStringLiteral("Recibo No: ")), bold(column(QStringLiteral("IDPAGO"), FieldFormat::Plain)) },
        font(10));
    head.elements << text(QRectF(0, 30 + kBelow, kWidth, 6), column(QStringLiteral("CLIENTE")), font(11, true));
    head.elements << text(QRectF(0, 37 + kBelow, 95, 6),
        ReportRuns {
            plain(QStringLiteral("Valor Articulo: ")), bold(column(QStringLiteral("VALORVENTA"), FieldFormat::Money)) },
        font(10));
    // Pago Inicial shares the line with Valor Articulo, starting at 100 mm and running to the
    // right edge (96 mm wide).
    head.elements << text(QRectF(100, 37 + kBelow, kWidth - 100, 6),
        ReportRuns {
            plain(QStringLiteral("Pago Inicial: ")), bold(column(QStringLiteral("PAGO_INICIAL"), FieldFormat::Money)) },
        font(10));

    // This receipt has no line-number column and no totals. The columns sit at 0–70, 72–100,
    // 102–132, 134–164 and 166–196 mm.
    const QList<Column> columns = {
        textColumn(0, 70, QStringLiteral("ARTICULO"), QStringLiteral("ARTICULO")),
        Column { 72, 28, QStringLiteral("FECHA/PAGO"),
            column(QStringLiteral("FECHAPAGO"), FieldFormat::Date, kShortDate), kLeft, QString() },
        moneyColumn(102, 30, QStringLiteral("Pago/Ante"), QStringLiteral("PAGOANTERIOR")),
        moneyColumn(134, 30, QStringLiteral("Pago"), QStringLiteral("MONTO")),
        moneyColumn(166, kWidth - 166, QStringLiteral("SALDO"), QStringLiteral("SALDO")),
    };
    receipt.pageHeader.height = 8;
    receipt.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    receipt.dataBand.height = kRowHeight;
    for (const Column& column : columns) {
        const QRectF rect(column.left, 0, column.width, kRowHeight);
        receipt.pageHeader.elements << text(rect, literal(column.caption), font(9, true), column.alignment);
        receipt.dataBand.elements << text(rect, column.value, font(9), column.alignment);
    }
    // The thanks go in the page footer, not a summary band, so the line appears on every page of a
    // long payment list.
    receipt.pageFooter.height = 8;
    receipt.pageFooter.elements << rule(0, kWidth, 1, 0.25);
    receipt.pageFooter.elements << text(QRectF(0, 2, kWidth, 6), literal(kGracias), font(10, true), Qt::AlignCenter);
    return receipt;
}

// The open-plan list has no day line. Its columns run 14–114, 116–154 and 156–196 mm, and VENTA
// and SALDO are summed from kInventarioTotalsSql.
ReportTemplate inventarioPlanSepareTemplate(const Settings& settings)
{
    ReportTemplate list = listReport(settings, QStringLiteral("Inventario de Plan Separe"), false,
        { textColumn(14, 100, QStringLiteral("Articulos"), QStringLiteral("ARTICULO")),
            numberColumn(116, 38, QStringLiteral("Valor/Venta"), QStringLiteral("VENTA"), QStringLiteral("VENTA")),
            numberColumn(
                156, kWidth - 156, QStringLiteral("Saldo"), QStringLiteral("SALDO"), QStringLiteral("SALDO")) },
        QStringLiteral("Total Inventario"));
    // listReport sets no SQL, so the rows and totals queries must be assigned here for the
    // template to show any data.
    list.rowsSql = kInventarioSql;
    list.totalsSql = kInventarioTotalsSql;
    return list;
}

// The day list: showsDay adds the "Día:" line and kDiaElegidoSql. Capital, Ganancia and
// Pago/Inicial are summed from kDelDiaTotalsSql.
ReportTemplate planesDelDiaTemplate(const Settings& settings)
{
    ReportTemplate list = listReport(settings, QStringLiteral("Consulta de Ingreso del Dia"), true,
        { Column {
              12, 18, QStringLiteral("Registro"), column(QStringLiteral("ID"), FieldFormat::Plain), kRight, QString() },
            textColumn(34, 62, QStringLiteral("Clientes"), QStringLiteral("NOMBRECL")),
            Column { 98, 32, QStringLiteral("Capital"), column(QStringLiteral("COSTO"), FieldFormat::Money), kRight,
                QStringLiteral("COSTO") },
            Column { 132, 30, QStringLiteral("Ganancia"), column(QStringLiteral("GANACIA"), FieldFormat::Money), kRight,
                QStringLiteral("GANACIA") },
            Column { 164, kWidth - 164, QStringLiteral("Pago/Inicial"),
                column(QStringLiteral("MONTOTOTAL"), FieldFormat::Money), kRight, QStringLiteral("MONTOTOTAL") } },
        QStringLiteral("Total  "));
    list.rowsSql = kDelDiaSql;
    list.totalsSql = kDelDiaTotalsSql;
    return list;
}

// Each loader builds its template anew, so the letterhead reflects the settings at the moment of
// printing. The AUX row must already be written.
ReportPtr reciboPlan(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, reciboPlanTemplate(settings), printedAt);
}

ReportPtr pagosPlan(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, pagosPlanTemplate(settings), printedAt);
}

ReportPtr inventarioPlanSepare(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioPlanSepareTemplate(settings), printedAt);
}

ReportPtr planesDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, planesDelDiaTemplate(settings), printedAt);
}
