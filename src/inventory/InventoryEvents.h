#pragma once

#include <QObject>

// The purchases and sales pages show the same inventory: what one writes, the other's list must show. Both
// pages work for the same client panel, so the panel carries the one link between them (found or made by the
// first page that asks), and each operation window has its own.
class InventoryEvents : public QObject
{
    Q_OBJECT
public:
    static InventoryEvents& of(QObject& panel)
    {
        if (auto* existing = panel.findChild<InventoryEvents*>(QString(), Qt::FindDirectChildrenOnly))
            return *existing;
        return *new InventoryEvents(&panel);
    }

Q_SIGNALS:
    // `source` wrote COMDIRECTA; every other page re-runs its list.
    void changed(QObject* source);

private:
    explicit InventoryEvents(QObject* parent)
        : QObject(parent)
    {
    }
};
