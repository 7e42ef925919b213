#pragma once

#include "reports/ReportTemplate.h"

#include <QLocale>
#include <QVariant>

// Spanish (Colombia): month and day names of the printed dates.
QLocale reportLocale();

// The printed text of a value; NULL prints as nothing. Money and numbers use "." between thousands and
// "," before the decimals whatever the machine's locale.
QString formatReportValue(const QVariant& value, FieldFormat format, const QString& pattern = {});

// Whether a value reads as a number below zero (for the Negative highlight).
bool isNegativeValue(const QVariant& value);
