/*
 * Builds the monthly expense list from GASTO for the month and year of AUX.FECHAI. The layout is a
 * letterhead head, a gray caption band on each page, one concept-and-amount row per expense and a
 * closing total from a separate sum query. gastosMes runs the template through loadReport with the
 * moment of printing, so AUX.FECHAI must be written before it is called.
 */
#include "reports/ExpenseDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

namespace {

// The month of the chosen date, in its year. Only the printed columns are read.
const QString kRowsSql = QStringLiteral("SELECT a.ID, a.CONCEPTO, a.VALOR, a.FECHA "
                                        "FROM GASTO a, AUX x "
                                        "WHERE EXTRACT(MONTH FROM a.fecha) = EXTRACT(MONTH FROM x.fechai) AND "
                                        "EXTRACT(YEAR FROM a.fecha) = EXTRACT(YEAR FROM x.fechai) "
                                        "ORDER BY a.FECHAI, a.ID");
// Uses the same month-and-year filter as the rows, so the closing total equals the sum of the
// printed amounts; a FECHAI in March matches March of its own year only.
const QString kTotalSql = QStringLiteral("select sum(a.valor) AS TOTAL "
                                         "FROM GASTO a, AUX x "
                                         "WHERE EXTRACT(MONTH FROM a.fecha) = EXTRACT(MONTH FROM x.fechai) AND "
                                         "EXTRACT(YEAR FROM a.fecha) = EXTRACT(YEAR FROM x.fechai)");

constexpr qreal kWidth = 215.9 - 20;
constexpr qreal kRowHeight = 6;
// Width of the amount column at the right edge; the description takes the rest, less 4 mm.
constexpr qreal kAmountWidth = 45;
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

ReportFont font(qreal size, bool bold = false) { return ReportFont { size, bold, false, false }; }

} // namespace

ReportTemplate gastosMesTemplate(const Settings& settings)
{
    const QString title = QStringLiteral("Gastos del Dia.");
    ReportTemplate report;
    report.title = title;
    report.margins = QMarginsF(10, 15, 10, 12);
    report.rowsSql = kRowsSql;
    report.totalsSql = kTotalSql;

    ReportBand& head = report.titleBand;
    constexpr qreal top = Letterhead::kHeight + 2;
    // The head ends 15 mm below the title's top, 4 mm past the rule drawn at top + 11.
    head.height = top + 24 - 9;
    Letterhead::from(settings).addTo(head, kWidth);
    // The title and the date of the expenses (the first listed; none for an empty month).
    head.elements << text(QRectF(0, top, kWidth - 70, 7),
        ReportRuns { ReportRun { literal(title + QLatin1Char(' ')), true },
            ReportRun { column(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate), true } },
        font(12, true));
    // The print date fills the right 70 mm beside the title, which stops 70 mm short of the right
    // edge.
    head.elements << text(QRectF(kWidth - 70, top, 70, 7),
        ReportRuns {
            ReportRun { literal(QStringLiteral("Impreso: ")), false }, ReportRun { printedAt(kLongDate), false } },
        font(9), kRight);
    head.elements << rule(0, kWidth, top + 11, 0.5);

    report.pageHeader.height = 8;
    report.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    report.pageHeader.elements << text(QRectF(2, 0, kWidth - kAmountWidth - 4, 6.5),
        literal(QStringLiteral("Descripcion del Gasto")), font(9, true), kLeft);
    report.pageHeader.elements << text(QRectF(kWidth - kAmountWidth, 0, kAmountWidth - 2, 6.5),
        literal(QStringLiteral("Valor/Gasto")), font(9, true), kRight);

    report.dataBand.height = kRowHeight;
    ReportElement description
        = text(QRectF(2, 0, kWidth - kAmountWidth - 4, kRowHeight), column(QStringLiteral("CONCEPTO")), font(9), kLeft);
    // Only the description wraps and stretches, so a long concept can run onto further lines while
    // the amount keeps its single 6 mm line.
    description.wrap = true;
    description.stretch = true;
    report.dataBand.elements << description;
    report.dataBand.elements << text(QRectF(kWidth - kAmountWidth, 0, kAmountWidth - 2, kRowHeight),
        column(QStringLiteral("VALOR"), FieldFormat::Money), font(9), kRight);

    report.summaryBand.height = 10;
    report.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    report.summaryBand.elements << text(
        QRectF(2, 2.5, 60, kRowHeight), literal(QStringLiteral("Total/Gastos")), font(10, true), kLeft);
    // The total's box starts 20 mm left of the amount column and ends at kWidth − 2, the same
    // right edge as each amount (kWidth − 45 + 43).
    report.summaryBand.elements << text(QRectF(kWidth - kAmountWidth - 20, 2.5, kAmountWidth + 18, kRowHeight),
        total(QStringLiteral("TOTAL")), font(10, true), kRight);
    return report;
}

ReportPtr gastosMes(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, gastosMesTemplate(settings), printedAt);
}
