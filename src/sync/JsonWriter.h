#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// How a JSON text leaves the program. Both modes escape '"', '\' and every control character, so the text is
// always valid; Ascii also writes every character above 127 as \uXXXX (UTF-16 units: surrogate pairs for
// characters outside the basic plane), so the text is pure ASCII.
enum class JsonEscaping { Plain, Ascii };

// What a member's column turns into. A NULL integer is sent as 0, a NULL text or date as "".
enum class JsonKind {
    Text, // a JSON string
    Integer, // a JSON integer: whole numbers, and NUMERIC amounts rounded to whole pesos (no ".0", no exponent)
    Date, // a JSON string "yyyy-mm-dd"
};

struct JsonMember
{
    QString name;
    JsonKind kind;
    QVariant value;
};

// The quoted JSON string of a text.
QString jsonString(const QString& text, JsonEscaping escaping);
// A JSON object with its members in the given order, as UTF-8.
QByteArray jsonObject(const QList<JsonMember>& members, JsonEscaping escaping);
// The whole number a column holds (0 for NULL or a text that is not a number); NUMERIC values are rounded.
qint64 jsonInteger(const QVariant& value);
