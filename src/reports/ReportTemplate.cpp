/*
 * Builds the fields, runs and elements that templates declare. Each helper fills one ReportField
 * or ReportElement and leaves every other member at its default. runsFromMarkup splits marked-up
 * text into literal and field runs, and the text, paragraph, image, rule and box helpers place
 * elements by rectangles in millimetres.
 */
#include "reports/ReportTemplate.h"

#include <QRegularExpression>

ReportField literal(const QString& text) { return ReportField { FieldSource::Literal, text, FieldFormat::Text, {} }; }

ReportField column(const QString& name, FieldFormat format, const QString& pattern)
{
    return ReportField { FieldSource::Row, name, format, pattern };
}

ReportField total(const QString& name, FieldFormat format)
{
    return ReportField { FieldSource::Totals, name, format, {} };
}

ReportField selection(const QString& name, FieldFormat format, const QString& pattern)
{
    return ReportField { FieldSource::Selection, name, format, pattern };
}

// Line and page numbers use Plain, so they print with no grouping or decimals.
ReportField lineNumber() { return ReportField { FieldSource::LineNumber, {}, FieldFormat::Plain, {} }; }

ReportField pageNumber() { return ReportField { FieldSource::PageNumber, {}, FieldFormat::Plain, {} }; }

ReportField pageCount() { return ReportField { FieldSource::PageCount, {}, FieldFormat::Plain, {} }; }

ReportField printedAt(const QString& pattern)
{
    return ReportField { FieldSource::PrintedAt, {}, FieldFormat::Date, pattern };
}

ReportRuns runsFromMarkup(const QString& text, const QHash<QString, ReportField>& fields, bool boldFields)
{
    // Static, so it is compiled once; marker names hold only letters, digits and underscores.
    static const QRegularExpression marker(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    ReportRuns runs;
    QString pending;
    qsizetype from = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text before each marker collects in pending, so literal pieces and unknown markers merge
        // into one run: "Hola {X} y {NOMBRE}", with only NOMBRE known, gives "Hola {X} y " then
        // the NOMBRE field.
        pending += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const auto field = fields.constFind(match.captured(1));
        if (field == fields.constEnd()) {
            pending += match.captured(0);
            continue;
        }
        // Skipped when empty, so two markers side by side leave no empty run between them.
        if (!pending.isEmpty())
            runs << ReportRun { literal(pending), false };
        pending.clear();
        runs << ReportRun { *field, boldFields };
    }
    // The tail after the last marker; empty text yields no runs at all.
    pending += text.mid(from);
    if (!pending.isEmpty())
        runs << ReportRun { literal(pending), false };
    return runs;
}

ReportElement text(const QRectF& mm, const ReportRuns& runs, const ReportFont& font, Qt::Alignment alignment)
{
    ReportElement element;
    element.kind = ReportElement::Kind::Text;
    element.rect = mm;
    element.runs = runs;
    element.font = font;
    element.alignment = alignment;
    return element;
}

ReportElement text(const QRectF& mm, const ReportField& field, const ReportFont& font, Qt::Alignment alignment)
{
    // A single-field text takes its weight from the font's bold flag.
    return text(mm, ReportRuns { ReportRun { field, font.bold } }, font, alignment);
}

ReportElement paragraph(const QRectF& mm, const ReportRuns& runs, const ReportFont& font, Qt::Alignment alignment)
{
    // A paragraph differs from text only in its kind and in wrapping.
    ReportElement element = text(mm, runs, font, alignment);
    element.kind = ReportElement::Kind::Paragraph;
    element.wrap = true;
    return element;
}

ReportElement image(const QRectF& mm, const QString& path, const QString& initials)
{
    ReportElement element;
    element.kind = ReportElement::Kind::Image;
    element.rect = mm;
    element.imagePath = path;
    // The initials ride as one bold run for the mark drawn when there is no picture.
    element.runs = { ReportRun { literal(initials), true } };
    return element;
}

ReportElement rule(qreal x1, qreal x2, qreal y, qreal penWidth)
{
    ReportElement element;
    element.kind = ReportElement::Kind::Line;
    // A rule is a rectangle of zero height from x1 to x2 at y.
    element.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
    element.penWidth = penWidth;
    return element;
}

ReportElement box(const QRectF& mm, qreal penWidth, const QColor& fill)
{
    ReportElement element;
    element.kind = ReportElement::Kind::Box;
    element.rect = mm;
    element.penWidth = penWidth;
    // The default fill is an invalid colour, meaning the box is not filled.
    element.fill = fill;
    return element;
}
