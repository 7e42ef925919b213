/*
 * Builds JSON text by hand for the cloud uploads. jsonObject writes members in the given order and
 * turns each value into a string, a yyyy-MM-dd string or a whole number; jsonString escapes text
 * as JsonEscaping says. The helpers convert QVariant values and map NULL, invalid or unparseable
 * input to "" or 0 instead of failing.
 */
#include "sync/JsonWriter.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

QString hex4(char16_t unit) { return QStringLiteral("\\u%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0')); }

QString textOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Bytes are decoded as UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString dateOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    QDate date;
    if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QString)
        date = QDate::fromString(value.toString(), Qt::ISODate);
    else
        date = value.toDate();
    // A text that is not an ISO date, or any other invalid date, gives "".
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

qint64 rounded(double number)
{
    if (!std::isfinite(number))
        return 0;
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. Values beyond ±9.2e18
    // are clamped to the qint64 limits so the cast stays in range.
    const double r = std::round(number);
    if (r >= 9.2e18 || r <= -9.2e18)
        return r > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

} // namespace

QString jsonString(const QString& text, JsonEscaping escaping)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        default:
            // Control characters, line breaks and tabs included, go as \u00XX, as the cloud's format writes them.
            if (u < 32 || (escaping == JsonEscaping::Ascii && u > 127))
                out += hex4(u);
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

qint64 jsonInteger(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return rounded(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = textOf(value).trimmed();
        bool ok = false;
        // "12" comes back as it is. "12.6" fails as an integer and is rounded to 13; "abc" or ""
        // gives 0.
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = text.toDouble(&ok);
        return ok ? rounded(number) : 0;
    }
    default: {
        bool ok = false;
        // Other types give their whole value when they have one; otherwise they are read as a
        // double and rounded.
        const qint64 whole = value.toLongLong(&ok);
        return ok ? whole : rounded(value.toDouble());
    }
    }
}

QByteArray jsonObject(const QList<JsonMember>& members, JsonEscaping escaping)
{
    QString out = QStringLiteral("{");
    bool first = true;
    for (const JsonMember& member : members) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += jsonString(member.name, escaping);
        out += QLatin1Char(':');
        switch (member.kind) {
        case JsonKind::Text:
            out += jsonString(textOf(member.value), escaping);
            break;
        case JsonKind::Date:
            out += jsonString(dateOf(member.value), escaping);
            break;
        case JsonKind::Integer:
            out += QString::number(jsonInteger(member.value));
            break;
        }
    }
    out += QLatin1Char('}');
    return out.toUtf8();
}
