/*
 * Turns the [business] settings into the heading placed at the top of every document. from reads
 * and trims the settings. initials supplies the text for the mark when there is no logo. addTo
 * lays out the mark and the text lines in a band and returns the fixed height the caller should
 * place content under.
 */
#include "reports/Letterhead.h"

#include "base/Settings.h"
#include "reports/ReportTemplate.h"

#include <QStringList>

namespace {

// Words that name the trade or join the others, never the shop itself.
const QStringList kPassedOver = { QStringLiteral("COMPRAVENTA"), QStringLiteral("COMPRA"), QStringLiteral("VENTA"),
    QStringLiteral("PRENDERIA"), QStringLiteral("PRENDERÍA"), QStringLiteral("DE"), QStringLiteral("DEL"),
    QStringLiteral("LA"), QStringLiteral("EL"), QStringLiteral("LOS"), QStringLiteral("LAS"), QStringLiteral("Y"),
    QStringLiteral("S.A.S."), QStringLiteral("SAS"), QStringLiteral("LTDA"), QStringLiteral("LTDA.") };

// Drops empty parts before joining. For example, {"A", "", "C"} with ", " gives "A, C", not "A, ,
// C".
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty())
            present << part;
    return present.join(separator);
}

} // namespace

Letterhead Letterhead::from(const Settings& settings)
{
    // Values are trimmed, so a setting that holds only spaces counts as empty.
    auto get = [&](const char* key) { return settings.value(QLatin1String(key)).trimmed(); };
    return Letterhead { get("business/name"), get("business/taxId"), get("business/address"), get("business/district"),
        get("business/town"), get("business/phone"), get("business/logo") };
}

QString Letterhead::initials() const
{
    QString letters;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Comparison is on the upper-cased word. Words starting with a digit or a sign are skipped
        // too.
        if (kPassedOver.contains(word.toUpper()) || !word.at(0).isLetter())
            continue;
        letters += word.at(0).toUpper();
        if (letters.size() == 2)
            break;
    }
    // Fallback for a name made only of skipped words, such as "123 S.A.S.", which gives "1". An
    // empty name gives empty initials.
    if (letters.isEmpty() && !name.isEmpty())
        letters = name.at(0).toUpper();
    return letters;
}

QString Letterhead::placeLine() const { return joined({ address, district, town }, QStringLiteral(", ")); }

qreal Letterhead::addTo(ReportBand& band, qreal width, const QString& heading) const
{
    // The mark is a 20 mm square at the band's top left. Text lines start 4 mm to its right, at 24
    // mm.
    constexpr qreal mark = 20;
    constexpr qreal x = mark + 4;
    const qreal lines = width - x;
    band.elements << image(QRectF(0, 0, mark, mark), logo, initials());
    qreal y = 0;
    if (!heading.isEmpty()) {
        band.elements << text(QRectF(x, 0, lines, 5), literal(heading), ReportFont { 10.5, true, false, true });
        y = 5;
    }
    // With a heading, the last two lines shrink from 4.2 to 3.9 mm to make room.
    const qreal small = heading.isEmpty() ? 4.2 : 3.9;
    band.elements << text(QRectF(x, y, lines, 7.5), literal(name), ReportFont { kNameSize, true, false, true });
    // Without a heading, the lines end at 7.5 + 0.5 + 4.5 + 4.2 + 4.2 = 20.9 mm, within kHeight.
    y += 7.5 + (heading.isEmpty() ? 0.5 : 0);
    band.elements << text(QRectF(x, y, lines, 4.5), literal(taxId), ReportFont { 9, true, false, false });
    y += 4.5;
    band.elements << text(QRectF(x, y, lines, small), literal(placeLine()), ReportFont { 8.5, false, false, false });
    y += small;
    band.elements << text(QRectF(x, y, lines, small), literal(phone), ReportFont { 8.5, false, false, false });
    // The returned value is a constant chosen by whether there is a heading, not the y that was
    // reached.
    return heading.isEmpty() ? kHeight : kHeadedHeight;
}
