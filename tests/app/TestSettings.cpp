/*
 * Checks that Settings gives built-in database defaults when the file is empty. A file named by
 * VALMORA_CONFIG overrides only the keys it sets, and overrideValue takes precedence over the
 * file. It also checks which database paths Database::isLocal treats as local.
 */
#include "app/Settings.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsAreTheBuildValues();
    void fileAndEnvironmentOverride();
};

void TestSettings::defaultsAreTheBuildValues()
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("vacio.ini")));
    const DatabaseSettings db = settings.database();
    QCOMPARE(db.user, QStringLiteral("SYSDBA"));
    QCOMPARE(db.password, QStringLiteral("quillbeck"));
    QVERIFY(db.path.endsWith(QStringLiteral("/Valmora/VA.FDB")));
    QCOMPARE(settings.shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
}

void TestSettings::fileAndEnvironmentOverride()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valmora.ini"));
    {
        // The writer's scope ends before the reader opens the same file.
        Settings writer(file);
        writer.setValue(QStringLiteral("database/path"), QStringLiteral("servidor:/datos/VA.FDB"));
        writer.setValue(QStringLiteral("database/password"), QStringLiteral("otra"));
    }
    // A default-constructed Settings reads the file named by this variable.
    qputenv("VALMORA_CONFIG", file.toLocal8Bit());
    Settings settings;
    QCOMPARE(settings.fileName(), file);
    QCOMPARE(settings.database().path, QStringLiteral("servidor:/datos/VA.FDB"));
    QCOMPARE(settings.database().password, QStringLiteral("otra"));
    QCOMPARE(settings.database().user, QStringLiteral("SYSDBA"));
    settings.overrideValue(QStringLiteral("database/path"), QStringLiteral("/tmp/x.fdb"));
    QCOMPARE(settings.database().path, QStringLiteral("/tmp/x.fdb"));
    // Clears the variable so later tests do not read this file.
    qunsetenv("VALMORA_CONFIG");
    // A name before the colon marks a server path; a drive letter path or an absolute path counts
    // as local.
    QVERIFY(!Database::isLocal(QStringLiteral("servidor:/datos/VA.FDB")));
    QVERIFY(Database::isLocal(QStringLiteral("C:\\VABD\\VA.FDB")));
    QVERIFY(Database::isLocal(QStringLiteral("/home/tienda/VA.FDB")));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "TestSettings.moc"
