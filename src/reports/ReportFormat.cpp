/*
 * Turns stored values into printed text: invalid and NULL values give empty text, and each
 * FieldFormat takes its own path. Numbers and money are read as whole hundredths and rounded once,
 * then grouped by hand; dates use the Spanish (Colombia) locale. isNegativeValue reads values the
 * same way, so the Negative highlight agrees with the printed sign.
 */
#include "reports/ReportFormat.h"

#include "base/Money.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace {

bool isFractional(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Hundredths, rounded half away from zero; text that is not a number reads as nothing.
std::optional<qint64> hundredths(const QVariant& value)
{
    if (isFractional(value))
        return std::llround(value.toDouble() * 100.0);
    // Integers are scaled exactly, with no trip through double: 1500000 gives 150000000.
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    if (ok)
        return whole * 100;
    // Text such as " 12.5 " is trimmed and read with a "." decimal point, giving 1250.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok)
        return std::llround(number * 100.0);
    return std::nullopt;
}

QString twoDecimals(qint64 cents)
{
    // Division and remainder work on the magnitude and the sign is put back after: -150050 gives
    // "1.500,50", then "-1.500,50".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const QString body = groupThousands(magnitude / 100) + QLatin1Char(',')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + body : body;
}

QString plain(const QVariant& value)
{
    if (isFractional(value)) {
        const double number = value.toDouble();
        // A whole double prints as an integer, 42.0 as "42"; others get two decimals with the
        // report locale's separators.
        if (number == std::trunc(number))
            return QString::number(static_cast<qint64>(number));
        return reportLocale().toString(number, 'f', 2);
    }
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

QLocale reportLocale() { return QLocale(QLocale::Spanish, QLocale::Colombia); }

QString formatReportValue(const QVariant& value, FieldFormat format, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (format) {
    case FieldFormat::Text:
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        if (isFractional(value))
            return plain(value);
        return value.toString();
    case FieldFormat::Plain:
        return plain(value);
    case FieldFormat::Number:
    case FieldFormat::Money: {
        const std::optional<qint64> cents = hundredths(value);
        if (!cents)
            return value.toString();
        if (format == FieldFormat::Number)
            return twoDecimals(*cents);
        // The minus goes before the currency sign: -1500 gives "-$ 15,00".
        const QString body = QStringLiteral("$ ") + twoDecimals(*cents < 0 ? -*cents : *cents);
        return *cents < 0 ? QLatin1Char('-') + body : body;
    }
    case FieldFormat::Date: {
        const QString used = pattern.isEmpty() ? kLongDate : pattern;
        if (value.typeId() == QMetaType::QDateTime)
            return reportLocale().toString(value.toDateTime(), used);
        const QDate date = value.toDate();
        // Text that does not read as a date prints as stored.
        if (!date.isValid())
            return value.toString();
        return reportLocale().toString(date, used);
    }
    }
    return value.toString();
}

bool isNegativeValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    const std::optional<qint64> cents = hundredths(value);
    return cents && *cents < 0;
}
