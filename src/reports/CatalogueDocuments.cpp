/*
 * Builds the two catalogue lists (contracts in custody, portfolio rows) from one shared layout and
 * fills them through loadReport. subcategoryList sets the page, the queries and four bands: a
 * title band with the letterhead, the title, the print date, the category and the subcategory; a
 * grey caption strip repeated on each page; one data line per row; and a footer with the page
 * count. The two public template functions differ only in title, SQL and the names of the number
 * and client columns, and those names must match what their SQL selects.
 */
#include "reports/CatalogueDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

namespace {

// Only the columns printed; the LEFT JOIN keeps one empty line for a subcategory with no contract.
const QString kRetroventaSql
    = QStringLiteral("SELECT R.REGISTRO, R.DESCRIPCION, R.NOMBRES, R.CATEGORIA, R.TIPO FROM AUX T "
                     "LEFT JOIN RETROVENTA R ON R.tipo = T.CEDULA ORDER BY R.DESCRIPCION");
// Same shape as the RETROVENTA query, but CARTERA names its number IDREG and its client CLIENTE,
// which is why subcategoryList takes those two column names as arguments.
const QString kCarteraSql = QStringLiteral("SELECT R.IDREG, R.DESCRIPCION, R.CLIENTE, R.CATEGORIA, R.TIPO FROM AUX T "
                                           "LEFT JOIN CARTERA R ON R.tipo = T.CEDULA ORDER BY R.DESCRIPCION");
// Only the first AUX row by ID counts; it feeds selection("CEDULA") in the title band.
const QString kSubcategoriaSql = QStringLiteral("SELECT FIRST 1 CEDULA FROM AUX ORDER BY ID");

constexpr qreal kWidth = 215.9 - 20; // Letter less the two 10 mm margins
constexpr qreal kRowHeight = 6;
const QColor kRuleGray(170, 170, 170);
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Only size, bold and serif vary; the third flag is always false in this file.
ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }

// Title, the moment of printing, the contracts' category centred below, the subcategory; the captions on every
// page; one numbered line per contract; the page count at the foot.
ReportTemplate subcategoryList(const Settings& settings, const QString& title, const QString& numberColumn,
    const QString& clientColumn, const QString& rowsSql)
{
    ReportTemplate list;
    list.title = title;
    list.pageSize = QSizeF(215.9, 279.4);
    list.margins = QMarginsF(10, 15, 10, 12);
    list.rowsSql = rowsSql;
    list.selectionSql = kSubcategoriaSql;

    ReportBand& head = list.titleBand;
    // Title rows sit at top, top+9, top+15 and top+22; the last ends at top+27, and the band
    // height of top+29 leaves 2 mm below it.
    constexpr qreal top = Letterhead::kHeight + 2;
    head.height = top + 29;
    Letterhead::from(settings).addTo(head, kWidth);
    head.elements << text(QRectF(0, top, kWidth, 8), literal(title), font(13, true, true), Qt::AlignCenter);
    head.elements << text(QRectF(0, top + 9, kWidth, 5), printedAt(kLongDate), font(9), Qt::AlignCenter);
    head.elements << text(
        QRectF(0, top + 15, kWidth, 6), column(QStringLiteral("CATEGORIA")), font(11, true), Qt::AlignCenter);
    head.elements << text(QRectF(0, top + 22, kWidth, 5),
        ReportRuns { ReportRun { literal(QStringLiteral("SUBCATEGORIA  ")), true },
            ReportRun { selection(QStringLiteral("CEDULA")), false } },
        font(10));

    list.pageHeader.height = 8;
    // A 6.5 mm grey strip with a rule along its foot; the header height of 8 leaves 1.5 mm before
    // the first data line.
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.pageHeader.elements << rule(0, kWidth, 6.5, 0.4);
    // The caption x ranges (0–10, 14–36, 38–138, 140 to the edge) repeat those of the data band
    // below, so a column moved in one band must move in the other.
    list.pageHeader.elements << text(
        QRectF(0, 0.25, 10, kRowHeight), literal(QStringLiteral("No.")), font(9, true), kRight);
    list.pageHeader.elements << text(
        QRectF(14, 0.25, 22, kRowHeight), literal(QStringLiteral("ID_REG")), font(9, true));
    list.pageHeader.elements << text(
        QRectF(38, 0.25, 100, kRowHeight), literal(QStringLiteral("DESCRIPCION")), font(9, true));
    list.pageHeader.elements << text(
        QRectF(140, 0.25, kWidth - 140, kRowHeight), literal(QStringLiteral("CLIENTES")), font(9, true));

    list.dataBand.height = kRowHeight;
    list.dataBand.elements << text(QRectF(0, 0, 10, kRowHeight), lineNumber(), font(9), kRight);
    list.dataBand.elements << text(
        QRectF(14, 0, 22, kRowHeight), column(numberColumn, FieldFormat::Plain), font(9), kLeft);
    list.dataBand.elements << text(QRectF(38, 0, 100, kRowHeight), column(QStringLiteral("DESCRIPCION")), font(9));
    list.dataBand.elements << text(QRectF(140, 0, kWidth - 140, kRowHeight), column(clientColumn), font(9));
    // Drawn at y = kRowHeight, the foot of each line, so consecutive rows are divided by a thin
    // grey line.
    ReportElement separator = rule(0, kWidth, kRowHeight, 0.1);
    separator.color = kRuleGray;
    list.dataBand.elements << separator;

    list.pageFooter.height = 7;
    list.pageFooter.elements << rule(0, kWidth, 1.5, 0.25);
    // "Página n de m": the total needs the whole layout, which BandReport works out on the device
    // it paints on.
    list.pageFooter.elements << text(QRectF(kWidth - 50, 2.5, 50, 4),
        ReportRuns { ReportRun { literal(QStringLiteral("Página ")), false }, ReportRun { pageNumber(), false },
            ReportRun { literal(QStringLiteral(" de ")), false }, ReportRun { pageCount(), false } },
        font(7.5), kRight);
    return list;
}

} // namespace

ReportTemplate inventarioPorSubcategoriaTemplate(const Settings& settings)
{
    return subcategoryList(settings, QStringLiteral("Inventario por SubCategoria."), QStringLiteral("REGISTRO"),
        QStringLiteral("NOMBRES"), kRetroventaSql);
}

ReportTemplate inventarioPorCategoriaCarteraTemplate(const Settings& settings)
{
    return subcategoryList(settings, QStringLiteral("Inventario por Categoria. ''Cartera de Morosos''"),
        QStringLiteral("IDREG"), QStringLiteral("CLIENTE"), kCarteraSql);
}

// loadReport runs the template's queries and reads every row; a failing query throws DbError out
// of here.
ReportPtr inventarioPorSubcategoria(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioPorSubcategoriaTemplate(settings), printedAt);
}

ReportPtr inventarioPorCategoriaCartera(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioPorCategoriaCarteraTemplate(settings), printedAt);
}
