#pragma once

#include "base/DatabaseSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ColumnLimits;

// The program's one connection. Every page, list and report works through it.
class Database
{
public:
    explicit Database(DatabaseSettings settings, QString connectionName = QStringLiteral("valmora"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; throws DbError (in the operator's words) when the file can't be opened.
    void open();
    void close();
    // Closes and opens again, so that no cursor of any list survives. A connection on which no statement
    // has run since it was opened (or since markFresh()) holds none: it stays as it is.
    void reopen();
    bool isOpen() const;
    // Every statement notes itself; the start-up check marks the connection fresh once it is done.
    void noteStatement() { m_fresh = false; }
    void markFresh() { m_fresh = true; }
    // How many times this connection attached to the database (start-up attaches once).
    int attachments() const { return m_attachments; }

    QSqlDatabase handle() const;
    const DatabaseSettings& settings() const { return m_settings; }
    QString connectionName() const { return m_connectionName; }

    // Called after each stage of createFile ("archivo", "sentencia <n>", "esquema", "version",
    // "escrituras"), so that a test can stop the creation part-way.
    using CreationHook = std::function<void(const QString& stage)>;
    // Creates a database file holding the schema and its version row. A local file is built under
    // creationPath() with forced writes off, switched to forced writes and renamed into place only when
    // complete, so that an interrupted creation never leaves a half-built file under the real name.
    // Throws DbError.
    static void createFile(const DatabaseSettings& settings, const CreationHook& hook = {});
    static QString creationPath(const QString& path) { return path + QStringLiteral(".creando"); }
    // The same for a file holding only the given statements and no version row: a database built by
    // another program, for tests and support.
    static void createFileFrom(const DatabaseSettings& settings, const QStringList& statements);

    // True for a database name that is a file on this machine, opened in-process, a plain file name
    // ("shop.fdb", in the working folder) included: not "host:path", "host/port:path", "[v6]:path",
    // "inet://…", "xnet://…" nor "wnet://…".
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
    static void build(
        const DatabaseSettings& settings, const QStringList& statements, bool versionRow, const CreationHook& hook);

    quint64 m_transactionSerial = 0;
    bool m_inTransaction = false;
    bool m_fresh = false;
    int m_attachments = 0;
    DatabaseSettings m_settings;
    QString m_connectionName;
    std::shared_ptr<const ColumnLimits> m_columnLimits;
};
