/*
 * Checks how the engine's raw English error texts become a DbErrorKind and a Spanish operator
 * message, then checks one real failure from end to end. The data-driven pair passes each engine
 * text to classifyEngineText and compares the kind it returns. It then builds operatorMessage from
 * that kind with a fixed database path. The message must contain an expected Spanish fragment and
 * none of a list of English words. The last test runs an over-long insert on a TestDatabase,
 * catches the DbError that Query::exec throws, and reads the support log that errorLogPath places
 * beside the database.
 */
#include "db/DbError.h"
#include "db/EngineErrors.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QtTest>

class TestEngineErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engineTextsAreTold_data();
    void engineTextsAreTold();
    void tooLongTextIsToldAndLogged();
};

void TestEngineErrors::engineTextsAreTold_data()
{
    QTest::addColumn<QString>("engine");
    // The kind is stored as an int and cast back in the test, so the table needs no metatype for
    // DbErrorKind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("says");
    // Each row's name is its tag in the test output. The texts are read as UTF-8 so that fragments
    // such as "más" and "contraseña" compare correctly.
    auto row = [](const char* name, const char* engine, DbErrorKind kind, const char* says) {
        QTest::newRow(name) << QString::fromUtf8(engine) << int(kind) << QString::fromUtf8(says);
    };
    // Two different engine wordings, a string truncation and an out-of-range number, must both end
    // as TooLong with the same message.
    row("value too long",
        "arithmetic exception, numeric overflow, or string truncation\nstring right truncation\nexpected length 20, "
        "actual 64",
        DbErrorKind::TooLong, "más largo");
    row("number too large",
        "arithmetic exception, numeric overflow, or string truncation\nnumeric value is out of range",
        DbErrorKind::TooLong, "más largo");
    // A lock conflict and a deadlock both count as Conflict, so both tell the operator that
    // another terminal is involved.
    row("lock conflict", "lock conflict on no wait transaction\nAcquire lock for relation (RETROVENTA) failed",
        DbErrorKind::Conflict, "Otra terminal");
    row("deadlock", "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 1234",
        DbErrorKind::Conflict, "Otra terminal");
    // The file-in-use, disk-full, read-error and file-permission texts all begin with the same
    // "I/O error during" line. Only their later lines tell the four kinds apart.
    row("file in use",
        "I/O error during \"lock\" operation for file \"/datos/VA.FDB\"\nDatabase already opened with engine "
        "instance, incompatible with current",
        DbErrorKind::InUse, "abierta por otro programa");
    row("no rights", "no permission for SELECT access to TABLE RETROVENTA\n-Effective user is CAJERO",
        DbErrorKind::NoRights, "no tiene permiso");
    row("disk full",
        "I/O error during \"write\" operation for file \"/datos/VA.FDB\"\nError while trying to write to file\nNo "
        "space left on device",
        DbErrorKind::DiskFull, "espacio en el disco");
    row("i/o error",
        "I/O error during \"read\" operation for file \"/datos/VA.FDB\"\nError while trying to read from file\n"
        "Input/output error",
        DbErrorKind::IoError, "leer o escribir");
    row("file permission",
        "I/O error during \"open\" operation for file \"/datos/VA.FDB\"\nError while trying to open file\n"
        "Permission denied",
        DbErrorKind::FileAccess, "permisos");
    row("not a database", "file /datos/VA.FDB is not a valid database", DbErrorKind::NotADatabase, "no es una base");
    row("wrong password", "Your user name and password are not defined. Ask your database administrator",
        DbErrorKind::Login, "usuario o la contraseña");
    row("server down", "Unable to complete network request to host \"servidor\".\nFailed to establish a connection.",
        DbErrorKind::Unreachable, "servidor");
    row("duplicate key",
        "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\" on table \"RETROVENTA\"\nProblematic key value "
        "is (\"REGISTRO\" = 39)",
        DbErrorKind::DuplicateKey, "Ya existe");
}

void TestEngineErrors::engineTextsAreTold()
{
    QFETCH(QString, engine);
    QFETCH(int, kind);
    QFETCH(QString, says);
    // Compared as ints because the data column holds the kind as an int.
    QCOMPARE(int(classifyEngineText(engine)), kind);
    const QString message = operatorMessage(DbErrorKind(kind), QStringLiteral("/datos/VA.FDB"), engine);
    QVERIFY2(message.contains(says), qPrintable(message));
    // The operator never reads the engine's English.
    for (const char* english : { "truncation", "conflict", "permission", "already opened", "violation", "I/O" })
        QVERIFY2(!message.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(message));
}

void TestEngineErrors::tooLongTextIsToldAndLogged()
{
    TestDatabase test;
    const QString sql = QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:c, :n)");
    try {
        Query(test.db(), sql)
            .bind(QStringLiteral("c"), QStringLiteral("12345678"))
            .bind(QStringLiteral("n"), QString(250, QChar(0x00F1)))
            .exec();
        // Reached only when exec did not throw.
        QFAIL("the text was stored");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbErrorKind::TooLong);
        QVERIFY2(e.text().startsWith(QStringLiteral("Un texto o un valor es más largo")), qPrintable(e.text()));
        // The operator's text must not echo the SQL statement.
        QVERIFY(!e.text().contains(QStringLiteral("INSERT")));
    }
    // The support log next to the database keeps the engine's text and the statement, never the password.
    QFile log(errorLogPath(test.path()));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    // The log must sit in the same directory as the database file.
    QCOMPARE(QFileInfo(log.fileName()).absolutePath(), QFileInfo(test.path()).absolutePath());
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(QStringLiteral("string right truncation")), qPrintable(text));
    QVERIFY(text.contains(sql));
    // The connection password from the test settings must appear nowhere in the log.
    QVERIFY(!text.contains(test.databaseSettings().password));
}

QTEST_GUILESS_MAIN(TestEngineErrors)
#include "TestEngineErrors.moc"
