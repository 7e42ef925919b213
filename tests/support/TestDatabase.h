#pragma once

#include "base/Clock.h"
#include "base/Settings.h"
#include "db/Database.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database file for one test: copied from a template that is created from the schema once per
// build (once per program when no template folder is set). Also hands out a settings file and a fixed
// clock pointing at it.
class TestDatabase
{
public:
    explicit TestDatabase(const QDate& today = QDate(2026, 12, 13));
    ~TestDatabase();

    QString path() const { return m_path; }
    DatabaseSettings databaseSettings() const;
    Settings& settings() { return *m_settings; }
    FixedClock& clock() { return m_clock; }
    // An open connection on this test's file (created on first use).
    Database& db();
    QString dir() const { return m_dir.path(); }

    static QString templatePath();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Settings> m_settings;
    FixedClock m_clock;
    std::unique_ptr<Database> m_db;
};

// Runs one statement on the test connection (fixtures only).
void execSql(Database& db, const QString& sql);
int countRows(Database& db, const QString& table, const QString& where = {});
