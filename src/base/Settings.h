#pragma once

#include "base/DatabaseSettings.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// Every value the build used to fix, read from an INI file (VALMORA_CONFIG, or the platform's config
// location). A key missing from the file reads as its built-in default. Secrets are never logged.
class Settings
{
public:
    // An empty file name means VALMORA_CONFIG, or <config location>/Valmora/valmora.ini.
    explicit Settings(const QString& fileName = {});

    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    // A value for this run only, never written to the file (the command-line tool's --db).
    void overrideValue(const QString& key, const QString& value) { m_overrides.insert(key, value); }
    QString fileName() const;
    static QString defaultValue(const QString& key);

    DatabaseSettings database() const;
    // The configured short-date format when it shows and reads back a full date; the built-in one otherwise.
    QString shortDateFormat() const;
    // What is wrong with the settings, one clear message each, for the start-up to show (empty: nothing).
    QStringList problems() const;

    // C:\VABD\VA.FDB on Windows; the user's data folder on Linux.
    static QString defaultDatabasePath();
    static QString defaultFileName();

private:
    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_overrides;
    // The last format checked and whether it reads back (the check walks thousands of dates).
    mutable QString m_checkedFormat;
    mutable bool m_checkedFormatOk = false;
    bool shortDateFormatOk(const QString& format) const;
};
