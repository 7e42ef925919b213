/*
 * Converts between QDate and text in the settings' short-date format, and throws when the text is
 * not a date.
 */
#include "app/DateText.h"

#include "app/Errors.h"

QString formatDateText(const QDate& date, const QString& shortDateFormat) { return date.toString(shortDateFormat); }

QDate parseDateText(const QString& text, const QString& shortDateFormat)
{
    // Surrounding spaces are trimmed first. Any text the format rejects gives an invalid date,
    // which leads to the throw.
    const QDate date = QDate::fromString(text.trimmed(), shortDateFormat);
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return date;
}

QDate addMonths(const QDate& date, int months) { return date.addMonths(months); }
