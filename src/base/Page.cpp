/*
 * Keeps a page's fields, pictures, lists (each with one selected row) and operations in hashes
 * keyed by name. Each setter emits its change signal only when something actually changes. Names
 * exist only once the protected declare and addOperation calls have added them. Unknown names make
 * field, the setters other than setEnabled, selectRow and run throw ScriptError, while picture and
 * list return empty values. run executes an enabled operation's body and turns anything it throws
 * into an error shown through Interaction.
 */
#include "base/Page.h"

#include "base/Errors.h"
#include "base/Interaction.h"

#include <stdexcept>

Page::Page(QString window, QString caption, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
    , m_caption(std::move(caption))
{
}

QString Page::field(const QString& label) const
{
    const auto it = m_fields.constFind(label);
    if (it == m_fields.constEnd())
        throw ScriptError(QStringLiteral("campo desconocido: %1").arg(label));
    return *it;
}

void Page::setField(const QString& label, const QString& value)
{
    auto it = m_fields.find(label);
    if (it == m_fields.end())
        throw ScriptError(QStringLiteral("campo desconocido: %1").arg(label));
    // An unchanged value emits no fieldChanged, so listeners hear only real edits.
    if (*it == value)
        return;
    *it = value;
    Q_EMIT fieldChanged(label, value);
}

QByteArray Page::picture(const QString& name) const { return m_pictures.value(name); }

void Page::setPicture(const QString& name, const QByteArray& bytes)
{
    if (!m_pictures.contains(name))
        throw ScriptError(QStringLiteral("imagen desconocida: %1").arg(name));
    m_pictures[name] = bytes;
    Q_EMIT pictureChanged(name);
}

RowSet Page::list(const QString& name) const { return m_lists.value(name); }

void Page::setList(const QString& name, RowSet rows)
{
    if (!m_lists.contains(name))
        throw ScriptError(QStringLiteral("lista desconocida: %1").arg(name));
    const int count = rows.size();
    m_lists[name] = std::move(rows);
    // A selection past the new end moves to row 0, or to -1 when the list is empty, and no
    // selectionChanged is emitted for it. A selection still inside the new size is kept as is. For
    // example, with row 5 selected, 3 new rows give 0 and 0 new rows give -1.
    if (m_selection.value(name, -1) >= count)
        m_selection[name] = count > 0 ? 0 : -1;
    Q_EMIT listChanged(name);
}

int Page::selectedRow(const QString& name) const { return m_selection.value(name, -1); }

void Page::selectRow(const QString& name, int row)
{
    if (!m_lists.contains(name))
        throw ScriptError(QStringLiteral("lista desconocida: %1").arg(name));
    // Row -1 clears the selection; any other row must lie inside the current list.
    if (row < -1 || row >= m_lists.value(name).size())
        throw ScriptError(QStringLiteral("fila %1 fuera de la lista %2").arg(row).arg(name));
    if (m_selection.value(name, -1) == row)
        return;
    m_selection[name] = row;
    Q_EMIT selectionChanged(name, row);
}

bool Page::isEnabled(const QString& operation) const
{
    const auto it = m_operations.constFind(operation);
    return it != m_operations.constEnd() && it->enabled;
}

void Page::setEnabled(const QString& operation, bool enabled)
{
    auto it = m_operations.find(operation);
    if (it == m_operations.end() || it->enabled == enabled)
        return;
    it->enabled = enabled;
    Q_EMIT enabledChanged(operation, enabled);
}

bool Page::run(const QString& operation, Interaction& ui)
{
    const auto it = m_operations.constFind(operation);
    if (it == m_operations.constEnd())
        throw ScriptError(QStringLiteral("operación desconocida: %1").arg(operation));
    // The operation is copied before it runs, so its body runs from this copy even if it re-adds
    // or replaces operations on the page.
    const Operation op = *it;
    if (!op.enabled)
        throw ScriptError(QStringLiteral("operación deshabilitada: %1").arg(operation));
    try {
        op.body(ui);
        return true;
    } catch (const std::exception& e) {
        // Whatever an operation throws ends the operation, never the program.
        ui.error(op.errorPrefix + QString::fromStdString(e.what()));
    } catch (...) {
        // Something thrown that does not derive from std::exception still ends only the operation,
        // with a fixed text after the prefix.
        ui.error(op.errorPrefix + QStringLiteral("Error inesperado: la operación se detuvo sin terminar."));
    }
    return false;
}

void Page::declareField(const QString& label, const QString& initial)
{
    // Redeclaring a label resets its value but keeps the label's first place in fieldLabels.
    if (!m_fields.contains(label))
        m_fieldOrder << label;
    m_fields.insert(label, initial);
}

void Page::declarePicture(const QString& name) { m_pictures.insert(name, {}); }

void Page::declareList(const QString& name)
{
    // Redeclaring a list empties it and clears its selection.
    m_lists.insert(name, {});
    m_selection.insert(name, -1);
}

void Page::addOperation(const QString& name, std::function<void(Interaction&)> body, const QString& errorPrefix)
{
    if (!m_operations.contains(name))
        m_operationOrder << name;
    // Re-adding an operation replaces its body and prefix, enables it again and keeps its place in
    // operations().
    m_operations.insert(name, Operation { std::move(body), errorPrefix, true });
}
