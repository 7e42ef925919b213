#pragma once

#include "db/DbError.h"

#include <QString>

// The engine's errors that an operator can meet, told in Spanish with what to do; the engine's own text
// and the statement go to a support log next to the database (never a password: statements carry only
// placeholders, and connection settings are not written).

DbErrorKind classifyEngineText(const QString& engineText);
QString operatorMessage(DbErrorKind kind, const QString& databaseName, const QString& engineText);

// <folder of a local database>/valmora-errores.log, or the program's data folder for a server database
// (or when the database's folder cannot be written).
QString errorLogPath(const QString& databaseName);
void appendErrorLog(const QString& databaseName, const QString& message, const QString& detail);

// Classifies, logs and wraps one engine failure.
DbError engineError(const QString& databaseName, const QString& engineText, const QString& sql = {}, int sqlCode = 0);
