/*
 * Shows one named list of a Page as a Qt table, with a row-number column, chosen columns and money
 * columns drawn right-aligned through formatMoneyList. The constructor takes the page's rows at
 * once and listens for listChanged; takeRows then either patches rows in place or resets the
 * model, so views keep their place when the list only grows. Edits, more-rows checks and batch
 * loads go through the callbacks editable, write, hasMore and loadMore, and any left unset turns
 * that feature off.
 */
#include "inventory/InventoryTableModel.h"

#include "base/Money.h"
#include "base/Page.h"
#include "db/Query.h"

#include <QDate>

InventoryTableModel::InventoryTableModel(Page& page, QString list, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_page(page)
    , m_list(std::move(list))
    , m_columns(std::move(columns))
    , m_rows(page.list(m_list))
{
    // Every list of the page signals here, so the name is compared before the rows are taken
    // again.
    connect(&m_page, &Page::listChanged, this, [this](const QString& name) {
        if (name == m_list)
            takeRows();
    });
}

int InventoryTableModel::columnOf(const QString& name) const
{
    // Linear search that returns the first column with that list name, or -1 when none has it.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name == name)
            return i;
    return -1;
}

void InventoryTableModel::takeRows()
{
    RowSet fresh = m_page.list(m_list);
    const int key = fresh.columnIndex(QStringLiteral("ID"));
    // In-place update needs an ID column, the same column set and at least as many rows as before.
    // Example: 50 shown and 80 fresh rows whose first 50 IDs match are patched; 40 fresh rows
    // force a reset.
    bool samePlaces = key >= 0 && fresh.columns == m_rows.columns && fresh.size() >= m_rows.size();
    for (int row = 0; samePlaces && row < m_rows.size(); ++row)
        samePlaces = m_rows.rows.at(row).at(key) == fresh.rows.at(row).at(key);
    if (!samePlaces) {
        beginResetModel();
        m_rows = std::move(fresh);
        endResetModel();
        return;
    }
    // Both counts are read before fresh is moved into m_rows, since after the move only the new
    // count remains.
    const int shown = m_rows.size();
    const int total = fresh.size();
    if (total > shown) {
        beginInsertRows({}, shown, total - 1);
        m_rows = std::move(fresh);
        endInsertRows();
    } else {
        m_rows = std::move(fresh);
    }
    // The rows already shown may hold new values, so all of them are marked changed even when
    // nothing was appended.
    if (shown > 0)
        Q_EMIT dataChanged(index(0, 0), index(shown - 1, columnCount() - 1));
}

// A flat table: no index has children.
int InventoryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int InventoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant InventoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns.at(index.column());
    // A column with an empty name is the row number, shown 1-based and with no other role.
    if (column.name.isEmpty())
        return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
    const QVariant value = m_rows.value(index.row(), column.name);
    switch (role) {
    case Qt::DisplayRole:
        if (value.isNull())
            return QString();
        if (column.money)
            return formatMoneyList(value.toLongLong());
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return toText(value);
    case Qt::EditRole:
        // Editing starts from the plain text, not the money or date form, and setData compares
        // against the same toText form.
        return toText(value);
    case Qt::TextAlignmentRole:
        if (column.money)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant InventoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections past the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString& caption = m_columns.at(section).caption;
    if (role == Qt::ToolTipRole)
        return caption;
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Two lines after the first slash ("Valor/" over "Venta"), so that the grid's narrow columns keep their captions.
    QString shown = caption;
    // A slash at the very start or end is left alone. "Valor/ Venta" drops the blank and becomes
    // "Valor/" over "Venta"; "Valor/Venta" gets the line break inserted after the slash.
    const qsizetype slash = shown.indexOf(QLatin1Char('/'));
    if (slash > 0 && slash + 1 < shown.size()) {
        const bool blank = shown.at(slash + 1) == QLatin1Char(' ');
        shown.replace(slash + 1, blank ? 1 : 0, QStringLiteral("\n"));
    }
    return shown;
}

Qt::ItemFlags InventoryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size()) {
        const QString& name = m_columns.at(index.column()).name;
        // With no editable callback set, no cell is editable.
        if (!name.isEmpty() && editable && editable(name))
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool InventoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags() makes the same editable rule apply here as in the view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !write)
        return false;
    const QString& name = m_columns.at(index.column()).name;
    const QString text = value.toString();
    // Unchanged text writes nothing. On true the model's rows are still the old ones until the
    // page's list changes.
    if (text == toText(m_rows.value(index.row(), name)))
        return false;
    write(index.row(), name, text);
    return true;
}

bool InventoryTableModel::canFetchMore(const QModelIndex& parent) const
{
    // With no hasMore callback the view never asks for more rows.
    return !parent.isValid() && hasMore && hasMore();
}

void InventoryTableModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && loadMore)
        loadMore();
}
