/*
 * Does money arithmetic on whole pesos that throws OverflowError instead of wrapping, and reads
 * and writes amounts as text with "." between thousands. readAmount first checks the grouping with
 * wellGrouped, then strips the dots, reads the rest through readInteger and bounds it by
 * kMaxAmount. groupThousands underlies the entry and list formatters alike.
 */
#include "base/Money.h"

#include "base/Errors.h"

#include <QRegularExpression>
#include <limits>

qint32 checkedAdd(qint32 a, qint32 b)
{
    qint32 result = 0;
    // The builtin reports whether the exact sum fits in result, so no signed overflow ever
    // happens; the other checked helpers work the same way.
    if (__builtin_add_overflow(a, b, &result))
        throw OverflowError();
    return result;
}

qint32 checkedSub(qint32 a, qint32 b)
{
    qint32 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw OverflowError();
    return result;
}

qint64 checkedAdd64(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        throw OverflowError();
    return result;
}

qint64 checkedSub64(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw OverflowError();
    return result;
}

qint32 checkedMul(qint32 a, qint32 b)
{
    qint32 result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        throw OverflowError();
    return result;
}

qint32 checkedDiv(qint32 a, qint32 b)
{
    if (b == 0)
        throw ConversionError(QStringLiteral("División por cero"));
    // This is the one 32-bit quotient that does not fit: -2147483648 / -1 would be 2147483648.
    if (a == std::numeric_limits<qint32>::min() && b == -1)
        throw OverflowError();
    return a / b;
}

QString groupThousands(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // Dots go in from the right every three digits. For 1234567, a dot goes in at 4 and then at 1,
    // giving "1.234.567". The i > 0 test keeps a dot from leading.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString formatAmountEntry(const QString& text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char('.'));
    bool ok = false;
    const qlonglong value = stripped.trimmed().toLongLong(&ok);
    // A text that is not a number comes back only with its dots removed, so the box keeps the rest
    // of what was typed.
    if (!ok)
        return stripped;
    return groupThousands(value);
}

qint32 readInteger(const QString& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return value;
}

bool wellGrouped(const QString& text)
{
    // This matches an optional sign, one to three leading digits, then one or more groups of a dot
    // and three digits. Text with no dot at all passes here and is left to readInteger.
    static const QRegularExpression grouped(QStringLiteral("^[-+]?[0-9]{1,3}(\\.[0-9]{3})+$"));
    const QString trimmed = text.trimmed();
    return !trimmed.contains(QLatin1Char('.')) || grouped.match(trimmed).hasMatch();
}

qint32 readAmount(const QString& text)
{
    if (!wellGrouped(text))
        throw ConversionError(QStringLiteral("'%1' no es un monto válido: los puntos separan grupos de tres cifras "
                                             "(por ejemplo 1.500).")
                                  .arg(text.trimmed()));
    QString stripped = text;
    stripped.remove(QLatin1Char('.'));
    const qint32 amount = readInteger(stripped);
    // The bound is the same for both signs, so -999.999.999 is the lowest amount accepted.
    if (amount > kMaxAmount || amount < -kMaxAmount)
        throw ConversionError(QStringLiteral("El valor %1 es demasiado grande: el máximo es %2.")
                                  .arg(text.trimmed(), groupThousands(kMaxAmount)));
    return amount;
}

QString formatMoneyList(qint64 pesos)
{
    // The minus goes before the currency sign: -1500 gives "-$1.500,00", and a total differs only
    // by the space after "$".
    const QString body = groupThousands(pesos < 0 ? -pesos : pesos) + QStringLiteral(",00");
    return pesos < 0 ? QStringLiteral("-$") + body : QStringLiteral("$") + body;
}

QString formatMoneyTotal(qint64 pesos)
{
    const QString body = groupThousands(pesos < 0 ? -pesos : pesos) + QStringLiteral(",00");
    return pesos < 0 ? QStringLiteral("-$ ") + body : QStringLiteral("$ ") + body;
}
