/*
 * Checks typed values against the column limits that Database reports, before an operation writes
 * them. Text is measured in characters and compared with the column's length. Amounts and whole
 * numbers pass through whole(), which checks the range and converts the value. Decimals are
 * matched against a pattern built from the column's precision and scale. A failed check goes
 * through refuse(), which shows the message through Interaction, moves the cursor to the field and
 * answers false or nothing, so the caller can stop at once.
 */
#include "db/FieldCheck.h"

#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "db/ColumnLimits.h"
#include "db/Database.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString kTryAgain = QStringLiteral(" Corríjalo y vuelva a intentarlo.");

QString quoted(const QString& label) { return QLatin1Char('"') + label + QLatin1Char('"'); }

} // namespace

FieldCheck::FieldCheck(Database& db, Interaction& ui)
    : m_db(db)
    , m_ui(ui)
{
}

// Counts a valid surrogate pair as one character and a lone surrogate as one. For example, a
// letter followed by one character outside the basic plane has size 3 and counts 2.
qsizetype FieldCheck::characters(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// Always answers false, so a check can end with `return refuse(...)`; the cursor goes to `focus`,
// or to `label` when `focus` is empty.
bool FieldCheck::refuse(const QString& message, const QString& label, const QString& focus)
{
    m_ui.message(message);
    m_ui.focus(focus.isEmpty() ? label : focus);
    return false;
}

bool FieldCheck::text(
    const QString& table, const QString& column, const QString& value, const QString& label, const QString& focus)
{
    const std::optional<ColumnLimit> limit = m_db.columnLimits().find(table, column);
    // A column with no known limit, or one that is not a text column, accepts any length.
    if (!limit || limit->kind != ColumnLimit::Kind::Text)
        return true;
    const qsizetype length = characters(value);
    if (length <= limit->characters)
        return true;
    // For example, a limit of 40 and a value of 45 characters gives a message naming 40 and 45.
    return refuse(QStringLiteral("El campo %1 admite hasta %2 caracteres y tiene %3. Acórtelo y vuelva a intentarlo.")
                      .arg(quoted(label))
                      .arg(limit->characters)
                      .arg(length),
        label, focus);
}

bool FieldCheck::texts(const QString& table, const QList<TextEntry>& entries)
{
    for (const TextEntry& entry : entries) {
        if (!text(table, entry.column, entry.value, entry.label, entry.focus))
            return false;
    }
    return true;
}

std::optional<qint32> FieldCheck::amount(
    const QString& value, const QString& label, const QString& focus, qint32 minimum, qint32 maximum)
{
    // Only a value made of digits and dots, with an optional sign, is checked for grouping.
    // Anything else goes on to whole(), which throws the conversion error.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9.]+$"));
    if (number.match(value.trimmed()).hasMatch() && !wellGrouped(value)) {
        refuse(QStringLiteral("El valor de %1 no es un monto válido: los puntos separan grupos de tres cifras (por "
                              "ejemplo 1.500).")
                    .arg(quoted(label))
                + kTryAgain,
            label, focus);
        return std::nullopt;
    }
    QString digits = value;
    digits.remove(QLatin1Char('.'));
    // After the dots are removed, "1.500" is read as 1500. The maximum is also capped at
    // kMaxAmount whatever the caller passes.
    return whole(digits.trimmed(), value, label, focus, minimum, std::min(maximum, kMaxAmount));
}

std::optional<qint32> FieldCheck::integer(
    const QString& value, const QString& label, const QString& focus, qint32 minimum, qint32 maximum)
{
    // Dots are not removed here, so "1.5" fails the whole-number pattern in whole() and throws.
    return whole(value.trimmed(), value, label, focus, minimum, maximum);
}

std::optional<qint32> FieldCheck::whole(const QString& digits, const QString& original, const QString& label,
    const QString& focus, qint32 minimum, qint32 maximum)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[-+]?[0-9]+$"));
    // `original` is the untrimmed text as typed, so the error quotes what the operator entered
    // rather than the cleaned digits.
    if (!wholeNumber.match(digits).hasMatch())
        throw ConversionError(QStringLiteral("'%1' no es un valor entero válido").arg(original)); // as always
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok);
    // A text too long for qlonglong fails the conversion and gets the "too large" message, the
    // same as a value above `maximum`.
    if (!ok || number > maximum) {
        refuse(QStringLiteral("El valor de %1 es demasiado grande: el máximo es %2.")
                    .arg(quoted(label), groupThousands(maximum))
                + kTryAgain,
            label, focus);
        return std::nullopt;
    }
    if (number < minimum) {
        // The wording follows the minimum: 1 reads as "greater than zero", 0 reads as "not
        // negative", and any other value is named, e.g. 5 reads as "at least 5".
        const QString rule = minimum == 1 ? QStringLiteral("debe ser mayor que cero")
            : minimum == 0                ? QStringLiteral("no puede ser negativo")
                                          : QStringLiteral("debe ser al menos %1").arg(groupThousands(minimum));
        refuse(QStringLiteral("El valor de %1 %2.").arg(quoted(label), rule) + kTryAgain, label, focus);
        return std::nullopt;
    }
    // At this point the number lies between two qint32 bounds, so it fits in qint32.
    return static_cast<qint32>(number);
}

std::optional<QVariant> FieldCheck::decimal(
    const QString& table, const QString& column, const QString& value, const QString& label, const QString& focus)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    // These defaults apply when the column has no numeric limit: up to 15 whole digits and 3
    // decimals.
    int scale = 3;
    int precision = 18;
    if (const std::optional<ColumnLimit> limit = m_db.columnLimits().find(table, column);
        limit && limit->kind == ColumnLimit::Kind::Numeric) {
        scale = limit->scale;
        precision = limit->precision;
    }
    // For example, precision 9 and scale 3 give 6 whole digits, so the pattern is
    // ^0*([0-9]{1,6})([.,]([0-9]{1,3}))?$. Leading zeros do not count toward the 6 digits.
    const int wholeDigits = std::max(1, precision - scale);
    // No sign, no exponent, no "nan" or "inf": digits, then at most `scale` decimals.
    const QRegularExpression shape(
        QStringLiteral("^0*([0-9]{1,%1})([.,]([0-9]{1,%2}))?$").arg(wholeDigits).arg(std::max(1, scale)));
    const QRegularExpressionMatch match = shape.match(text);
    // With scale 0 the pattern still allows one decimal, because its count is at least 1. Any
    // decimal part is then refused here.
    if (!match.hasMatch() || (scale == 0 && match.hasCaptured(2))) {
        // The bound is shown as 10 to the power of the whole-digit count, e.g. 1.000.000 for 6
        // whole digits.
        refuse(QStringLiteral("%1 debe ser un número sin signo, menor que %2 y con hasta %3 decimales (por ejemplo "
                              "12,5).")
                    .arg(quoted(label), groupThousands(static_cast<qint64>(std::pow(10.0, wholeDigits))))
                    .arg(scale)
                + kTryAgain,
            label, focus);
        return std::nullopt;
    }
    // Rebuilds the number with "." as the decimal mark, so "12,5" becomes "12.5" and reads as
    // 12.5.
    QString normalised = match.captured(1);
    if (match.hasCaptured(3))
        normalised += QLatin1Char('.') + match.captured(3);
    return QVariant(normalised.toDouble());
}
