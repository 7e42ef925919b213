#pragma once

#include <QString>
#include <optional>

// Readings of what was typed into a field that several operations share.

// An empty field, or one that still shows its "0", counts as not filled in.
inline bool blankOrZero(const QString& text) { return text.isEmpty() || text == QLatin1String("0"); }

// A whole number, or nothing when the text is not one.
inline std::optional<qint32> integerOrNothing(const QString& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}
