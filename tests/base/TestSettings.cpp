/*
 * Checks Settings, which reads configuration from a file, with built-in defaults for anything the
 * file lacks. It covers values written to the file, a file chosen through the VALMORA_CONFIG
 * environment variable, and overrideValue, which wins over the file. It also checks the rule for
 * the short date format: a format is used only when dateFormatRoundTrips says a date written with
 * it reads back whole. Otherwise shortDateFormat falls back to dd/MM/yyyy, and problems() holds
 * one message quoting the rejected format and naming the default.
 */
#include "base/DateText.h"
#include "base/Settings.h"
#include "db/Database.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsAreTheBuildValues();
    void fileAndEnvironmentOverride();
    void shortDateFormatMustReadBackAFullDate_data();
    void shortDateFormatMustReadBackAFullDate();
};

void TestSettings::defaultsAreTheBuildValues()
{
    QTemporaryDir dir;
    // The file does not exist yet, so every value comes from the defaults.
    Settings settings(dir.filePath(QStringLiteral("vacio.ini")));
    const DatabaseSettings db = settings.database();
    QCOMPARE(db.user, QStringLiteral("SYSDBA"));
    QCOMPARE(db.password, QStringLiteral("quillbeck"));
    // Only the end of the default path is fixed; the directory before it depends on the machine.
    QVERIFY(db.path.endsWith(QStringLiteral("/Valmora/VA.FDB")));
    QCOMPARE(settings.shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
}

void TestSettings::fileAndEnvironmentOverride()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valmora.ini"));
    {
        // The writer lives in its own block so it is destroyed, and done with the file, before the
        // second Settings reads it.
        Settings writer(file);
        writer.setValue(QStringLiteral("database/path"), QStringLiteral("servidor:/datos/VA.FDB"));
        writer.setValue(QStringLiteral("database/password"), QStringLiteral("otra"));
    }
    // A Settings built with no file name takes its file from this variable, as the fileName
    // comparison shows.
    qputenv("VALMORA_CONFIG", file.toLocal8Bit());
    Settings settings;
    QCOMPARE(settings.fileName(), file);
    QCOMPARE(settings.database().path, QStringLiteral("servidor:/datos/VA.FDB"));
    QCOMPARE(settings.database().password, QStringLiteral("otra"));
    // The user was never written to the file, so it still comes from the default while the path
    // and password come from the file.
    QCOMPARE(settings.database().user, QStringLiteral("SYSDBA"));
    // An override takes precedence over the value read from the file.
    settings.overrideValue(QStringLiteral("database/path"), QStringLiteral("/tmp/x.fdb"));
    QCOMPARE(settings.database().path, QStringLiteral("/tmp/x.fdb"));
    // Cleared so that later tests in the same process build Settings from their own files.
    qunsetenv("VALMORA_CONFIG");
    // A path with a host before the colon is remote; a Windows drive path and a Unix absolute path
    // are both local.
    QVERIFY(!Database::isLocal(QStringLiteral("servidor:/datos/VA.FDB")));
    QVERIFY(Database::isLocal(QStringLiteral("C:\\VABD\\VA.FDB")));
    QVERIFY(Database::isLocal(QStringLiteral("/home/tienda/VA.FDB")));
}

void TestSettings::shortDateFormatMustReadBackAFullDate_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("usable");
    // Each rejected format either has a two-digit year or lacks a day or a year, so a full date
    // cannot be read back from its text.
    QTest::newRow("two-digit year") << "dd/MM/yy" << false;
    QTest::newRow("two-digit year, short day and month") << "d/M/yy" << false;
    QTest::newRow("no year") << "dd/MM" << false;
    QTest::newRow("no day") << "MM/yyyy" << false;
    QTest::newRow("month name, two-digit year") << "dd-MMM-yy" << false;
    QTest::newRow("empty") << "" << false;
    // Day and month may come in any order or width, as long as the year has four digits.
    QTest::newRow("the default") << "dd/MM/yyyy" << true;
    QTest::newRow("short day and month") << "d/M/yyyy" << true;
    QTest::newRow("ISO") << "yyyy-MM-dd" << true;
    QTest::newRow("month first") << "MM/dd/yyyy" << true;
}

void TestSettings::shortDateFormatMustReadBackAFullDate()
{
    QFETCH(QString, format);
    QFETCH(bool, usable);
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("valmora.ini")));
    // The format is stored through the same key shortDateFormat reads.
    settings.setValue(QStringLiteral("ui/shortDateFormat"), format);
    // dateFormatRoundTrips decides alone, independently of Settings, and must agree with the
    // table.
    QCOMPARE(dateFormatRoundTrips(format), usable);
    // A rejected format is replaced by the default, not used with a warning.
    QCOMPARE(settings.shortDateFormat(), usable ? format : QStringLiteral("dd/MM/yyyy"));
    const QStringList problems = settings.problems();
    // Exactly one problem per rejected format, and none for an accepted one.
    QCOMPARE(problems.size(), usable ? 0 : 1);
    if (!usable) {
        // The message quotes the rejected format between double quotes, so an empty format still
        // shows as "".
        QVERIFY2(problems.first().contains(QLatin1Char('"') + format + QLatin1Char('"')), qPrintable(problems.first()));
        QVERIFY2(problems.first().contains(QStringLiteral("dd/MM/yyyy")), qPrintable(problems.first()));
    }
}

QTEST_GUILESS_MAIN(TestSettings)
#include "TestSettings.moc"
