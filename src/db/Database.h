#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

class ColumnLimits;

struct DatabaseSettings
{
    QString path; // a file path opens the file in-process; "host:/path" reaches a Firebird server
    QString user;
    QString password;
};

// The program's one connection. Every page, list and report works through it.
class Database
{
public:
    explicit Database(DatabaseSettings settings, QString connectionName = QStringLiteral("valmora"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; throws DbError when the file can't be opened.
    void open();
    void close();
    // Closes and opens again: every open cursor of every list ends with it.
    void reopen();
    bool isOpen() const;

    QSqlDatabase handle() const;
    const DatabaseSettings& settings() const { return m_settings; }
    QString connectionName() const { return m_connectionName; }

    // Creates an empty database file holding the schema. Throws DbError.
    static void createFile(const DatabaseSettings& settings);
    // The file part of a database name ("host:/path" → "/path").
    static bool isLocal(const QString& databaseName);

    // Which explicit transaction is open (0: none). A statement remembers the one it was prepared in,
    // because the driver ties it to that transaction: one prepared outside would commit on its own.
    quint64 currentTransaction() const { return m_inTransaction ? m_transactionSerial : 0; }
    quint64 beginTransactionMark()
    {
        m_inTransaction = true;
        return ++m_transactionSerial;
    }
    void endTransactionMark() { m_inTransaction = false; }

    // What each column of the file holds, read from its catalogue on first use.
    const ColumnLimits& columnLimits();

private:
    quint64 m_transactionSerial = 0;
    bool m_inTransaction = false;
    DatabaseSettings m_settings;
    QString m_connectionName;
    std::shared_ptr<const ColumnLimits> m_columnLimits;
};
