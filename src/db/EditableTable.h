#pragma once

#include "base/RowSet.h"
#include "db/NextId.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class Database;
class Interaction;

// A grid that writes straight to one table: its columns (the key, an identity column the database fills,
// the cells the operator may type into, the ones shown only), the role its writes need, and hooks through
// which a page writes its own rows in the same transaction (ledger rows that follow an amount, say).
//
// Every insert, cell edit and delete checks the role first, checks what was typed against the column as the
// file declares it, and runs with its hooks in one transaction: a refusal or a failure leaves nothing
// written. The row is read again inside the transaction, so a row another terminal removed meanwhile is
// refused rather than recreated. Statements are built from the definition only, never from input.
class EditableTable
{
public:
    enum class Role {
        Key, // the row's number: given on insert (the next identifier), never edited
        Identity, // filled by the database: never written
        Editable, // typed by the operator
        Fixed, // written on insert by the page (or a hook), shown but not typed into
    };
    enum class Kind { Text, Amount, Integer, Decimal, Date };

    struct Column
    {
        QString name;
        Role role = Role::Editable;
        Kind kind = Kind::Text;
        QString label = {}; // as the operator reads it in messages; the column's name when empty
        qint32 minimum = 0; // amounts and whole numbers
    };

    // A row as the table holds it: column names in capitals.
    using Row = QVariantMap;

    struct Definition
    {
        QString table;
        QList<Column> columns;
        // Where the key's next number comes from; none for a table whose key is an identity column.
        std::optional<KeyColumn> nextKey = std::nullopt;
        // Throws (AccessDenied) when the signed-in role may not write this table. Runs before anything else.
        std::function<void()> authorize = {};
        QString dateFormat = QStringLiteral("dd/MM/yyyy"); // how date cells are typed
        // Called inside the write's transaction: after the row is inserted, after a cell is written (the row
        // before and after), before the row is deleted. What they write commits or rolls back with the row.
        std::function<void(const Row& row)> inserted = {};
        std::function<void(const Row& before, const Row& after)> updated = {};
        std::function<void(const Row& row)> deleting = {};
    };

    EditableTable(Database& db, Definition definition);

    const Definition& definition() const { return m_def; }
    QString keyColumn() const;
    bool isEditable(const QString& column) const;

    // Every row, ordered by the given columns of the definition (the key when none).
    RowSet rows(const QStringList& orderBy = {}) const;
    // One row read now; nothing when it is gone.
    std::optional<Row> row(int key) const;

    // A new row from the typed cells (editable columns; one not given stays NULL) and the page's own values
    // (fixed columns, or an editable one the page fills itself, taken as they are). Returns the new row's key, or
    // nothing after a refusal the operator has read.
    std::optional<int> insert(Interaction& ui, const QHash<QString, QString>& typed, const QVariantMap& fixed = {},
        const QString& focus = {});
    // One typed cell of one row. Returns the value as stored, or nothing after a refusal.
    std::optional<QVariant> update(
        Interaction& ui, int key, const QString& column, const QString& text, const QString& focus = {});
    // Deletes one row (after the `deleting` hook). False, with a message, when the row is already gone.
    bool remove(Interaction& ui, int key);

    static inline const QString kGone = QStringLiteral(
        "El registro ya no existe: otro usuario lo eliminó. Actualice la lista y vuelva a intentarlo.");

private:
    const Column* column(const QString& name) const;
    QString selectList() const;
    std::optional<Row> readRow(int key) const;
    // The typed text as the column stores it; nothing after a refusal.
    std::optional<QVariant> parse(Interaction& ui, const Column& column, const QString& text, const QString& focus);
    void authorize() const;

    Database& m_db;
    Definition m_def;
};
