/*
 * Turns a Definition of one table into the SQL that lists, reads, inserts, updates and deletes its
 * rows, built only from the column names the constructor capitalizes. Each write first calls
 * authorize(), then parses the typed text for each column's kind through FieldCheck, which reports
 * refusals through Interaction. Only after that does it open a Transaction, or runWithNumbers for
 * a key the program numbers. Inside it, the write re-reads the row with readRow, writes, and calls
 * the page's hook before committing. A row found missing inside the transaction is reported with
 * kGone once the transaction's scope has closed.
 */
#include "db/EditableTable.h"

#include "base/DateText.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QStringList>
#include <stdexcept>

namespace {

// Gives a typed NULL for a column's kind, so a cell left empty is still bound with a type. Amount
// and Integer both fall through to an int NULL.
QVariant nullOf(EditableTable::Kind kind)
{
    switch (kind) {
    case EditableTable::Kind::Text:
        return QVariant(QMetaType::fromType<QString>());
    case EditableTable::Kind::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case EditableTable::Kind::Decimal:
        return QVariant(QMetaType::fromType<double>());
    case EditableTable::Kind::Amount:
    case EditableTable::Kind::Integer:
        break;
    }
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

// Capitalizes every column name so that column() lookups, which also capitalize, match; the keys
// of each Row match them too. A missing label takes the capitalized name.
EditableTable::EditableTable(Database& db, Definition definition)
    : m_db(db)
    , m_def(std::move(definition))
{
    int keys = 0;
    for (Column& column : m_def.columns) {
        column.name = column.name.toUpper();
        if (column.label.isEmpty())
            column.label = column.name;
        if (column.role == Role::Key || column.role == Role::Identity)
            ++keys;
    }
    // Exactly one column may be Key or Identity: zero or two throws, because keyColumn() returns
    // the first such column and every WHERE clause uses it.
    if (keys != 1)
        throw std::invalid_argument("una tabla editable lleva exactamente una columna clave");
    const Column* key = column(keyColumn());
    // A Key column is numbered by the program through takeId, so it needs nextKey; an Identity key
    // is filled by the database and needs none.
    if (key->role == Role::Key && !m_def.nextKey)
        throw std::invalid_argument("una clave que da el programa necesita su consecutivo");
}

QString EditableTable::keyColumn() const
{
    for (const Column& column : m_def.columns)
        if (column.role == Role::Key || column.role == Role::Identity)
            return column.name;
    return {};
}

// The lookup tolerates surrounding spaces and any case: " price " finds PRICE. Returns null when
// no column matches.
const EditableTable::Column* EditableTable::column(const QString& name) const
{
    const QString upper = name.trimmed().toUpper();
    for (const Column& column : m_def.columns)
        if (column.name == upper)
            return &column;
    return nullptr;
}

bool EditableTable::isEditable(const QString& name) const
{
    const Column* found = column(name);
    return found && found->role == Role::Editable;
}

// Lists the columns in definition order; readRow relies on that order to pair query.value(i) with
// m_def.columns[i].
QString EditableTable::selectList() const
{
    QStringList names;
    for (const Column& column : m_def.columns)
        names << column.name;
    return names.join(QStringLiteral(", "));
}

RowSet EditableTable::rows(const QStringList& orderBy) const
{
    // Each orderBy name is mapped to the definition's own capitalized name, and an unknown name
    // throws, so no caller text reaches the ORDER BY clause.
    QStringList order;
    for (const QString& name : orderBy) {
        const Column* found = column(name);
        if (!found)
            throw std::invalid_argument("columna de orden desconocida");
        order << found->name;
    }
    // With no order given, rows come sorted by the key.
    if (order.isEmpty())
        order << keyColumn();
    Query query(m_db,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(selectList(), m_def.table, order.join(QStringLiteral(", "))));
    query.exec();
    return readRowSet(query);
}

std::optional<EditableTable::Row> EditableTable::readRow(int key) const
{
    Query query(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key").arg(selectList(), m_def.table, keyColumn()));
    query.bind(QStringLiteral("key"), key).exec();
    // A key with no row, whether deleted or never there, gives nothing rather than an error.
    if (!query.next())
        return std::nullopt;
    Row row;
    for (int i = 0; i < m_def.columns.size(); ++i)
        row.insert(m_def.columns.at(i).name, query.value(i));
    return row;
}

std::optional<EditableTable::Row> EditableTable::row(int key) const { return readRow(key); }

void EditableTable::authorize() const
{
    // A definition without an authorize hook allows every write.
    if (m_def.authorize)
        m_def.authorize();
}

std::optional<QVariant> EditableTable::parse(
    Interaction& ui, const Column& column, const QString& text, const QString& focus)
{
    // FieldCheck checks each kind, reports a refusal to the operator and moves the focus; that
    // refusal comes back from here as nullopt.
    FieldCheck check(m_db, ui);
    // The field to focus after a refusal is the caller's focus key, or else the column's label.
    const QString focusKey = focus.isEmpty() ? column.label : focus;
    switch (column.kind) {
    case Kind::Text:
        // Text is checked against the column as the file declares it, found by table and column
        // name; it is then stored exactly as typed, without trimming.
        if (!check.text(m_def.table, column.name, text, column.label, focusKey))
            return std::nullopt;
        return QVariant(text);
    case Kind::Amount:
        // The column's minimum is passed on for amounts and whole numbers alike.
        if (const std::optional<qint32> value = check.amount(text, column.label, focusKey, column.minimum))
            return QVariant(*value);
        return std::nullopt;
    case Kind::Integer:
        if (const std::optional<qint32> value = check.integer(text, column.label, focusKey, column.minimum))
            return QVariant(*value);
        return std::nullopt;
    case Kind::Decimal:
        return check.decimal(m_def.table, column.name, text, column.label, focusKey);
    case Kind::Date: {
        // As the settings write dates, or as a grid hands a stored date back for editing (ISO).
        QDate date = QDate::fromString(text.trimmed(), m_def.dateFormat);
        // Falls back to ISO only when the configured format fails, so a date typed in either form
        // is accepted.
        if (!date.isValid())
            date = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!date.isValid()) {
            // The message shows the expected format in lower case, so dd/MM/yyyy appears as
            // dd/mm/yyyy.
            ui.message(QStringLiteral("La fecha \"%1\" no es válida. Escríbala como %2 y vuelva a intentarlo.")
                           .arg(text, m_def.dateFormat.toLower()));
            ui.focus(focusKey);
            return std::nullopt;
        }
        return QVariant(date);
    }
    }
    return std::nullopt;
}

std::optional<int> EditableTable::insert(
    Interaction& ui, const QHash<QString, QString>& typed, const QVariantMap& fixed, const QString& focus)
{
    authorize();
    // If any typed key names a column that is not Editable (Key, Identity, Fixed or unknown), the
    // whole insert is refused before anything is parsed.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        if (!isEditable(it.key())) {
            ui.message(QStringLiteral("La columna %1 no se puede editar.").arg(it.key()));
            return std::nullopt;
        }
    }
    // Every cell is read and checked before anything is written.
    QStringList names;
    QVariantList values;
    for (const Column& column : m_def.columns) {
        // A page value for an Editable column wins over any typed text and is taken as it is,
        // without parsing.
        if (column.role == Role::Editable && fixed.contains(column.name)) {
            names << column.name;
            values << fixed.value(column.name);
        } else if (column.role == Role::Editable) {
            // An Editable column that was not typed stays a typed NULL; typed keys are matched to
            // it after trimming and capitalizing.
            QVariant value = nullOf(column.kind);
            for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
                if (it.key().trimmed().toUpper() != column.name)
                    continue;
                const std::optional<QVariant> parsed = parse(ui, column, it.value(), focus);
                // A refusal returns before any transaction is opened, so nothing is written.
                if (!parsed)
                    return std::nullopt;
                value = *parsed;
            }
            names << column.name;
            values << value;
        } else if (column.role == Role::Fixed) {
            names << column.name;
            values << fixed.value(column.name, nullOf(column.kind));
        }
    }
    const Column* key = column(keyColumn());
    int newKey = 0;
    // The statement is built and run inside the transaction's scope, so a Key column's number
    // comes from takeId in the same run as the INSERT that uses it.
    auto writes = [&] {
        QStringList columns = names;
        QStringList params;
        // Parameters are numbered in the order of names, so values.at(i) binds to :v<i>: two
        // editable columns and one fixed one give :v0, :v1 and :v2.
        for (int i = 0; i < names.size(); ++i)
            params << QStringLiteral(":v%1").arg(i);
        if (key->role == Role::Key) {
            newKey = takeId(m_db, *m_def.nextKey);
            columns << key->name;
            params << QStringLiteral(":key");
        }
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_def.table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        // An Identity key is read back with RETURNING, since only the database knows it.
        if (key->role == Role::Identity)
            sql += QStringLiteral(" RETURNING ") + key->name;
        Query insert(m_db, sql);
        for (int i = 0; i < values.size(); ++i)
            insert.bind(QStringLiteral("v%1").arg(i), values.at(i));
        if (key->role == Role::Key)
            insert.bind(QStringLiteral("key"), newKey);
        insert.exec();
        if (key->role == Role::Identity) {
            if (!insert.next())
                throw std::runtime_error("la base de datos no devolvió el número del registro nuevo");
            newKey = insert.value(0).toInt();
        }
        // The inserted hook sees the row as re-read from the table, so values the database filled
        // are included; if the row cannot be read, this throws before the commit.
        if (m_def.inserted) {
            const std::optional<Row> written = readRow(newKey);
            if (!written)
                throw std::runtime_error("el registro nuevo no se pudo leer");
            m_def.inserted(*written);
        }
    };
    // Key tables hand the writes to runWithNumbers as a callable; identity tables use a plain
    // Transaction, committed after the writes.
    if (key->role == Role::Key) {
        runWithNumbers(m_db, writes);
    } else {
        Transaction tx(m_db);
        writes();
        tx.commit();
    }
    return newKey;
}

std::optional<QVariant> EditableTable::update(
    Interaction& ui, int key, const QString& name, const QString& text, const QString& focus)
{
    authorize();
    const Column* target = column(name);
    // Only Editable columns may be updated; unknown names and Key, Identity or Fixed columns all
    // get the same message.
    if (!target || target->role != Role::Editable) {
        ui.message(QStringLiteral("La columna %1 no se puede editar.").arg(name));
        return std::nullopt;
    }
    // Parsing happens before the transaction, so a refusal opens nothing.
    const std::optional<QVariant> value = parse(ui, *target, text, focus);
    if (!value)
        return std::nullopt;

    // The operator hears of a row gone only once the transaction is over.
    bool gone = false;
    {
        Transaction tx(m_db);
        // Reading the row inside the transaction separates a row another terminal deleted from one
        // that exists, so the UPDATE never runs on a missing key.
        const std::optional<Row> before = readRow(key);
        gone = !before;
        if (before) {
            Query(m_db,
                QStringLiteral("UPDATE %1 SET %2 = :value WHERE %3 = :key").arg(m_def.table, target->name, keyColumn()))
                .bind(QStringLiteral("value"), *value)
                .bind(QStringLiteral("key"), key)
                .exec();
            if (m_def.updated) {
                const std::optional<Row> after = readRow(key);
                // The hook gets an empty Row as "after" if the re-read finds nothing.
                m_def.updated(*before, after.value_or(Row {}));
            }
            // Commits only when the row existed; when it is gone, tx leaves its scope without a
            // commit.
            tx.commit();
        }
    }
    if (gone) {
        ui.message(kGone);
        return std::nullopt;
    }
    // Returns the parsed value, for example a QDate for a date cell, not the text as typed.
    return value;
}

bool EditableTable::remove(Interaction& ui, int key)
{
    authorize();
    bool gone = false;
    {
        Transaction tx(m_db);
        const std::optional<Row> existing = readRow(key);
        gone = !existing;
        if (existing) {
            // The deleting hook runs before the DELETE, inside the same transaction, while the row
            // still exists.
            if (m_def.deleting)
                m_def.deleting(*existing);
            Query(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(m_def.table, keyColumn()))
                .bind(QStringLiteral("key"), key)
                .exec();
            tx.commit();
        }
    }
    if (gone) {
        ui.message(kGone);
        return false;
    }
    return true;
}
