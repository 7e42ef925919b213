#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;
class Page;

// The photo of one inventory article, for the picture beside a grid; nothing for -1, for an article without
// one, or when it can't be read (it is shown on a selection change, where no failure could be reported).
QByteArray articlePhoto(Database& db, int id);

// Which COMDIRECTA rows a grid shows and in which order.
struct InventoryQuery
{
    enum class Order {
        NewestFirst, // FECHA DESC, ID DESC
        ByDetalle, // DETALLE (its index gives the order without sorting)
        ById,
    };

    QString where; // the condition, without WHERE; empty for every row
    QVariantMap binds;
    Order order = Order::NewestFirst;
};

// A grid's rows over the inventory, loaded a batch at a time into one list of a page: a shop with a hundred
// thousand articles shows its newest in a few milliseconds, and the grid asks for more as the operator scrolls.
// Only the named columns are read, never the photos.
class InventoryList
{
public:
    InventoryList(Database& db, Page& page, QString listName, QStringList columns, int batch = 100);

    // False until the first run: the grid has never been filled.
    bool isOpen() const { return m_open; }
    const InventoryQuery& query() const { return m_query; }

    // Replaces the statement and loads its first batch.
    void run(InventoryQuery query, const QDate& today);
    // Re-runs the statement it holds, as far down as the grid had loaded.
    void refresh(const QDate& today);
    bool canLoadMore() const { return m_open && m_more; }
    void loadMore(const QDate& today);
    void loadAll(const QDate& today);

    // Over every row of the statement, loaded or not; empty values count as nothing.
    qint64 sum(const QString& column) const;

private:
    void load(int count, const QDate& today);

    Database& m_db;
    Page& m_page;
    QString m_listName;
    QStringList m_columns;
    int m_batch;
    InventoryQuery m_query;
    bool m_open = false;
    bool m_more = false;
    int m_loaded = 0;
};
