/*
 * Converts dates to and from text in a format the caller passes, throwing ConversionError for text
 * that is not a date in that format. It also checks whether a format brings every date back
 * unchanged after it is written and read again. That check samples many years and days, so a
 * format that drops the century or a part of the date fails.
 */
#include "base/DateText.h"

#include "base/Errors.h"

QString formatDateText(const QDate& date, const QString& shortDateFormat) { return date.toString(shortDateFormat); }

QDate parseDateText(const QString& text, const QString& shortDateFormat)
{
    // Spaces around the text are trimmed before parsing, but the error message quotes the text as
    // it was typed.
    const QDate date = QDate::fromString(text.trimmed(), shortDateFormat);
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return date;
}

bool dateFormatRoundTrips(const QString& shortDateFormat)
{
    if (shortDateFormat.trimmed().isEmpty())
        return false;
    constexpr int kYears[]
        = { 1900, 1926, 1969, 1970, 1999, 2000, 2004, 2026, 2027, 2049, 2050, 2068, 2069, 2099, 2100, 2199 };
    for (const int year : kYears) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            // The sampled days include each month's last day from daysInMonth, so 29 February of
            // 2000 and 2004 is tried, and so is 28 February of 1900 and 2100.
            for (const int day : { 1, 9, 10, 13, 28, first.daysInMonth() }) {
                const QDate date(year, month, day);
                const QString text = date.toString(shortDateFormat);
                if (text.isEmpty() || QDate::fromString(text, shortDateFormat) != date)
                    return false;
            }
        }
    }
    return true;
}

QDate addMonths(const QDate& date, int months) { return date.addMonths(months); }
