#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

// A report is declared as data: queries, page, and bands of positioned elements. BandReport fills it and
// paints it; nothing is drawn by hand per report.

// Where a printed value comes from.
enum class FieldSource {
    Literal, // the text itself
    Row, // a column of the main query: the current row in the data band, the first row elsewhere
    Totals, // a column of the first row of the totals query
    Selection, // a column of the first row of the selection query (the AUX row, for titles)
    LineNumber, // 1, 2, 3… along the data band
    PageNumber,
    PageCount,
    PrintedAt, // the moment of printing
};

enum class FieldFormat {
    Text, // as stored
    Plain, // a number with no grouping and no decimals (contract numbers, terms, identities)
    Number, // two decimals, "." between thousands, "," before the decimals (grams)
    Money, // "$ 1.500.000,00"
    Date, // with the field's pattern; month and day names in Spanish
};

// Date patterns the templates use (Qt pattern letters).
inline const QString kLongDate = QStringLiteral("MMMM dd, yyyy"); // diciembre 13, 2026
inline const QString kShortDate = QStringLiteral("MM-dd-yyyy"); // 12-13-2026

struct ReportField
{
    FieldSource source = FieldSource::Literal;
    QString text; // the literal, or the column's name (any case)
    FieldFormat format = FieldFormat::Text;
    QString pattern; // Date and PrintedAt
};

ReportField literal(const QString& text);
ReportField column(const QString& name, FieldFormat format = FieldFormat::Text, const QString& pattern = {});
ReportField total(const QString& name, FieldFormat format = FieldFormat::Money);
ReportField selection(const QString& name, FieldFormat format = FieldFormat::Text, const QString& pattern = {});
ReportField lineNumber();
ReportField pageNumber();
ReportField pageCount();
ReportField printedAt(const QString& pattern);

// One piece of a text: a field in its own weight.
struct ReportRun
{
    ReportField field;
    bool bold = false;
};

using ReportRuns = QList<ReportRun>;

// Splits a text holding {NAME} markers into runs: every marker found in fields becomes that field (bold
// when asked), everything else stays literal text, unknown markers included.
ReportRuns runsFromMarkup(const QString& text, const QHash<QString, ReportField>& fields, bool boldFields);

struct ReportFont
{
    qreal size = 9; // points
    bool bold = false;
    bool italic = false;
    bool serif = false;
};

// When an element paints in its highlight colour.
enum class Highlight {
    None,
    Negative, // its value is below zero
    BeforePrinted, // its date is earlier than the moment of printing
};

struct ReportElement
{
    enum class Kind {
        Text, // one font, one line (elided) unless wrap
        Paragraph, // runs in their own weights, word-wrapped, justified when asked
        Image, // a picture file (or a row's picture column); a drawn mark with the runs as initials when none
        Line, // from the rect's top-left to its bottom-right (a rule when the height is 0)
        Box, // a frame, filled when fill is set
    };

    Kind kind = Kind::Text;
    QRectF rect; // millimetres from the band's top-left corner, inside the margins
    ReportRuns runs;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    // Grows downwards to fit its text; every element that starts below its declared bottom moves down by
    // as much, and the band grows with it.
    bool stretch = false;
    Highlight highlight = Highlight::None;
    QColor color = Qt::black;
    QColor highlightColor = QColor(200, 0, 0);
    QColor fill; // Box: invalid means not filled
    qreal penWidth = 0.25; // millimetres, Line and Box
    QString imagePath;
    QString imageColumn; // Image: a column of the main query holding the picture's bytes
};

ReportElement text(const QRectF& mm, const ReportRuns& runs, const ReportFont& font = {},
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
ReportElement text(const QRectF& mm, const ReportField& field, const ReportFont& font = {},
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
ReportElement paragraph(
    const QRectF& mm, const ReportRuns& runs, const ReportFont& font = {}, Qt::Alignment alignment = Qt::AlignJustify);
ReportElement image(const QRectF& mm, const QString& path, const QString& initials);
ReportElement rule(qreal x1, qreal x2, qreal y, qreal penWidth = 0.25);
ReportElement box(const QRectF& mm, qreal penWidth = 0.25, const QColor& fill = {});

struct ReportBand
{
    qreal height = 0; // millimetres, before any stretching
    QList<ReportElement> elements;

    bool isEmpty() const { return elements.isEmpty() && height <= 0; }
};

struct ReportTemplate
{
    QString title;
    QSizeF pageSize { 215.9, 279.4 }; // millimetres, portrait; Letter unless the template says otherwise
    QMarginsF margins { 10, 20, 10, 10 }; // millimetres: left, top, right, bottom

    // Run once each when the report is loaded. A column name that repeats in a joined SELECT * is
    // numbered from its second occurrence on: CEDULA, CEDULA_1, CEDULA_2.
    QString rowsSql;
    QString totalsSql;
    QString selectionSql;
    // Bound by name (":ID_VENTA") into each of the three statements that uses it.
    QVariantMap parameters;

    ReportBand titleBand; // top of the first page
    ReportBand pageHeader; // top of every page, under the title on the first (column captions)
    ReportBand dataBand; // once per row of the main query
    ReportBand summaryBand; // after the last row (totals)
    ReportBand pageFooter; // bottom of every page
};
