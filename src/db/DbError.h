#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database layer: the statement, its driver's text. Caught at an operation's edge.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};
