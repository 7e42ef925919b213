/*
 * Turns a database engine's error text into a DbError. classifyEngineText picks a DbErrorKind from
 * case-insensitive phrases, and operatorMessage gives the Spanish text for that kind. engineError
 * joins them with the engine text and the statement as detail, and appends a log entry before
 * returning. The log sits beside a local database file when that folder is writable, otherwise in
 * the application's local data folder or the temp folder. Once past its size limit it is rotated
 * to a single .1 copy.
 */
#include "db/EngineErrors.h"

#include "db/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr qint64 kLogLimit = 2 * 1024 * 1024; // the log is rotated once past this size

// A case-insensitive substring test that returns true on the first needle found.
bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles) {
        if (text.contains(QLatin1String(needle), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString fallbackLogFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // An empty writable location falls back to the system temp folder.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

bool folderWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

DbErrorKind classifyEngineText(const QString& text)
{
    // Order matters: an I/O error names its cause further on ("No space left", "Permission denied").
    if (containsAny(text, { "no space left", "disk full", "not enough space on the disk", "file too large" }))
        return DbErrorKind::DiskFull;
    if (containsAny(text,
            { "string right truncation", "string truncation", "numeric value is out of range", "numeric overflow",
                "value exceeds the range" }))
        return DbErrorKind::TooLong;
    if (containsAny(text, { "violation of primary or unique key" }))
        return DbErrorKind::DuplicateKey;
    if (containsAny(text,
            { "lock conflict", "deadlock", "update conflicts with concurrent update", "concurrent transaction number",
                "lock time-out" }))
        return DbErrorKind::Conflict;
    if (containsAny(text,
            { "already opened with engine instance", "being used by another process", "in use by another process",
                "object in use", "database is in use" }))
        return DbErrorKind::InUse;
    if (containsAny(text, { "user name and password are not defined", "login failed", "user name or password" }))
        return DbErrorKind::Login;
    if (containsAny(text, { "no permission for", "not the owner", "no permission to" }))
        return DbErrorKind::NoRights;
    // Checked after NoRights, so the engine's "no permission for" an object counts as a rights
    // matter, while the system's "permission denied" on the file counts as FileAccess.
    if (containsAny(text, { "permission denied", "access is denied", "read-only", "read only" }))
        return DbErrorKind::FileAccess;
    if (containsAny(text, { "no such file or directory", "the system cannot find the file", "cannot find the path" }))
        return DbErrorKind::NotFound;
    // Broad phrases such as "corrupt" and "page type" sit late, so a text that also matches an
    // earlier, more specific phrase is classified by that one.
    if (containsAny(text,
            { "not a valid database", "wrong page type", "unsupported on-disk structure",
                "database file appears corrupt", "short read", "bad checksum", "page type", "corrupt" }))
        return DbErrorKind::NotADatabase;
    if (containsAny(text,
            { "unable to complete network request", "failed to establish a connection", "connection refused",
                "connection lost", "connection shutdown", "host unknown", "unknown host", "network request",
                "error reading data from the connection", "error writing data to the connection" }))
        return DbErrorKind::Unreachable;
    // Reached only when nothing above matched: an I/O error that also says "No space left" has
    // already returned DiskFull.
    if (containsAny(
            text, { "i/o error", "input/output error", "error while trying to read", "error while trying to write" }))
        return DbErrorKind::IoError;
    // Anything unmatched is Other, whose message quotes the engine's own first line.
    return DbErrorKind::Other;
}

QString operatorMessage(DbErrorKind kind, const QString& databaseName, const QString& engineText)
{
    // The log path is computed for every kind, though only IoError, NotADatabase, Schema and Other
    // put it in their message.
    const QString log = errorLogPath(databaseName);
    switch (kind) {
    case DbErrorKind::TooLong:
        return QStringLiteral("Un texto o un valor es más largo de lo que la base de datos admite en ese campo. "
                              "Acórtelo y vuelva a intentarlo.");
    case DbErrorKind::Conflict:
        return QStringLiteral("Otra terminal está modificando estos mismos datos en este momento. "
                              "Espere unos segundos y vuelva a intentarlo.");
    case DbErrorKind::InUse:
        return QStringLiteral("La base de datos %1 está abierta por otro programa (u otra copia de Valmora). "
                              "Cierre ese programa y vuelva a intentarlo.")
            .arg(databaseName);
    case DbErrorKind::NoRights:
        return QStringLiteral("El usuario de la base de datos no tiene permiso para esta operación. Pida al "
                              "administrador de la base de datos ese permiso o revise el usuario configurado "
                              "(database/user).");
    case DbErrorKind::FileAccess:
        return QStringLiteral("El sistema no permite abrir o escribir el archivo de la base de datos %1. Revise "
                              "los permisos del archivo y de su carpeta.")
            .arg(databaseName);
    case DbErrorKind::DiskFull:
        return QStringLiteral("No queda espacio en el disco de la base de datos. Libere espacio en ese disco y "
                              "vuelva a intentarlo.");
    case DbErrorKind::IoError:
        return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos %1. Revise el disco; si "
                              "el error se repite, restaure la última copia de seguridad. El detalle quedó en %2.")
            .arg(databaseName, log);
    case DbErrorKind::NotADatabase:
        return QStringLiteral("El archivo %1 no es una base de datos válida o está dañado (quizá quedó cortado). "
                              "Restaure la última copia de seguridad o configure otro archivo. El detalle quedó "
                              "en %2.")
            .arg(databaseName, log);
    case DbErrorKind::NotFound:
        return QStringLiteral("No se encontró la base de datos %1. Revise la ruta configurada (database/path).")
            .arg(databaseName);
    case DbErrorKind::Login:
        return QStringLiteral("La base de datos no aceptó el usuario o la contraseña configurados. Revise "
                              "database/user y database/password en la configuración.");
    case DbErrorKind::Unreachable:
        return QStringLiteral("No se pudo conectar con el servidor de la base de datos %1. Revise la red y que el "
                              "servidor esté encendido, y vuelva a intentarlo.")
            .arg(databaseName);
    case DbErrorKind::DuplicateKey:
        return QStringLiteral("Ya existe un registro con ese mismo número o clave. Vuelva a intentarlo; si se "
                              "repite, avise a soporte.");
    case DbErrorKind::Schema:
    // Schema and Other share the generic message below.
    case DbErrorKind::Other:
        break;
    }
    // Only the first line of the engine text is shown, cut to 200 characters plus an ellipsis: a
    // first line of 250 characters shows its first 200 and then "…".
    QString first = engineText.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (first.size() > 200)
        first = first.left(200) + QStringLiteral("…");
    return QStringLiteral("La base de datos rechazó la operación (%1). El detalle quedó en %2.").arg(first, log);
}

QString errorLogPath(const QString& databaseName)
{
    static const QString kName = QStringLiteral("valmora-errores.log");
    // A local database keeps its log in the database file's own folder; remote names and
    // unwritable folders use the fallback folder.
    if (Database::isLocal(databaseName)) {
        const QString folder = QFileInfo(databaseName).absolutePath();
        if (folderWritable(folder))
            return QDir(folder).filePath(kName);
    }
    return QDir(fallbackLogFolder()).filePath(kName);
}

void appendErrorLog(const QString& databaseName, const QString& message, const QString& detail)
{
    const QString path = errorLogPath(databaseName);
    // Creates the log's folder first, so the size check and the open work even where the folder
    // does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Past 2 MiB the log is renamed to .1, replacing any older .1, so at most two files are kept
    // and the new entry starts a fresh log.
    if (QFileInfo(path).size() > kLogLimit) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return; // the log is a help for support; a failure to write it never stops the operation
    // Each entry holds an ISO local timestamp, the message, the database name and then the detail,
    // whose continuation lines are indented under it.
    QString entry = QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral("  ") + message
        + QStringLiteral("\n  base de datos: ") + databaseName;
    if (!detail.isEmpty()) {
        QString indented = detail;
        indented.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
        entry += QStringLiteral("\n  detalle: ") + indented;
    }
    file.write((entry + QLatin1Char('\n')).toUtf8());
}

// Logs as it builds, so each call writes one log entry even if the caller never throws the result.
DbError engineError(const QString& databaseName, const QString& engineText, const QString& sql, int sqlCode)
{
    const DbErrorKind kind = classifyEngineText(engineText);
    const QString message = operatorMessage(kind, databaseName, engineText);
    QString detail = engineText.trimmed();
    // The statement goes only into the detail, never into the operator's message.
    if (!sql.isEmpty())
        detail += QStringLiteral("\nsentencia: ") + sql;
    appendErrorLog(databaseName, message, detail);
    return DbError(message, detail, kind, sqlCode);
}
