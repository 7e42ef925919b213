#pragma once

#include <QDate>
#include <QString>

// Today's date as the operation window shows it, in the short-date format of the settings.
QString formatDateText(const QDate& date, const QString& shortDateFormat);
// Reads a date text back; throws ConversionError when it is not a date in that format.
QDate parseDateText(const QString& text, const QString& shortDateFormat);
// A date plus whole months; the day is cut to the last day of a shorter month (31 Oct + 4 → 28/29 Feb).
QDate addMonths(const QDate& date, int months);
