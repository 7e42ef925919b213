#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <limits>
#include <optional>

class Database;
class Interaction;

// The checks an operation makes on what was typed before it writes anything: a text no longer than its column
// (counted in characters, whatever they are), whole numbers and grams within what their columns hold and of a
// sign that makes sense. A failed check shows its refusal, moves the cursor to the field and answers false (or
// nothing), and the operation stops with nothing written.
//
// `label` names the field as the operator sees it; `focus` is the field key the cursor goes to (the label when
// empty).
class FieldCheck
{
public:
    FieldCheck(Database& db, Interaction& ui);

    bool text(const QString& table, const QString& column, const QString& value, const QString& label,
        const QString& focus = {});
    struct TextEntry
    {
        QString column;
        QString value;
        QString label;
        QString focus;
    };
    // Every entry against its column of one table, in order; stops at the first that does not fit.
    bool texts(const QString& table, const QList<TextEntry>& entries);
    // An amount box ("." between thousands) or a plain whole number, no less than `minimum` and no more than
    // `maximum`. A text that is no number at all stops with the conversion error it always did.
    std::optional<qint32> amount(const QString& value, const QString& label, const QString& focus = {},
        qint32 minimum = 1, qint32 maximum = std::numeric_limits<qint32>::max());
    // A whole number typed in a plain field (a term, a rate, a quantity): no "." to remove.
    std::optional<qint32> integer(const QString& value, const QString& label, const QString& focus, qint32 minimum,
        qint32 maximum = std::numeric_limits<qint32>::max());
    // Grams and other decimals: digits with "." or "," as the decimal mark, never negative, with no more
    // decimals than the column keeps and below its largest value. Empty reads as NULL.
    std::optional<QVariant> decimal(const QString& table, const QString& column, const QString& value,
        const QString& label, const QString& focus = {});

    // The number of characters of a text as the database counts them (a character outside the basic plane
    // is one, not two).
    static qsizetype characters(const QString& text);

private:
    bool refuse(const QString& message, const QString& label, const QString& focus);
    std::optional<qint32> whole(const QString& digits, const QString& original, const QString& label,
        const QString& focus, qint32 minimum, qint32 maximum);

    Database& m_db;
    Interaction& m_ui;
};
