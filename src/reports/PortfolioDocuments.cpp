/*
 * Builds three list reports from one shared layout: the retroventa rows whose pago is not 's',
 * every cartera row, and the desechos rows of the month held in AUX. inventoryList lays out the
 * letterhead, title and printing moment, a caption bar repeated on each page, one numbered line
 * per query row, a closing total and a footer with the business identity and page count. Each
 * public template supplies its columns, its rows and totals queries and the column the total sits
 * under. The loaders pass the finished template and the printing moment to loadReport.
 */
#include "reports/PortfolioDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// Only the columns printed: the pictures stay in the database.
const QString kRetroventaSql = QStringLiteral(
    "SELECT registro, descripcion, fechagracia, capital FROM retroventa where pago <>'s' order by fechai asc");
// The total repeats the rows query's filter, so it adds up the same rows that are listed.
const QString kRetroventaTotalSql = QStringLiteral("SELECT sum(capital) FROM retroventa where pago <>'s' ");
const QString kCarteraSql
    = QStringLiteral("SELECT idreg, descripcion, fechai, capital FROM cartera order by fechai asc");
const QString kCarteraTotalSql = QStringLiteral("SELECT sum(capital) FROM cartera");
// Filters desechos by the month and year stored in aux, which the caller writes before the report
// is loaded.
const QString kCastigadaSql = QStringLiteral(
    "select a.id, a.producto, a.valor, a.fecha from desechos a, aux x "
    "WHERE EXTRACT(MONTH FROM a.Fecha) = x.mes AND EXTRACT(YEAR FROM a.Fecha) = x.ano order by a.fecha ");
const QString kCastigadaTotalSql
    = QStringLiteral("select sum(a.valor) from desechos a, aux x "
                     "WHERE EXTRACT(MONTH FROM a.Fecha) = x.mes AND EXTRACT(YEAR FROM a.Fecha) = x.ano");
// Only the first AUX row by ID supplies the month and year printed in the title.
const QString kMesElegidoSql = QStringLiteral("SELECT FIRST 1 MES, ANO FROM AUX ORDER BY ID");

// In millimetres: the 215.9 mm Letter width less 10 mm on each side gives 195.9, matching the left
// and right margins set in inventoryList.
constexpr qreal kWidth = 215.9 - 20; // Letter less the two 10 mm margins
// Shared by the data band and every column cell, so rows and cells stay the same height.
constexpr qreal kRowHeight = 6;
const QColor kRuleGray(170, 170, 170);
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// ReportFont's fields run size, bold, italic, serif; italic is always off here.
ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun plain(const ReportField& field) { return ReportRun { field, false }; }

// One printed column: its horizontal place and width in millimetres, its caption in the page
// header and the field shown in each data row.
struct Column
{
    qreal left;
    qreal width;
    QString caption; // empty under a caption that spans it and its neighbour
    ReportField value;
    Qt::Alignment alignment = kLeft;
    Highlight highlight = Highlight::None;

    // The header passes a top of 0.25 mm to drop its captions slightly; data cells use 0.
    QRectF rect(qreal top = 0) const { return QRectF(left, top, width, kRowHeight); }
};

// The letterhead, the title (and its second line), the moment of printing; the captions on every page; one
// numbered line per row; the closing line with the total; the business and the page count at the foot.
ReportTemplate inventoryList(const Settings& settings, const QString& title, const QString& subtitle,
    const QList<Column>& columns, const QString& totalCaption, const Column& totalUnder)
{
    // Values are trimmed, so a setting holding only spaces counts as empty.
    auto setting = [&settings](const char* key) { return settings.value(QLatin1String(key)).trimmed(); };
    const QString name = setting("business/name");
    QStringList identity;
    // Only non-empty parts are kept, so a missing name or tax id leaves no stray separator in the
    // footer.
    for (const QString& part : { name, setting("business/taxId") })
        if (!part.isEmpty())
            identity << part;

    ReportTemplate list;
    list.title = title;
    // The 10 mm left and right margins are what kWidth assumes.
    list.margins = QMarginsF(10, 15, 10, 12);

    ReportBand& head = list.titleBand;
    // A subtitle takes its own 6 mm line, so the band grows from 42 to 48 mm.
    head.height = subtitle.isEmpty() ? 42 : 48;
    Letterhead::from(settings).addTo(head, kWidth);
    head.elements << rule(0, kWidth, Letterhead::kHeight + 1, 0.5);
    head.elements << text(QRectF(0, 25, kWidth, 8), literal(title), font(13, true, true), Qt::AlignCenter);
    // y is the next free line: 34 mm with no subtitle, 40 with one; the printing moment goes
    // there.
    qreal y = 34;
    if (!subtitle.isEmpty()) {
        head.elements << text(QRectF(0, y, kWidth, 6), literal(subtitle), font(11, true, true), Qt::AlignCenter);
        y += 6;
    }
    head.elements << text(QRectF(0, y, 100, 5),
        ReportRuns { plain(QStringLiteral("Impreso: ")), plain(printedAt(kLongDate)), plain(QStringLiteral("  ")),
            plain(printedAt(QStringLiteral("h:mm ap"))) },
        font(8.5));

    // A 10 mm line-number column at x 0; the templates start their own columns at 14 mm, leaving
    // it room.
    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, Highlight::None };
    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.pageHeader.elements << rule(0, kWidth, 6.5, 0.4);
    list.dataBand.height = kRowHeight;
    // The number column is put first so the loop handles it like any other column.
    const QList<Column> all = QList<Column> { number } + columns;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Column& column = all.at(i);
        if (!column.caption.isEmpty()) {
            // A caption with no neighbour of its own spans the next column too.
            QRectF rect = column.rect(0.25);
            Qt::Alignment alignment = column.alignment;
            // Example: retroventa's "Idreg        Articulos" caption on registro (14 to 32 mm)
            // stretches to descripcion's right edge at 134 mm and turns left-aligned, since
            // descripcion has no caption.
            if (i + 1 < all.size() && all.at(i + 1).caption.isEmpty()) {
                rect.setRight(all.at(i + 1).rect().right());
                alignment = kLeft;
            }
            list.pageHeader.elements << text(rect, literal(column.caption), font(9, true), alignment);
        }
        // Every column gets a data cell, captioned or not, carrying its own highlight.
        ReportElement cell = text(column.rect(), column.value, font(9), column.alignment);
        cell.highlight = column.highlight;
        list.dataBand.elements << cell;
    }
    // A thin gray rule along the bottom edge of each row.
    ReportElement separator = rule(0, kWidth, kRowHeight, 0.1);
    separator.color = kRuleGray;
    list.dataBand.elements << separator;

    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    // The caption starts under the first template column, not under the number column.
    list.summaryBand.elements << text(
        QRectF(columns.first().left, 2.5, 80, 6), literal(totalCaption), font(10, true), kLeft);
    // The SUM column of the totals query's first row, under the chosen column widened 20 mm to the
    // left: capital at 164 mm gives a box from 144 to 195.9 mm.
    list.summaryBand.elements << text(totalUnder.rect(2.5).adjusted(-20, 0, 0, 0),
        total(QStringLiteral("SUM"), FieldFormat::Money), font(10, true), kRight);

    list.pageFooter.height = 7;
    list.pageFooter.elements << rule(0, kWidth, 1.5, 0.25);
    list.pageFooter.elements << text(
        QRectF(0, 2.5, 120, 4), literal(identity.join(QStringLiteral("   ·   "))), font(7.5));
    // A 50 mm box against the right edge holds "Página n de m".
    list.pageFooter.elements << text(QRectF(kWidth - 50, 2.5, 50, 4),
        ReportRuns {
            plain(QStringLiteral("Página ")), plain(pageNumber()), plain(QStringLiteral(" de ")), plain(pageCount()) },
        font(7.5), kRight);
    return list;
}

} // namespace

ReportTemplate inventarioRetroventaTemplate(const Settings& settings)
{
    // Its caption spans descripcion; the number is Plain, so it prints without grouping or
    // decimals.
    const Column registro { 14, 18, QStringLiteral("Idreg        Articulos"),
        column(QStringLiteral("REGISTRO"), FieldFormat::Plain) };
    const Column descripcion { 34, 100, QString(), column(QStringLiteral("DESCRIPCION")) };
    // Its caption spans capital; a grace date earlier than the printing moment paints in the
    // highlight colour.
    const Column fecha { 136, 26, QStringLiteral("Fecha/Limite      Valor/Compra"),
        column(QStringLiteral("FECHAGRACIA"), FieldFormat::Date, kShortDate), kLeft, Highlight::BeforePrinted };
    const Column capital { 164, kWidth - 164, QString(), column(QStringLiteral("CAPITAL"), FieldFormat::Money),
        kRight };
    ReportTemplate list = inventoryList(settings, QStringLiteral("Inventario de Retroventa"), QStringLiteral("Activas"),
        { registro, descripcion, fecha, capital }, QStringLiteral("Total Inventario"), capital);
    list.rowsSql = kRetroventaSql;
    list.totalsSql = kRetroventaTotalSql;
    return list;
}

ReportTemplate carteraVencidaTemplate(const Settings& settings)
{
    const Column idreg { 14, 18, QStringLiteral("Idreg        Articulos"),
        column(QStringLiteral("IDREG"), FieldFormat::Plain) };
    const Column descripcion { 34, 100, QString(), column(QStringLiteral("DESCRIPCION")) };
    // Unlike retroventa's grace date, this date has no highlight.
    const Column fechai { 136, 26, QStringLiteral("Fecha        Valor/Capital"),
        column(QStringLiteral("FECHAI"), FieldFormat::Date, kShortDate) };
    const Column capital { 164, kWidth - 164, QString(), column(QStringLiteral("CAPITAL"), FieldFormat::Money),
        kRight };
    ReportTemplate list
        = inventoryList(settings, QStringLiteral("Inventario de Cartera"), QStringLiteral("Articulos Vensidos"),
            { idreg, descripcion, fechai, capital }, QStringLiteral("Total Inventario"), capital);
    list.rowsSql = kCarteraSql;
    list.totalsSql = kCarteraTotalSql;
    return list;
}

ReportTemplate carteraCastigadaTemplate(const Settings& settings)
{
    // All three columns carry captions, so none spans its neighbour.
    const Column id { 14, 22, QStringLiteral("Factura:"), column(QStringLiteral("ID"), FieldFormat::Plain) };
    const Column producto { 38, 110, QStringLiteral("Clientes"), column(QStringLiteral("PRODUCTO")) };
    const Column valor { 150, kWidth - 150, QStringLiteral("Total"),
        column(QStringLiteral("VALOR"), FieldFormat::Money), kRight };
    // No subtitle: the title band stays 42 mm and the printing line sits at y 34.
    ReportTemplate list = inventoryList(settings, QStringLiteral("CARTERA CASTIGADA"), QString(),
        { id, producto, valor }, QStringLiteral("Total/Ventas Credito"), valor);
    list.rowsSql = kCastigadaSql;
    list.totalsSql = kCastigadaTotalSql;
    // The month printed, beside the moment of printing.
    list.selectionSql = kMesElegidoSql;
    // The box runs from 105.9 to 195.9 mm, clear of the 0 to 100 mm printing line at the same
    // height; MES and ANO print bold with no grouping.
    list.titleBand.elements << text(QRectF(kWidth - 90, 31, 90, 5),
        ReportRuns { plain(QStringLiteral("Mes: ")),
            ReportRun { selection(QStringLiteral("MES"), FieldFormat::Plain), true }, plain(QStringLiteral("/")),
            ReportRun { selection(QStringLiteral("ANO"), FieldFormat::Plain), true } },
        font(10, true), kRight);
    return list;
}

// Each call rebuilds the template from the current settings before loading it.
ReportPtr inventarioRetroventa(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioRetroventaTemplate(settings), printedAt);
}

ReportPtr carteraVencida(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, carteraVencidaTemplate(settings), printedAt);
}

ReportPtr carteraCastigada(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, carteraCastigadaTemplate(settings), printedAt);
}
