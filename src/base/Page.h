#pragma once

#include "base/RowSet.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Interaction;

// The model of one page of a window: its fields by the label or hint the operator sees ("Group/Label"
// where a label repeats), its pictures, its lists with their selected rows, and its operations by
// button caption. A window binds widgets to it; the command-line tool and the tests drive it directly.
class Page : public QObject
{
    Q_OBJECT
public:
    Page(QString window, QString caption, QObject* parent = nullptr);

    QString window() const { return m_window; }
    QString caption() const { return m_caption; }

    QString field(const QString& label) const;
    void setField(const QString& label, const QString& value);
    bool hasField(const QString& label) const { return m_fields.contains(label); }
    QStringList fieldLabels() const { return m_fieldOrder; }

    QByteArray picture(const QString& name) const;
    void setPicture(const QString& name, const QByteArray& bytes);
    bool hasPicture(const QString& name) const { return m_pictures.contains(name); }

    RowSet list(const QString& name) const;
    void setList(const QString& name, RowSet rows);
    bool hasList(const QString& name) const { return m_lists.contains(name); }
    int selectedRow(const QString& name) const;
    void selectRow(const QString& name, int row);

    QStringList operations() const { return m_operationOrder; }
    bool hasOperation(const QString& name) const { return m_operations.contains(name); }
    bool isEnabled(const QString& operation) const;
    void setEnabled(const QString& operation, bool enabled);

    // Runs one operation. Expected refusals are messages the operation shows itself; anything the
    // operation throws is shown as an error (after its fixed prefix, if it has one) and gives false.
    // Throws ScriptError, before running anything, for an operation the page lacks or has disabled.
    bool run(const QString& operation, Interaction& ui);

Q_SIGNALS:
    void fieldChanged(const QString& label, const QString& value);
    void pictureChanged(const QString& name);
    void listChanged(const QString& name);
    void selectionChanged(const QString& name, int row);
    void enabledChanged(const QString& operation, bool enabled);

protected:
    void declareField(const QString& label, const QString& initial = {});
    void declarePicture(const QString& name);
    void declareList(const QString& name);
    void addOperation(const QString& name, std::function<void(Interaction&)> body, const QString& errorPrefix = {});

private:
    struct Operation
    {
        std::function<void(Interaction&)> body;
        QString errorPrefix;
        bool enabled = true;
    };

    QString m_window;
    QString m_caption;
    QHash<QString, QString> m_fields;
    QStringList m_fieldOrder;
    QHash<QString, QByteArray> m_pictures;
    QHash<QString, RowSet> m_lists;
    QHash<QString, int> m_selection;
    QHash<QString, Operation> m_operations;
    QStringList m_operationOrder;
};
