#pragma once

#include <QDate>
#include <QString>
#include <optional>

class Database;

// What a printing operation tells its report: the columns it sets; the others keep their values.
struct AuxValues
{
    std::optional<int> reg;
    std::optional<QString> cedula;
    std::optional<QDate> fecha;
    std::optional<QDate> fechai;
    std::optional<int> mes;
    std::optional<int> ano;
    std::optional<int> idplan;
};

// Edits the one AUX row in place (creating it when the table is empty). The last writer wins, so a
// report must be opened right after its writer.
void writeAux(Database& db, const AuxValues& values);
