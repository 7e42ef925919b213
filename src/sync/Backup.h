#pragma once

#include "base/DatabaseSettings.h"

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

// Backs the database up into <first drive>/CopiaDeSeguridad with Firebird's own online backup: the connection stays
// open and the copy is one consistent moment of the file, whatever this program or another terminal writes
// meanwhile (a database on a server is backed up by the server). Tells the operator through ui; never throws.
BackupOutcome BackupDatabase(Database& db, const RemovableDrives& drives, const Clock& clock, Interaction& ui);

// Writes the backup of a database (a local file or "host:path") to target: built under target + ".parcial", flushed
// to the drive and renamed only when the engine reports it complete, so a failure leaves no file under a backup's
// name; partial files that an interrupted backup left in the folder go. Throws std::runtime_error with a Spanish
// text.
void writeBackup(const DatabaseSettings& settings, const QString& target);

// What a restore did: the file it replaced, kept under its own dated name ("" when there was none).
struct RestoreOutcome
{
    QString previous;
};

// Puts a backup in the place of the local database file settings.path. The backup (or a plain copy of a database
// file, as older versions made) is first built into a file beside the target, validated page by page and checked to
// hold every table of the data model; only then, with the target attached so that no other program or terminal
// can open it meanwhile, the target is renamed to "<name>-anterior-yyyy_MM_dd_HH_mm_ss.<ext>" and the new file takes
// its place. Refused, with nothing replaced, while anyone else has the target open. Throws std::runtime_error with a
// Spanish text.
RestoreOutcome restoreBackup(const DatabaseSettings& settings, const QString& backup, const QDateTime& now);
