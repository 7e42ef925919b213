#pragma once

#include "base/DatabaseSettings.h"

#include <QString>

class QIODevice;

// Firebird's own backup, restore and validation through its services manager. A local file is served by the
// engine inside this process, so the file may stay open on this program's connection while it is read; a database
// on a server ("host:path", "host/port:path") is served by that server. Every failure throws DbError with the
// operator's Spanish text (the engine's own text goes to the support log).
namespace FirebirdServices {

// Where the services manager of a database name lives and the name that manager knows the file by:
// "/x/VA.fdb" → ("service_mgr", "/x/VA.fdb"); "caja/3051:/x/VA.fdb" → ("caja/3051:service_mgr", "/x/VA.fdb").
struct Target
{
    QString service;
    QString database;
};
Target targetOf(const QString& databaseName);

// Writes a backup (gbak's format) of the database to out while the shop goes on working: a consistent snapshot.
void backup(const DatabaseSettings& settings, QIODevice& out);

// Builds the database file settings.path from a backup read from in; the file must not exist. A backup cut short
// or damaged fails, and whatever was built is left for the caller to remove.
void restore(const DatabaseSettings& settings, QIODevice& in);

// Reads every page and record of the database (gfix -v -full); throws when the engine finds any error.
void validate(const DatabaseSettings& settings);

} // namespace FirebirdServices
