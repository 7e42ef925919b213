#pragma once

#include <QDate>
#include <QString>

// Today's date as the operation window shows it, in the short-date format of the settings.
QString formatDateText(const QDate& date, const QString& shortDateFormat);
// Reads a date text back; throws ConversionError when it is not a date in that format.
QDate parseDateText(const QString& text, const QString& shortDateFormat);
// True when every date of a wide range (1900 to 2199, two- and four-digit days and months, leap days) comes back
// the same after being shown in this format and read again. A format that drops the century ("yy") or a part of
// the date does not, and must never be used: stored dates would come back a century off.
bool dateFormatRoundTrips(const QString& shortDateFormat);
// A date plus whole months; the day is cut to the last day of a shorter month (31 Oct + 4 → 28/29 Feb).
QDate addMonths(const QDate& date, int months);
