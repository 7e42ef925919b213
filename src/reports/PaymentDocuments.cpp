/*
 * Builds two one-day lists, the day's income and the day's additions, as report templates and
 * loads them. `dayList` lays out everything the two share: letterhead, title, moment of printing,
 * the day taken from AUX's first row, column captions on each page, one numbered line per row, the
 * money sums and a footer. Each public template then adds its own column set, rows query and
 * totals query, and the `ingresos`/`adiciones` loaders hand that template and the printing moment
 * to `loadReport`.
 */
#include "reports/PaymentDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/Letterhead.h"

#include <QStringList>

namespace {

// Each row is a payment whose FECHAD equals an AUX date, joined to its client by CEDULA and
// ordered by the payer's name.
const QString kIngresosSql = QStringLiteral("select * from abonos a , aux x, cliente t "
                                            "where     a.fechad=x.fecha  and a.cedula=t.cedula  order by a.nombre");
// SUM, SUM_1, SUM_2: what came in, capital, extension charges.
const QString kIngresosTotalsSql
    = QStringLiteral("select sum(ingreso), sum(capital), sum(abono) from abonos a , aux x where a.fechad=x.fecha ");
// Same shape as the income query, but matched on FECHA1 and ordered by the client's NOMBRES.
const QString kAdicionesSql = QStringLiteral("select * from adicion a , aux x, cliente t "
                                             "where     a.fecha1=x.fecha  and a.cedula=t.cedula  order by t.nombres");
// One unnamed sum, read back as SUM and printed under the Adicion/Capital column.
const QString kAdicionesTotalSql = QStringLiteral("select  sum(valor) from adicion a , aux x where a.fecha1=x.fecha ");
// The day the list is about, for its title, even when nothing happened that day.
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

// Every position below is in millimetres: 215.9 - 20 leaves 195.9 mm of printable width.
constexpr qreal kWidth = 215.9 - 20; // Letter less the two 10 mm margins
constexpr qreal kRowHeight = 6;
const QColor kRuleGray(170, 170, 170);
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun plain(const ReportField& field) { return ReportRun { field, false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

// One column of a day list: caption over the rows, the row's value, and the money columns' sums under it.
struct Column
{
    qreal left;
    qreal width;
    QString caption;
    ReportField value;
    Qt::Alignment alignment;
    QString sum; // the totals query's column printed under this one, if any

    // The default top of 0 puts the rect at the top of a data row; the page header passes 0.25 and
    // the sums 2.5.
    QRectF rect(qreal top = 0) const { return QRectF(left, top, width, kRowHeight); }
};

Column textColumn(
    qreal left, qreal width, const QString& caption, const QString& name, FieldFormat format = FieldFormat::Text)
{
    // Text columns are left-aligned and never get a sum, since `sum` is left empty.
    return Column { left, width, caption, column(name, format), Qt::AlignLeft | Qt::AlignVCenter, QString() };
}

// Printed as money, with the totals query's column `sum` under it.
Column moneyColumn(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum)
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, sum };
}

// The letterhead, the title, the moment of printing and the day; column captions on every page; one line per row
// with its number; the sums; the business and the page count at the foot.
ReportTemplate dayList(const Settings& settings, const QString& title, const QList<Column>& columns)
{
    // Values are trimmed, so a setting holding only spaces is dropped from the footer; if both are
    // empty, the footer's left text is empty.
    auto setting = [&settings](const char* key) { return settings.value(QLatin1String(key)).trimmed(); };
    const QString name = setting("business/name");
    QStringList identity;
    for (const QString& part : { name, setting("business/taxId") })
        if (!part.isEmpty())
            identity << part;

    ReportTemplate list;
    list.title = title;
    list.margins = QMarginsF(10, 15, 10, 12);
    // The day in the title comes from AUX's first row by ID, not from the rows, so it still shows
    // when the day had no entries.
    list.selectionSql = kDiaElegidoSql;

    ReportBand& head = list.titleBand;
    head.height = 42;
    Letterhead::from(settings).addTo(head, kWidth);
    // The rule sits 1 mm below the letterhead's height, so it follows `Letterhead::kHeight` if
    // that changes.
    head.elements << rule(0, kWidth, Letterhead::kHeight + 1, 0.5);
    head.elements << text(QRectF(0, 25, kWidth, 8), literal(title), font(13, true, true), Qt::AlignCenter);
    head.elements << text(QRectF(0, 34, 100, 5),
        ReportRuns { plain(QStringLiteral("Impreso: ")), plain(printedAt(kLongDate)), plain(QStringLiteral("  ")),
            plain(printedAt(QStringLiteral("h:mm ap"))) },
        font(8.5));
    head.elements << text(QRectF(kWidth - 90, 34, 90, 5),
        ReportRuns {
            plain(QStringLiteral("Día: ")), bold(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
        font(10, true), kRight);

    // The line-number column spans 0–10 mm, which is why the callers start their first column at
    // 14.
    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, QString() };
    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.pageHeader.elements << rule(0, kWidth, 6.5, 0.4);
    list.dataBand.height = kRowHeight;
    // Prepending the number column lets one loop place each caption and its cell in the same rect,
    // so the two stay aligned.
    for (const Column& column : QList<Column> { number } + columns) {
        list.pageHeader.elements << text(column.rect(0.25), literal(column.caption), font(9, true), column.alignment);
        list.dataBand.elements << text(column.rect(), column.value, font(9), column.alignment);
    }
    // Drawn at `kRowHeight`, the bottom edge of each row, as a light gray hairline.
    ReportElement separator = rule(0, kWidth, kRowHeight, 0.1);
    separator.color = kRuleGray;
    list.dataBand.elements << separator;

    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    for (const Column& column : columns) {
        if (!column.sum.isEmpty())
            list.summaryBand.elements << text(
                column.rect(2.5).adjusted(-20, 0, 0, 0), total(column.sum, FieldFormat::Money), font(10, true), kRight);
    }

    list.pageFooter.height = 7;
    list.pageFooter.elements << rule(0, kWidth, 1.5, 0.25);
    list.pageFooter.elements << text(
        QRectF(0, 2.5, 120, 4), literal(identity.join(QStringLiteral("   ·   "))), font(7.5));
    list.pageFooter.elements << text(QRectF(kWidth - 50, 2.5, 50, 4),
        ReportRuns {
            plain(QStringLiteral("Página ")), plain(pageNumber()), plain(QStringLiteral(" de ")), plain(pageCount()) },
        font(7.5), kRight);
    return list;
}

} // namespace

ReportTemplate ingresosDelDiaTemplate(const Settings& settings)
{
    const QString title = QStringLiteral("Consulta de Ingreso del Dia");
    // The register is printed as Plain, not as money or formatted text.
    const Column registro = textColumn(14, 24, QStringLiteral("Registro"), QStringLiteral("REG"), FieldFormat::Plain);
    const Column clientes = textColumn(40, 76, QStringLiteral("Clientes"), QStringLiteral("NOMBRE"));
    const Column capital
        = moneyColumn(118, 38, QStringLiteral("Capital"), QStringLiteral("CAPITAL"), QStringLiteral("SUM_1"));
    const Column prorroga
        = moneyColumn(158, kWidth - 158, QStringLiteral("Prorroga"), QStringLiteral("ABONO"), QStringLiteral("SUM_2"));
    ReportTemplate list = dayList(settings, title, { registro, clientes, capital, prorroga });
    list.rowsSql = kIngresosSql;
    list.totalsSql = kIngresosTotalsSql;

    // Under the two sums, the whole of what came in.
    list.summaryBand.height = 17;
    list.summaryBand.elements << rule(clientes.left, kWidth, 9.5, 0.25);
    list.summaryBand.elements << text(
        QRectF(clientes.left, 10.5, 60, 6), literal(QStringLiteral("Total Ingreso ")), font(10.5, true));
    // SUM is sum(ingreso), what came in; it spans both money columns and lines up on their right
    // edge.
    list.summaryBand.elements << text(QRectF(capital.left, 10.5, kWidth - capital.left, 6),
        total(QStringLiteral("SUM"), FieldFormat::Money), font(10.5, true), kRight);
    return list;
}

ReportTemplate adicionesDelDiaTemplate(const Settings& settings)
{
    const QString title = QStringLiteral("Consulta Adicion del Dia");
    const Column registro
        = textColumn(14, 24, QStringLiteral("Registro"), QStringLiteral("REGISTRO"), FieldFormat::Plain);
    const Column clientes = textColumn(40, 110, QStringLiteral("Clientes"), QStringLiteral("NOMBRES"));
    const Column valor = moneyColumn(
        152, kWidth - 152, QStringLiteral("Adicion/Capital"), QStringLiteral("VALOR"), QStringLiteral("SUM"));
    ReportTemplate list = dayList(settings, title, { registro, clientes, valor });
    list.rowsSql = kAdicionesSql;
    list.totalsSql = kAdicionesTotalSql;
    // The label sits at 2.5 mm, the same top as the sum, so both print on one line within the
    // band's height of 10.
    list.summaryBand.elements << text(
        QRectF(clientes.left, 2.5, 60, 6), literal(QStringLiteral("Total ")), font(10, true));
    return list;
}

ReportPtr ingresosDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    // The template is rebuilt on each call, so the current business settings are read every time.
    return loadReport(db, ingresosDelDiaTemplate(settings), printedAt);
}

ReportPtr adicionesDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, adicionesDelDiaTemplate(settings), printedAt);
}
