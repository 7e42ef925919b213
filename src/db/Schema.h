#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The schema this program builds (schema.sql, in the core library's resources) and the row that says
// which schema a file holds.
namespace Schema {

// The schema's version. It is raised only for a change that needs a step of its own (a change of meaning);
// added tables, columns, indexes and wider columns are found and made by comparing with schema.sql.
inline constexpr int kVersion = 3;
inline constexpr const char* kVersionTable = "VERSIONESQUEMA";

// schema.sql split into statements.
QStringList statements();
// Splits a script at semicolons that end a line; comment lines are dropped.
QStringList split(const QString& script);
// A digest of the statements: a file whose version row carries another one lacks something schema.sql
// now declares (an index, a table of the program's own), and is compared and completed at opening.
QString fingerprint();

} // namespace Schema
