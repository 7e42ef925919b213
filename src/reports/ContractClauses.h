#pragma once

#include <QMap>
#include <QString>

class Settings;

// The legal wording of the contracts, clause number → text with {MARKERS} for the contract's data.
// Clause 2 (the goods) is drawn by each layout and has no wording here.
using ContractClauses = QMap<int, QString>;

// Reads the clause file format: "[n]" on a line of its own starts clause n; the lines after it are its
// text, joined with a space (a blank line starts a new paragraph); lines starting with "#" are notes.
ContractClauses parseContractClauses(const QString& text);

// The wording that ships with the program.
ContractClauses builtInContractClauses();

// The file named by "contracts/clausesFile" when it is set and readable, else the built-in wording; a
// clause the file leaves out keeps the built-in text.
ContractClauses contractClauses(const Settings& settings);
