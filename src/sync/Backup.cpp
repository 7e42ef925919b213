/*
 * Writes and restores Firebird database files. writeBackup streams the engine's online backup into
 * a ".parcial" file, syncs it and renames it to its final name. BackupDatabase wraps that for the
 * operator: it picks the first removable root and turns failures into messages. restoreBackup
 * builds the new database under a unique ".restaurando" name beside the target, from a gbak stream
 * or a raw file copy, validates it and checks its data model. Only then does it move the old file
 * aside under a dated name and rename the new one into place, with an exclusive attachment
 * guarding the swap. Failures in the helpers leave as std::runtime_error carrying the Spanish text
 * shown to the operator.
 */
#include "sync/Backup.h"

#include "base/Clock.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"
#include "db/SchemaUpgrade.h"
#include "sync/FirebirdServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ibase.h>
#include <stdexcept>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString kFolder = QStringLiteral("CopiaDeSeguridad");

// Every failure in this file's helpers goes through here, so callers catch std::runtime_error or
// std::exception and show what() as is.
[[noreturn]] void failWith(const QString& text) { throw std::runtime_error(text.toStdString()); }

void syncFile(QFile& file)
{
#if defined(Q_OS_WIN)
    // Pushes written data to the disk beyond QFile's own buffer, so the rename that follows
    // publishes a complete file even after a power loss.
    _commit(file.handle());
#else
    ::fsync(file.handle());
#endif
}

void syncFolder(const QString& folder)
{
#if !defined(Q_OS_WIN)
    // On POSIX a rename is only durable once the folder itself is synced. A folder that cannot be
    // opened is skipped silently.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Gives a finished file its name, replacing a file of that name (a second backup in the same second).
bool replaceFile(const QString& from, const QString& to)
{
#if defined(Q_OS_WIN)
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        != 0;
#else
    // On POSIX, rename replaces an existing target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// A backup that was killed part-way leaves its partial file; one still being written is touched every moment.
void removeStalePartials(const QString& folder)
{
    // Ten minutes: a partial file modified more recently than that is taken as still being written
    // and kept.
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-10 * 60);
    const QFileInfoList partials
        = QDir(folder).entryInfoList({ QStringLiteral("*.parcial") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& partial : partials) {
        if (partial.lastModified() < stale)
            QFile::remove(partial.absoluteFilePath());
    }
}

// What a file starts with: a database's header page, or the first record of a gbak backup.
enum class FileKind { Database, Backup, Other };

FileKind kindOf(QFile& file)
{
    // peek leaves the read position at the start, so the restore or copy that follows reads the
    // whole file. Fewer than 3 bytes is always Other. The Database test is tried first.
    const QByteArray head = file.peek(32);
    if (head.size() >= 20 && head.at(0) == 1 && (quint8(head.at(19)) & 0x80) != 0)
        return FileKind::Database;
    if (head.size() >= 3 && head.at(0) == 0 && head.at(1) == 2 && head.at(2) == 4)
        return FileKind::Backup;
    return FileKind::Other;
}

void copyInto(QFile& in, const QString& target)
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failWith(QStringLiteral("no se puede escribir en la carpeta %1.")
                     .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath())));
    QByteArray chunk;
    // Reads 1 MiB at a time. read returns empty both at the end and on an error, so the error is
    // checked after the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            failWith(QStringLiteral("no se pudo escribir %1; revise el espacio libre del disco.")
                         .arg(QDir::toNativeSeparators(target)));
    }
    if (in.error() != QFileDevice::NoError)
        failWith(QStringLiteral("no se pudo leer la copia %1.").arg(QDir::toNativeSeparators(in.fileName())));
    if (!out.flush())
        failWith(QStringLiteral("no se pudo escribir %1.").arg(QDir::toNativeSeparators(target)));
    syncFile(out);
}

// The data model's tables and columns, read from a finished file on a connection of its own.
QStringList missingFromDataModel(const DatabaseSettings& settings)
{
    // A fresh connection name for each check, from an atomic counter, so repeated or concurrent
    // checks never share one.
    static std::atomic<int> serial { 0 };
    Database db(settings, QStringLiteral("restore-check-%1").arg(++serial));
    db.open();
    const QStringList missing = SchemaUpgrade::missingFromDataModel(db);
    db.close();
    return missing;
}

// "<name>-anterior-yyyy_MM_dd_HH_mm_ss.<ext>" beside the file, numbered when that name is taken: a file kept by an
// earlier restore is never overwritten.
QString previousName(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    // For "tienda.fdb" this gives "tienda-anterior-<stamp>.fdb", then
    // "tienda-anterior-<stamp>-2.fdb", "-3" and so on, with the number before the extension. A
    // file without a suffix gets no dot. completeBaseName keeps any inner dots of the name.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem
        = info.completeBaseName() + QStringLiteral("-anterior-") + now.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    QString name = info.absoluteDir().filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.absoluteDir().filePath(stem + QStringLiteral("-%1").arg(n) + suffix);
    return name;
}

// An attachment to the file being replaced, held while it is swapped: in-process engines of other programs cannot
// open a file that this one has open, so nobody can save into it between the check and the swap.
class ExclusiveHold
{
public:
    ExclusiveHold(const DatabaseSettings& settings)
    {
        // A version-1 database parameter block: each item is a tag byte, a one-byte length, then
        // the value's bytes.
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        const auto text = [&dpb](char tag, const QByteArray& value) {
            dpb.append(tag);
            dpb.append(char(value.size()));
            dpb.append(value);
        };
        text(isc_dpb_user_name, settings.user.toUtf8());
        text(isc_dpb_password, settings.password.toUtf8());
        // Marks the file name as UTF-8, matching the toUtf8 path passed to the attach below.
        text(isc_dpb_utf8_filename, QByteArray());
        const QByteArray name = QFileInfo(settings.path).absoluteFilePath().toUtf8();
        // On failure, each status message is turned into one line of m_engineText for
        // classifyEngineText. m_db is reset to 0, so held() is false and release() does nothing.
        if (isc_attach_database(m_status, 0, name.constData(), &m_db, short(dpb.size()), dpb.constData())) {
            char buffer[512];
            const ISC_STATUS* cursor = m_status;
            while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
                m_engineText += QString::fromUtf8(buffer) + QLatin1Char('\n');
            m_db = 0;
        }
    }
    ~ExclusiveHold() { release(); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    bool held() const { return m_db != 0; }
    QString engineText() const { return m_engineText; }
    void release()
    {
        // Detach errors are ignored and m_db is cleared, so a second call, including the
        // destructor's after an explicit release, does nothing.
        ISC_STATUS_ARRAY ignored {};
        if (m_db)
            isc_detach_database(ignored, &m_db);
        m_db = 0;
    }

private:
    ISC_STATUS_ARRAY m_status {};
    isc_db_handle m_db = 0;
    QString m_engineText;
};

QStringList mediaMounts()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        // Invalid, not-ready and read-only volumes are never offered as backup targets.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QString root = volume.rootPath();
        bool removable = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
        const QString device = QString::fromLocal8Bit(volume.device());
        if (!removable && device.startsWith(QLatin1String("/dev/"))) {
            // /sys/class/block/sdb1 is a partition of /sys/block/sdb, which says whether it is removable.
            const QString name = QFileInfo(device).canonicalFilePath().section(QLatin1Char('/'), -1);
            QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
            // At most two levels: the partition's own entry, then its parent disk, which holds the
            // removable flag. The loop stops at the first flag equal to "1".
            for (int up = 0; up < 2 && !sysPath.isEmpty() && !removable; ++up) {
                QFile flag(sysPath + QStringLiteral("/removable"));
                if (flag.open(QIODevice::ReadOnly))
                    removable = flag.readAll().trimmed() == "1";
                sysPath = QFileInfo(sysPath).path();
            }
        }
        if (removable)
            roots << root;
    }
    // Sorted so the "first drive" that BackupDatabase uses stays the same from one call to the
    // next.
    std::sort(roots.begin(), roots.end());
    return roots;
}

} // namespace

QStringList SystemRemovableDrives::roots() const
{
#if defined(Q_OS_WIN)
    QStringList roots;
    // Only D to Z are probed; A, B and C are never offered.
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const QString root = QStringLiteral("%1:\\").arg(QLatin1Char(letter));
        if (GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOVABLE)
            roots << root;
    }
    return roots;
#else
    return mediaMounts();
#endif
}

std::unique_ptr<RemovableDrives> removableDrivesFromSettings(const Settings& settings)
{
    // A non-empty folder after trimming overrides the machine's drives entirely.
    const QString folder = settings.value(QStringLiteral("backup/folder")).trimmed();
    if (!folder.isEmpty())
        return std::make_unique<FixedRemovableDrive>(folder);
    return std::make_unique<SystemRemovableDrives>();
}

QString backupFileName(const QDateTime& moment)
{
    // Seconds resolution: two backups in the same second share a name, and replaceFile lets the
    // later one overwrite the first.
    return QStringLiteral("Backup_") + moment.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss")) + QStringLiteral(".fdb");
}

void writeBackup(const DatabaseSettings& settings, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // Old partials are cleared first. A leftover partial under this exact name is then removed
    // whatever its age, because Truncate alone would not remove it if the open failed.
    removeStalePartials(folder);
    const QString partial = target + QStringLiteral(".parcial");
    QFile::remove(partial);
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failWith(QStringLiteral("no se puede escribir en la carpeta %1.").arg(QDir::toNativeSeparators(folder)));
    try {
        FirebirdServices::backup(settings, out);
        if (!out.flush())
            failWith(QStringLiteral("no se pudo escribir la copia; revise el espacio libre de la memoria."));
        syncFile(out);
        out.close();
        // The rename comes only after the backup returned, the flush and sync succeeded and the
        // file was closed. Any throw before it removes the partial, so the target name never holds
        // incomplete data.
        if (!replaceFile(partial, target))
            failWith(QStringLiteral("no se pudo dejar la copia como %1.").arg(QDir::toNativeSeparators(target)));
        syncFolder(folder);
    } catch (...) {
        out.close();
        QFile::remove(partial);
        throw;
    }
}

RestoreOutcome restoreBackup(const DatabaseSettings& settings, const QString& backup, const QDateTime& now)
{
    // Remote "host:path" databases are refused before the backup is even opened.
    if (!Database::isLocal(settings.path))
        failWith(QStringLiteral("solo se restaura sobre un archivo de este equipo; %1 es una base de datos de un "
                                "servidor.")
                     .arg(settings.path));
    QFile in(backup);
    if (!in.open(QIODevice::ReadOnly))
        failWith(QStringLiteral("no se puede leer la copia %1.").arg(QDir::toNativeSeparators(backup)));
    // The kind decides the build: a gbak stream is restored by the engine; a database file is
    // copied byte for byte.
    const FileKind kind = kindOf(in);
    if (kind == FileKind::Other)
        failWith(QStringLiteral("%1 no es una copia de seguridad de la base de datos; no se restauró nada.")
                     .arg(QDir::toNativeSeparators(backup)));

    const QString target = QFileInfo(settings.path).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        failWith(QStringLiteral("no se pudo crear la carpeta %1.").arg(QDir::toNativeSeparators(folder)));
    // What a killed restore left goes. Each restore builds under a name of its own: the engine may keep a refused
    // file's name in use for a while after it was removed.
    const QString buildingPrefix = QFileInfo(target).fileName() + QLatin1Char('.');
    const QFileInfoList leftovers = QDir(folder).entryInfoList(
        { buildingPrefix + QStringLiteral("*.restaurando") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& leftover : leftovers)
        QFile::remove(leftover.absoluteFilePath());
    DatabaseSettings building = settings;
    building.path = QDir(folder).filePath(
        buildingPrefix + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".restaurando"));
    const QString damaged = QStringLiteral("la copia %1 está incompleta o dañada; no se restauró nada. Use otra copia.")
                                .arg(QDir::toNativeSeparators(backup));
    RestoreOutcome outcome;
    try {
        // Engine failures during build, validation or the model check become the one "damaged"
        // text, with the engine's detail sent only to the error log. copyInto's own runtime_error
        // passes straight through.
        try {
            if (kind == FileKind::Backup)
                FirebirdServices::restore(building, in);
            else
                copyInto(in, building.path);
            in.close();
            FirebirdServices::validate(building);
        } catch (const DbError& e) {
            appendErrorLog(target, damaged, e.detail());
            failWith(damaged);
        }
        QStringList missing;
        try {
            missing = missingFromDataModel(building);
        } catch (const DbError& e) {
            appendErrorLog(target, damaged, e.detail());
            failWith(damaged);
        }
        if (!missing.isEmpty()) {
            // With 11 missing names the text lists the first 8, then " y 3 más"; with 8 or fewer
            // it lists them all.
            const QString listed = missing.size() > 8 ? QStringList(missing.mid(0, 8)).join(QStringLiteral(", "))
                    + QStringLiteral(" y %1 más").arg(missing.size() - 8)
                                                      : missing.join(QStringLiteral(", "));
            failWith(QStringLiteral("la copia %1 no es una base de datos de la tienda (le faltan %2); no se restauró "
                                    "nada.")
                         .arg(QDir::toNativeSeparators(backup), listed));
        }
        // The built file's directory entry is made durable before the live database is touched.
        syncFolder(folder);

        if (QFileInfo::exists(target)) {
            ExclusiveHold hold(settings);
            // Only an InUse text refuses the restore; when the attach fails for another reason,
            // the swap goes ahead.
            if (!hold.held() && classifyEngineText(hold.engineText()) == DbErrorKind::InUse)
                failWith(QStringLiteral("la base de datos %1 está abierta en otro programa o terminal; ciérrelos y "
                                        "vuelva a intentarlo. No se restauró nada.")
                             .arg(QDir::toNativeSeparators(target)));
#if defined(Q_OS_WIN)
            // Windows renames no file that is open: the hold ends just before the swap.
            hold.release();
#endif
            outcome.previous = previousName(target, now);
            // The old file is moved aside first, so the target name is free. If the new file then
            // cannot take its place, the old one is renamed back.
            if (!QFile::rename(target, outcome.previous))
                failWith(QStringLiteral("no se pudo apartar %1; revise los permisos de la carpeta. No se restauró "
                                        "nada.")
                             .arg(QDir::toNativeSeparators(target)));
            if (!QFile::rename(building.path, target)) {
                QFile::rename(outcome.previous, target);
                failWith(QStringLiteral("no se pudo poner la copia en el lugar de %1; la base de datos quedó como "
                                        "estaba.")
                             .arg(QDir::toNativeSeparators(target)));
            }
        } else if (!QFile::rename(building.path, target)) {
            failWith(QStringLiteral("no se pudo poner la copia como %1.").arg(QDir::toNativeSeparators(target)));
        }
        syncFolder(folder);
    } catch (...) {
        in.close();
        // Runs on every failure. After a successful swap building.path no longer exists, so
        // nothing is removed in that case.
        QFile::remove(building.path);
        throw;
    }
    return outcome;
}

BackupOutcome BackupDatabase(Database& db, const RemovableDrives& drives, const Clock& clock, Interaction& ui)
{
    BackupOutcome outcome;
    const auto tell = [&](const QString& text) {
        outcome.message = text;
        ui.message(text);
        return outcome;
    };
    const DatabaseSettings& settings = db.settings();
    // The existence check applies only to local paths; a server database goes straight to the
    // drive lookup.
    if (Database::isLocal(settings.path) && !QFileInfo(settings.path).isFile()) {
        outcome.result = BackupOutcome::Result::NoDatabase;
        return tell(QStringLiteral("La base de datos no se encontró."));
    }
    const QStringList roots = drives.roots();
    if (roots.isEmpty()) {
        outcome.result = BackupOutcome::Result::NoDrive;
        // No drive ends silently: the message stays empty and the operator is told nothing.
        return outcome;
    }
    const QString folder = QDir(roots.first()).filePath(kFolder);
    // A folder that cannot be created leaves result at Failed with the message set.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return tell(QStringLiteral("No se pudo crear la carpeta en la memoria USB."));
    // The name comes from the program's clock, not the system time.
    const QString target = QDir(folder).filePath(backupFileName(clock.now()));
    try {
        writeBackup(settings, target);
    } catch (const std::exception& e) {
        return tell(QStringLiteral("Error al realizar la copia de seguridad: ") + QString::fromUtf8(e.what()));
    }
    outcome.result = BackupOutcome::Result::Saved;
    outcome.path = QDir::toNativeSeparators(target);
    return tell(QStringLiteral("Copia de seguridad guardada en: ") + outcome.path);
}
