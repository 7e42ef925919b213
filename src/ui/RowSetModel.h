/*
 * Describes a table model whose columns are a fixed list of Column entries. The list's order is
 * the view's column order, and each entry's name is looked up in every row of the RowSet that
 * setRows installs.
 */
#pragma once

#include "base/RowSet.h"

#include <QAbstractTableModel>
#include <QList>

// A read-only grid over a loaded RowSet: chosen columns, captions, and money drawn as "$#,##0.00".
class RowSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString name; // the RowSet column
        QString caption;
        // When true, the value is formatted as money and aligned to the right.
        bool money = false;
    };

    explicit RowSetModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(RowSet rows);
    const RowSet& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString display(const QVariant& value, bool money);

private:
    QList<Column> m_columns;
    RowSet m_rows;
};
