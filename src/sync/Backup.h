#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class Database;
class Interaction;
class Settings;

// Where removable drives are mounted, first one first.
class RemovableDrives
{
public:
    virtual ~RemovableDrives() = default;
    virtual QStringList roots() const = 0;
};

// The machine's own: on Windows the drive letters D to Z of the removable type; elsewhere the mounted volumes whose
// block device is removable or that sit under the media mount folders (/media, /run/media), by mount point.
class SystemRemovableDrives : public RemovableDrives
{
public:
    QStringList roots() const override;
};

// One folder given in the settings (backup/folder) instead of the machine's drives: support staff and tests.
class FixedRemovableDrive : public RemovableDrives
{
public:
    explicit FixedRemovableDrive(QString root)
        : m_root(std::move(root))
    {
    }
    QStringList roots() const override { return { m_root }; }

private:
    QString m_root;
};

// The folder of backup/folder when it is set; the machine's removable drives otherwise.
std::unique_ptr<RemovableDrives> removableDrivesFromSettings(const Settings& settings);

struct BackupOutcome
{
    enum class Result { Saved, NoDatabase, NoDrive, Failed };
    Result result = Result::Failed;
    QString path; // the copy, when saved
    QString message; // what the operator was told ("" when nothing was said)
};

// "Backup_yyyy_MM_dd_HH_mm_ss.fdb" for that moment.
QString backupFileName(const QDateTime& moment);

// Copies the database file into <first drive>/CopiaDeSeguridad. The connection is closed first so that the file is
// at rest, the copy is written under a temporary name, flushed to the drive and renamed, and the connection is opened
// again; the copy is then opened as a database before it counts. A failure leaves no file under a backup's name.
// Refused while a transaction is open on the connection. Tells the operator through ui; never throws.
BackupOutcome BackupDatabase(Database& db, const RemovableDrives& drives, const Clock& clock, Interaction& ui);

// The same copy between two plain paths (the command-line tool's backup and restore): the source must not be in use
// by this process; the target is replaced only once the copy opened as a database. Throws std::runtime_error with a
// Spanish text.
void copyDatabaseFile(const QString& source, const QString& target, const QString& user, const QString& password);
