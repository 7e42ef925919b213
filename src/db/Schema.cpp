/*
 * Loads schema.sql from the core library's resources, splits it into statements and derives a
 * SHA-256 digest from them. Both results are cached in function statics, and fingerprint() reads
 * statements(), so the script is loaded at most once per run.
 */
#include "db/Schema.h"

#include "db/DbError.h"

#include <QCryptographicHash>
#include <QFile>

// The schema lives in the core library's resources; a static library must register them itself.
static void initSchemaResources() { Q_INIT_RESOURCE(core); }

namespace Schema {

QStringList split(const QString& script)
{
    QStringList result;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Whole-line comments and blank lines are dropped. A comment written after code on the
        // same line stays part of the statement.
        if (trimmed.startsWith(QStringLiteral("--")) || trimmed.isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        // Only a semicolon that ends a line closes a statement, and that semicolon is chopped: the
        // lines "CREATE TABLE A (", "X INT" and ");" give one statement ending in ")".
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            result << current;
            current.clear();
        }
    }
    // Text after the last closing semicolon is kept as a final statement.
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

QStringList statements()
{
    static const QStringList cached = []() {
        initSchemaResources();
        QFile file(QStringLiteral(":/db/schema.sql"));
        // If loading throws, the static is left uninitialised, so the next call tries to load
        // again.
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("No se encontró el esquema de la base de datos."));
        return split(QString::fromUtf8(file.readAll()));
    }();
    return cached;
}

QString fingerprint()
{
    static const QString cached = []() {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& statement : statements()) {
            // Spacing and line breaks do not change what a statement builds.
            hash.addData(statement.simplified().toUtf8());
            // The separator keeps the statements "AB" and "A","B" from hashing alike.
            hash.addData(QByteArrayView(";"));
        }
        return QString::fromLatin1(hash.result().toHex());
    }();
    return cached;
}

} // namespace Schema
