#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database layer: the statement, its driver's text. Caught at an operation's edge.
class DbError : public std::runtime_error
{
public:
    // sqlCode: the engine's SQLCODE when the engine refused a statement (0: not an engine error).
    explicit DbError(const QString& message, int sqlCode = 0)
        : std::runtime_error(message.toStdString())
        , m_sqlCode(sqlCode)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    int sqlCode() const { return m_sqlCode; }

private:
    int m_sqlCode = 0;
};
