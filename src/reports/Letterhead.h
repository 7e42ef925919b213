#pragma once

#include <QString>

class Settings;
struct ReportBand;

// The shop's heading, one for every document: its mark (the logo, or a ring with the initials of its name), its
// name as the largest text of the heading, then its tax id, address and telephone, all from the [business]
// settings.
struct Letterhead
{
    QString name;
    QString taxId;
    QString address;
    QString district;
    QString town;
    QString phone;
    QString logo;

    // The name's size in points: no title of a document is printed larger.
    static constexpr qreal kNameSize = 14;
    // From the top of the band to the line under the heading.
    static constexpr qreal kHeight = 22;

    static Letterhead from(const Settings& settings);

    // The ring's letters: the first letters of the first two words of the name that tell the shop apart
    // ("COMPRAVENTA", "DE", "LA"… are passed over): "JOYERÍA EL DORADO" → "JD", "COMPRAVENTA VALMORA" → "V".
    QString initials() const;
    // "address, district, town".
    QString placeLine() const;

    // Puts the letterhead at the top left of a band, within width millimetres; a document with a heading of its
    // own over the shop's name ("Valmora COMPRAVENTA") names it, and it is printed smaller than the name. Returns
    // where the letterhead ends: kHeight, or kHeadedHeight with a heading.
    qreal addTo(ReportBand& band, qreal width, const QString& heading = {}) const;
    static constexpr qreal kHeadedHeight = 24;
};
