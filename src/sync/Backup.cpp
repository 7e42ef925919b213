#include "sync/Backup.h"

#include "base/Clock.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"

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
#include <filesystem>
#include <stdexcept>
#include <system_error>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString kFolder = QStringLiteral("CopiaDeSeguridad");

[[noreturn]] void failWith(const QString& text) { throw std::runtime_error(text.toStdString()); }

void syncFile(QFile& file)
{
#if defined(Q_OS_WIN)
    _commit(file.handle());
#else
    ::fsync(file.handle());
#endif
}

void syncFolder(const QString& folder)
{
#if !defined(Q_OS_WIN)
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// Opens a file as a Firebird database on a connection of its own and reads its catalogue.
// The engine's text goes to the support log of the source database, never onto the drive.
void checkOpensAsDatabase(const QString& path, const QString& user, const QString& password, const QString& logBeside)
{
    static std::atomic<int> serial { 0 };
    const QString name = QStringLiteral("backup-check-%1").arg(++serial);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(path);
        db.setUserName(user);
        db.setPassword(password);
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")) || !query.next())
                problem = query.lastError().text();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty()) {
        appendErrorLog(logBeside,
            QStringLiteral("La copia %1 no abre como base de datos").arg(QDir::toNativeSeparators(path)), problem);
        failWith(QStringLiteral("la copia no abre como base de datos; revise la memoria USB y vuelva a intentarlo."));
    }
}

QStringList mediaMounts()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QString root = volume.rootPath();
        bool removable = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
        const QString device = QString::fromLocal8Bit(volume.device());
        if (!removable && device.startsWith(QLatin1String("/dev/"))) {
            // /sys/class/block/sdb1 is a partition of /sys/block/sdb, which says whether it is removable.
            const QString name = QFileInfo(device).canonicalFilePath().section(QLatin1Char('/'), -1);
            QString sysPath = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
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
    std::sort(roots.begin(), roots.end());
    return roots;
}

} // namespace

QStringList SystemRemovableDrives::roots() const
{
#if defined(Q_OS_WIN)
    QStringList roots;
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
    const QString folder = settings.value(QStringLiteral("backup/folder")).trimmed();
    if (!folder.isEmpty())
        return std::make_unique<FixedRemovableDrive>(folder);
    return std::make_unique<SystemRemovableDrives>();
}

QString backupFileName(const QDateTime& moment)
{
    return QStringLiteral("Backup_") + moment.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss")) + QStringLiteral(".fdb");
}

void copyDatabaseFile(const QString& source, const QString& target, const QString& user, const QString& password)
{
    const QString partial = target + QStringLiteral(".parcial");
    QFile::remove(partial);
    try {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            failWith(
                QStringLiteral("no se puede leer %1 (%2).").arg(QDir::toNativeSeparators(source), in.errorString()));
        QFile out(partial);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failWith(QStringLiteral("no se puede escribir en %1 (%2).")
                         .arg(QDir::toNativeSeparators(QFileInfo(partial).path()), out.errorString()));
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) {
            if (out.write(chunk) != chunk.size())
                failWith(QStringLiteral("no se pudo escribir la copia (%1); revise el espacio libre de la memoria.")
                             .arg(out.errorString()));
        }
        if (in.error() != QFileDevice::NoError)
            failWith(QStringLiteral("no se pudo leer la base de datos (%1).").arg(in.errorString()));
        if (!out.flush())
            failWith(QStringLiteral("no se pudo escribir la copia (%1).").arg(out.errorString()));
        syncFile(out);
        out.close();
        checkOpensAsDatabase(partial, user, password, source);
        std::error_code error;
        std::filesystem::rename(
            std::filesystem::path(partial.toStdWString()), std::filesystem::path(target.toStdWString()), error);
        if (error)
            failWith(QStringLiteral("no se pudo dejar la copia como %1 (%2).")
                         .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(error.message().c_str())));
        syncFolder(QFileInfo(target).path());
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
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
    if (!Database::isLocal(settings.path) || !QFileInfo(settings.path).isFile()) {
        outcome.result = BackupOutcome::Result::NoDatabase;
        return tell(QStringLiteral("La base de datos no se encontró."));
    }
    const QStringList roots = drives.roots();
    if (roots.isEmpty()) {
        outcome.result = BackupOutcome::Result::NoDrive;
        return outcome;
    }
    const QString folder = QDir(roots.first()).filePath(kFolder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return tell(QStringLiteral("No se pudo crear la carpeta en la memoria USB."));
    const QString prefix = QStringLiteral("Error al realizar la copia de seguridad: ");
    if (db.currentTransaction() != 0)
        return tell(
            prefix + QStringLiteral("hay una operación sin terminar en el programa; termínela y vuelva a intentarlo."));

    const QString target = QDir(folder).filePath(backupFileName(clock.now()));
    const bool wasOpen = db.isOpen();
    QString failure;
    db.close();
    try {
        copyDatabaseFile(settings.path, target, settings.user, settings.password);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (wasOpen) {
        try {
            db.open();
        } catch (const DbError& e) {
            if (failure.isEmpty())
                failure = e.text();
        }
    }
    if (!failure.isEmpty())
        return tell(prefix + failure);
    outcome.result = BackupOutcome::Result::Saved;
    outcome.path = QDir::toNativeSeparators(target);
    return tell(QStringLiteral("Copia de seguridad guardada en: ") + outcome.path);
}
