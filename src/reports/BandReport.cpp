/*
 * Lays out and paints banded reports onto a paged device. loadReport runs a template's three
 * queries into rows, totals and a selection, and BandReport answers field values from them and
 * from a page position. Layout turns the template's bands into pages of placed elements in device
 * pixels, converting millimetres through Scale with the device's logical DPI, and paintItem draws
 * each placed element. pageCount and paint each run a full layout of their own, so their pages
 * agree only for the same device size and data.
 */
#include "reports/BandReport.h"

#include "db/Query.h"
#include "reports/ReportFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <numeric>

namespace {

using Position = BandReport::Position;

// One element placed on a page, in device pixels from the top-left corner of the printable area.
struct Placed
{
    const ReportElement* element = nullptr;
    QRectF rect;
    // Row, line and page numbers that the element's fields read; page and page count are stamped
    // in once all pages are known.
    Position position;
    std::shared_ptr<QTextDocument> document; // Paragraph, laid out once
};

// height is the band's laid height in device pixels, including growth from stretching elements;
// items are in band coordinates until place() shifts them down the page.
struct LaidBand
{
    qreal height = 0;
    QList<Placed> items;
};

using LaidPage = QList<Placed>;

QFont makeFont(const ReportFont& spec)
{
    QFont font;
    // Windows has the first of each list; the others are what a Linux machine usually carries.
    if (spec.serif) {
        font.setFamilies(
            { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif") });
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    // Any letter spacing at all turns ligatures off, so "fi" stays two letters for whoever searches or
    // copies the PDF; this much is invisible.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return font;
}

// Converts millimetres to device pixels with the logical DPI over 25.4 per axis; e.g. at 300 dpi,
// 10 mm is about 118.1 pixels.
class Scale
{
public:
    explicit Scale(const QPaintDevice& device)
        : m_x(device.logicalDpiX() / 25.4)
        , m_y(device.logicalDpiY() / 25.4)
    {
    }
    qreal x(qreal mm) const { return mm * m_x; }
    qreal y(qreal mm) const { return mm * m_y; }
    QRectF rect(const QRectF& mm) const { return QRectF(x(mm.x()), y(mm.y()), x(mm.width()), y(mm.height())); }
    // Pen widths use the mean of both axes, since a stroke's thickness has no single direction.
    qreal pen(qreal mm) const { return mm * (m_x + m_y) / 2; }

private:
    qreal m_x;
    qreal m_y;
};

// Used by both measuring and painting of Text elements, so the measured height matches what
// drawText produces.
int textFlags(const ReportElement& element)
{
    return static_cast<int>(element.alignment) | Qt::TextExpandTabs | (element.wrap ? Qt::TextWordWrap : 0);
}

class Layout
{
public:
    Layout(const BandReport& report, QPaintDevice& device)
        : m_report(report)
        , m_device(device)
        , m_scale(device)
    {
    }

    // Flows the title, one data band per row and the summary down the pages; a body band that
    // would cross into the footer area starts a new page, unless it is the first body band on its
    // page, which is placed even if it overflows.
    QList<LaidPage> pages() const
    {
        const ReportTemplate& tpl = m_report.reportTemplate();
        const qreal pageHeight = m_device.height();
        // The footer's height is measured once with an empty position and reserved at the bottom
        // of every page; each page's footer, laid out again with its real numbers, is still placed
        // at this same limit.
        const qreal footerHeight = layoutBand(tpl.pageFooter, Position {}).height;
        const qreal limit = pageHeight - footerHeight;

        // One page to start with; y is the next free pixel on the current page.
        QList<LaidPage> pages(1);
        qreal y = 0;
        bool bodyStarted = false; // something besides the repeated header is on the page
        auto place = [&](const LaidBand& band) {
            for (Placed item : band.items) {
                item.rect.translate(0, y);
                pages.last() << item;
            }
            y += band.height;
        };
        auto startPage = [&]() {
            pages.append(LaidPage {});
            y = 0;
            bodyStarted = false;
            // A new page opens with the header, given its page number; the page count is still 0
            // here.
            place(layoutBand(tpl.pageHeader, Position { 0, 0, static_cast<int>(pages.size()), 0 }));
        };
        auto placeBody = [&](const ReportBand& band, const Position& position) {
            Position at = position;
            at.page = static_cast<int>(pages.size());
            LaidBand laid = layoutBand(band, at);
            // The band is laid out again after the break because its page number can change its
            // text and so its height.
            if (bodyStarted && y + laid.height > limit) {
                startPage();
                at.page = static_cast<int>(pages.size());
                laid = layoutBand(band, at);
            }
            place(laid);
            bodyStarted = true;
        };

        // The title goes in before the first page header, so on page one the header follows it.
        if (!tpl.titleBand.isEmpty())
            placeBody(tpl.titleBand, Position {});
        // The first header goes through place rather than placeBody, so it never causes a break
        // and doesn't count as body.
        place(layoutBand(tpl.pageHeader, Position {}));
        if (!tpl.dataBand.isEmpty()) {
            for (int row = 0; row < m_report.rows().size(); ++row)
                placeBody(tpl.dataBand, Position { row, row + 1, 1, 0 });
        }
        if (!tpl.summaryBand.isEmpty())
            placeBody(tpl.summaryBand, Position {});

        // With the count known, each page gets its footer at the reserved limit and every item's
        // page and page count are rewritten; Text elements read their fields at paint time and see
        // these numbers, while Paragraph documents keep the text they were built with.
        const int count = static_cast<int>(pages.size());
        for (int page = 0; page < count; ++page) {
            LaidBand footer = layoutBand(tpl.pageFooter, Position { 0, 0, page + 1, count });
            for (Placed item : footer.items) {
                item.rect.translate(0, limit);
                pages[page] << item;
            }
            for (Placed& item : pages[page]) {
                item.position.page = page + 1;
                item.position.pages = count;
            }
        }
        return pages;
    }

    // Places a band's elements from its top; stretching elements push down what lies below them.
    LaidBand layoutBand(const ReportBand& band, const Position& position) const
    {
        LaidBand laid;
        // Elements are visited by nominal top, stably so ties keep declared order, so each
        // element's shift is known from those above it.
        QList<int> order(band.elements.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [&](int a, int b) { return band.elements.at(a).rect.top() < band.elements.at(b).rect.top(); });

        struct Extent
        {
            qreal nominalBottom;
            qreal growth; // actual bottom minus nominal bottom
        };
        QList<Extent> done;
        // Painted in the order declared (a filled box under its captions), whatever the positions.
        laid.items.resize(band.elements.size());
        qreal maxGrowth = 0;
        qreal maxBottom = 0;
        for (int index : order) {
            const ReportElement& element = band.elements.at(index);
            Placed item { &element, m_scale.rect(element.rect), position, {} };
            const qreal nominalTop = item.rect.top();
            const qreal nominalBottom = item.rect.bottom();
            qreal shift = 0;
            // An element moves down by the largest growth of any earlier element whose nominal
            // bottom lies at or above its top, within half a pixel; e.g. a text that grew 12 px
            // pushes everything starting below its nominal bottom down by 12 px.
            for (const Extent& extent : done) {
                if (extent.nominalBottom <= nominalTop + 0.5)
                    shift = std::max(shift, extent.growth);
            }
            item.rect.translate(0, shift);
            if (element.kind == ReportElement::Kind::Paragraph)
                item.document = makeDocument(element, item.rect.width(), position);
            // A stretching element only grows: it never ends shorter than its nominal height.
            if (element.stretch)
                item.rect.setHeight(std::max(item.rect.height(), measure(element, item, position)));
            const qreal growth = item.rect.bottom() - nominalBottom;
            done << Extent { nominalBottom, growth };
            maxGrowth = std::max(maxGrowth, growth);
            maxBottom = std::max(maxBottom, item.rect.bottom());
            laid.items[index] = item;
        }
        // The band's height is its nominal height plus the largest growth, or the lowest element's
        // bottom if that lies further down.
        laid.height = std::max(m_scale.y(band.height) + maxGrowth, maxBottom);
        return laid;
    }

    // Builds the rich-text layout of a Paragraph at the given width: each run is inserted with its
    // field's formatted text, bold runs in bold weight, all in the highlight colour when the
    // highlight test holds.
    std::shared_ptr<QTextDocument> makeDocument(
        const ReportElement& element, qreal width, const Position& position) const
    {
        auto document = std::make_shared<QTextDocument>();
        // Laying out against the target device's metrics keeps the measured height in line with
        // what is painted.
        document->documentLayout()->setPaintDevice(&m_device);
        document->setDocumentMargin(0);
        const QFont font = makeFont(element.font);
        document->setDefaultFont(font);
        QTextOption option(element.alignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(element.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        // Qt scales tab stops by the device's resolution over 96 dpi itself: give them in 96-dpi pixels.
        option.setTabStopDistance(8 / 25.4 * 96);
        document->setDefaultTextOption(option);
        document->setTextWidth(width);

        QTextCursor cursor(document.get());
        QTextCharFormat regular;
        regular.setFont(font);
        if (isHighlighted(m_report, element, position))
            regular.setForeground(element.highlightColor);
        else
            regular.setForeground(element.color);
        QTextCharFormat strong = regular;
        strong.setFontWeight(QFont::Bold);
        for (const ReportRun& run : element.runs)
            cursor.insertText(m_report.fieldText(run.field, position), run.bold ? strong : regular);
        return document;
    }

    // The height an element needs at its laid width: a Paragraph's document height, a Text's
    // bounding height with the painting flags, and the nominal height for any other kind.
    qreal measure(const ReportElement& element, const Placed& item, const Position& position) const
    {
        switch (element.kind) {
        case ReportElement::Kind::Paragraph:
            return item.document->size().height();
        case ReportElement::Kind::Text: {
            const QFontMetricsF metrics(makeFont(element.font), &m_device);
            const QString content = m_report.runsText(element.runs, position);
            // The 1e9 height leaves the text unbounded downward, so the bounding rectangle reports
            // its full wrapped height.
            return metrics.boundingRect(QRectF(0, 0, item.rect.width(), 1e9), textFlags(element), content).height();
        }
        default:
            return item.rect.height();
        }
    }

    // Decides by the element's first non-literal run only: for Negative whether that value is
    // negative, otherwise whether it is a date or date-time before the print time; an element
    // whose runs are all literal is never highlighted.
    static bool isHighlighted(const BandReport& report, const ReportElement& element, const Position& position)
    {
        if (element.highlight == Highlight::None)
            return false;
        for (const ReportRun& run : element.runs) {
            if (run.field.source == FieldSource::Literal)
                continue;
            const QVariant value = report.fieldValue(run.field, position);
            if (element.highlight == Highlight::Negative)
                return isNegativeValue(value);
            if (value.isNull() || !value.isValid())
                return false;
            if (value.typeId() == QMetaType::QDateTime)
                return value.toDateTime() < report.printedAt();
            return value.toDate().isValid() && value.toDate() < report.printedAt().date();
        }
        return false;
    }

private:
    const BandReport& m_report;
    QPaintDevice& m_device;
    Scale m_scale;
};

// The placeholder's initials are the Image element's runs as text, trimmed.
QString initialsOf(const BandReport& report, const Placed& item)
{
    return report.runsText(item.element->runs, item.position).trimmed();
}

// The mark a document carries until the business sets its logo: a ring with its initials.
void paintPlaceholderMark(QPainter& painter, const QRectF& area, const QString& initials, const Scale& scale)
{
    // The mark is drawn in the largest square centred in the area, with every size a fraction of
    // its side.
    const qreal side = std::min(area.width(), area.height());
    const QRectF square(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const QColor ink(40, 40, 40);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, scale.pen(0.6)));
    painter.drawEllipse(square.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02));
    painter.setPen(QPen(ink, scale.pen(0.2)));
    painter.drawEllipse(square.adjusted(side * 0.09, side * 0.09, -side * 0.09, -side * 0.09));
    QFont font = makeFont(ReportFont { 10, true, false, true });
    // Two or more letters get 34% of the side, a single letter 46%, and never less than one pixel.
    font.setPixelSize(std::max(1, static_cast<int>(side * (initials.size() > 1 ? 0.34 : 0.46))));
    // Drawn as outlines: the mark is a picture, not text a reader would copy or search.
    QPainterPath letters;
    letters.addText(0, 0, font, initials);
    const QRectF bounds = letters.boundingRect();
    // Centres the letters by their outline's actual bounding box rather than by font metrics.
    letters.translate(square.center() - bounds.center());
    painter.fillPath(letters, ink);
    // A short rule on each side of the initials.
    const qreal y = square.center().y() + side * 0.27;
    painter.setPen(QPen(ink, scale.pen(0.2)));
    painter.drawLine(QPointF(square.left() + side * 0.36, y), QPointF(square.right() - side * 0.36, y));
    painter.restore();
}

// Draws one placed element by its kind; text fields are read from the report again here, with the
// item's final page numbers.
void paintItem(QPainter& painter, const BandReport& report, const Placed& item, const Scale& scale)
{
    const ReportElement& element = *item.element;
    switch (element.kind) {
    case ReportElement::Kind::Text: {
        const QFont font = makeFont(element.font);
        painter.setFont(font);
        painter.setPen(Layout::isHighlighted(report, element, item.position) ? element.highlightColor : element.color);
        QString content = report.runsText(element.runs, item.position);
        // Single-line text without wrap is cut with an ellipsis to the box width plus 0.5 mm of
        // slack, so text that just fits stays whole; text with line breaks or tabs is drawn as it
        // is.
        if (!element.wrap && !content.contains(QLatin1Char('\n')) && !content.contains(QLatin1Char('\t'))) {
            content = QFontMetricsF(font, painter.device())
                          .elidedText(content, Qt::ElideRight, item.rect.width() + scale.x(0.5));
        }
        painter.drawText(item.rect, textFlags(element), content);
        break;
    }
    case ReportElement::Kind::Paragraph: {
        painter.save();
        painter.translate(item.rect.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, element.color);
        item.document->documentLayout()->draw(&painter, context);
        painter.restore();
        break;
    }
    case ReportElement::Kind::Image: {
        QImage picture;
        // An image column without readable data draws nothing, while an unreadable fixed path, or
        // an element with neither column nor path, falls through to the placeholder mark.
        if (!element.imageColumn.isEmpty()) {
            // A row's own picture (a FOTO column): none means nothing is drawn.
            picture = QImage::fromData(report.fieldValue(column(element.imageColumn), item.position).toByteArray());
            if (picture.isNull())
                break;
        } else if (!element.imagePath.isEmpty()) {
            picture = QImage(element.imagePath);
        }
        if (picture.isNull()) {
            paintPlaceholderMark(painter, item.rect, initialsOf(report, item), scale);
            break;
        }
        QSizeF size = picture.size();
        // Scaled to fit the box with its aspect ratio kept and centred; e.g. a 400×200 image in a
        // 100×100 box is drawn 100×50, 25 pixels from the box's top.
        size.scale(item.rect.size(), Qt::KeepAspectRatio);
        const QRectF target(item.rect.center().x() - size.width() / 2, item.rect.center().y() - size.height() / 2,
            size.width(), size.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        painter.restore();
        break;
    }
    case ReportElement::Kind::Line:
        painter.setPen(QPen(element.color, scale.pen(element.penWidth)));
        // A line runs corner to corner of its rectangle, so a zero-height rectangle gives a
        // horizontal rule.
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    case ReportElement::Kind::Box:
        // A penWidth of 0 means no outline and an invalid fill colour means no fill; the brush is
        // reset afterwards so later items don't inherit it.
        painter.setPen(element.penWidth > 0 ? QPen(element.color, scale.pen(element.penWidth)) : QPen(Qt::NoPen));
        painter.setBrush(element.fill.isValid() ? QBrush(element.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(item.rect);
        painter.setBrush(Qt::NoBrush);
        break;
    }
}

// Totals and selection fields read their first row; an empty set gives an invalid value.
QVariant firstRowValue(const RowSet& set, const QString& name)
{
    if (set.isEmpty())
        return {};
    return set.value(0, name);
}

// Blank SQL gives an empty set without touching the database; only parameters whose :name occurs
// in the text are bound.
RowSet runQuery(Database& db, const QString& sql, const QVariantMap& parameters)
{
    if (sql.trimmed().isEmpty())
        return {};
    RowSet rows;
    {
        Query query(db, sql);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
            if (sql.contains(QLatin1Char(':') + it.key()))
                query.bind(it.key(), it.value());
        }
        query.exec();
        rows = readRowSet(query);
    }
    numberRepeatedColumns(rows);
    return rows;
}

} // namespace

BandReport::BandReport(ReportTemplate reportTemplate, RowSet rows, RowSet totals, RowSet selection, QDateTime printedAt)
    : m_template(std::move(reportTemplate))
    , m_rows(std::move(rows))
    , m_totals(std::move(totals))
    , m_selection(std::move(selection))
    , m_printedAt(std::move(printedAt))
{
}

// A portrait page of the template's size in millimetres, with the template's margins in
// millimetres.
QPageLayout BandReport::pageLayout() const
{
    return QPageLayout(QPageSize(m_template.pageSize, QPageSize::Millimeter), QPageLayout::Portrait, m_template.margins,
        QPageLayout::Millimeter);
}

// Row fields give an invalid value when the position's row lies outside the rows; literals return
// their own text.
QVariant BandReport::fieldValue(const ReportField& field, const Position& position) const
{
    switch (field.source) {
    case FieldSource::Literal:
        return field.text;
    case FieldSource::Row:
        if (position.row < 0 || position.row >= m_rows.size())
            return {};
        return m_rows.value(position.row, field.text);
    case FieldSource::Totals:
        return firstRowValue(m_totals, field.text);
    case FieldSource::Selection:
        return firstRowValue(m_selection, field.text);
    case FieldSource::LineNumber:
        return position.line;
    case FieldSource::PageNumber:
        return position.page;
    case FieldSource::PageCount:
        return position.pages;
    case FieldSource::PrintedAt:
        return m_printedAt;
    }
    return {};
}

// Literals go out unformatted; every other source is formatted with the field's format and
// pattern.
QString BandReport::fieldText(const ReportField& field, const Position& position) const
{
    if (field.source == FieldSource::Literal)
        return field.text;
    return formatReportValue(fieldValue(field, position), field.format, field.pattern);
}

QString BandReport::runsText(const ReportRuns& runs, const Position& position) const
{
    QString result;
    for (const ReportRun& run : runs)
        result += fieldText(run.field, position);
    return result;
}

// Runs a full layout only to count pages; paint lays out again, so the count holds only for a
// device of the same size.
int BandReport::pageCount(QPaintDevice& device) const { return static_cast<int>(Layout(*this, device).pages().size()); }

// Each laid page after the first starts with newPage, since the painter opens on the first page.
void BandReport::paint(QPagedPaintDevice& device) const
{
    const QList<LaidPage> pages = Layout(*this, device).pages();
    const Scale scale(device);
    QPainter painter(&device);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device.newPage();
        for (const Placed& item : pages.at(page))
            paintItem(painter, *this, item, scale);
    }
}

// Renames repeated column names so each can be looked up by name: the second of a name gets _1,
// the third _2; e.g. ID, NOMBRE, ID becomes ID, NOMBRE, ID_1.
void numberRepeatedColumns(RowSet& rows)
{
    QHash<QString, int> seen;
    for (QString& name : rows.columns) {
        const int count = seen.value(name, 0);
        seen.insert(name, count + 1);
        if (count > 0)
            name = name + QLatin1Char('_') + QString::number(count);
    }
}

// Runs the rows, totals and selection queries with the template's shared parameters, any of which
// may come back empty, and fixes them with the print time in a const report.
std::shared_ptr<const BandReport> loadReport(
    Database& db, const ReportTemplate& reportTemplate, const QDateTime& printedAt)
{
    RowSet rows = runQuery(db, reportTemplate.rowsSql, reportTemplate.parameters);
    RowSet totals = runQuery(db, reportTemplate.totalsSql, reportTemplate.parameters);
    RowSet chosen = runQuery(db, reportTemplate.selectionSql, reportTemplate.parameters);
    return std::make_shared<const BandReport>(
        reportTemplate, std::move(rows), std::move(totals), std::move(chosen), printedAt);
}
