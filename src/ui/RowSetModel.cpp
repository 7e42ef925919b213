/*
 * Presents a loaded RowSet as a flat, read-only table. Each Column picks a RowSet column by name,
 * gives it a caption and marks it as money or not. display turns each value into text.
 */
#include "ui/RowSetModel.h"

#include "base/Money.h"
#include "db/Query.h"

#include <QDate>

RowSetModel::RowSetModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

void RowSetModel::setRows(RowSet rows)
{
    // Resetting the model makes attached views drop their selection and read every row again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A valid parent gets 0 rows, because the table is flat and has no child items.
int RowSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int RowSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString RowSetModel::display(const QVariant& value, bool money)
{
    // A null value shows as empty text, even in a money column.
    if (value.isNull())
        return {};
    if (money)
        return formatMoneyList(value.toLongLong());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return toText(value);
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns.at(index.column());
    if (role == Qt::DisplayRole)
        return display(m_rows.value(index.row(), column.name), column.money);
    if (role == Qt::TextAlignmentRole && column.money)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).caption;
}
