#pragma once

#include <QString>
#include <stdexcept>

// What went wrong, as far as the operator can act on it.
enum class DbErrorKind {
    Other,
    TooLong, // a text or number larger than its column holds
    Conflict, // another terminal holds or changed the same rows (lock conflict, deadlock, update conflict)
    InUse, // the file is opened by another process
    NoRights, // the database user may not do this
    FileAccess, // the operating system refuses the file or its folder
    DiskFull,
    IoError,
    NotADatabase, // damaged, cut short or not a Firebird file
    NotFound,
    Login, // user name or password not accepted
    Unreachable, // the server does not answer
    DuplicateKey, // a primary or unique key already holds the value
    Schema, // the file does not hold what the program needs
};

// A failure of the database layer. text() (and what()) is the Spanish message the operator sees;
// detail() keeps the engine's own text and the statement for the support log. Caught at an operation's edge.
class DbError : public std::runtime_error
{
public:
    explicit DbError(
        const QString& message, QString detail = {}, DbErrorKind kind = DbErrorKind::Other, int sqlCode = 0)
        : std::runtime_error(message.toStdString())
        , m_detail(std::move(detail))
        , m_kind(kind)
        , m_sqlCode(sqlCode)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    QString detail() const { return m_detail; }
    DbErrorKind kind() const { return m_kind; }
    // The engine's SQLCODE when the engine refused a statement (0: not an engine error).
    int sqlCode() const { return m_sqlCode; }

private:
    QString m_detail;
    DbErrorKind m_kind;
    int m_sqlCode = 0;
};
