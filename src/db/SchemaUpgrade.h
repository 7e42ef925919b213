#pragma once

#include <QString>
#include <QStringList>

class Database;

// Checks an opened file against what this program needs and brings it up to date.
//
// A file with this schema's version row opens as it is. A file without one is a shop's existing database
// (or one built by an older program): when it holds every table and column of the data model it is
// copied next to itself and then given, in one transaction, whatever schema.sql declares and it lacks —
// tables of the program's own, columns, indexes, sequences, database-generated keys, defaults — and every
// column narrower than schema.sql's is widened; the version row follows. A file missing a table or column
// of the data model is refused, never used half-built.
namespace SchemaUpgrade {

struct Outcome
{
    bool upgraded = false;
    QString backupPath; // the copy made before the upgrade (empty for a server database)
    QStringList statements; // what the upgrade ran
};

// Throws DbError (DbErrorKind::Schema for a file that cannot be used) with the operator's message.
Outcome prepare(Database& db);

// The tables and columns of the data model that an opened file lacks ("TABLE" or "TABLE.COLUMN"); empty when it
// holds them all.
QStringList missingFromDataModel(Database& db);

} // namespace SchemaUpgrade
