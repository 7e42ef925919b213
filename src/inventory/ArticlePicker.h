#pragma once

#include "inventory/InventoryList.h"

#include <QString>

class Database;
class Page;

// The article list of a window that sells from the inventory (layaway, credit): every row by description in
// batches, one row always chosen when there is any, and the photo of the chosen row only, read when the choice
// changes.
class ArticlePicker
{
public:
    // where: the condition an article meets to be offered (empty: every article).
    ArticlePicker(Database& db, Page& page, const QString& listName, const QStringList& columns, QString photoField,
        QString where = {});

    InventoryList& rows() { return m_rows; }
    const InventoryList& rows() const { return m_rows; }

    // Every row by description; the rows shown are read again when the list is already open.
    void refresh(const QDate& today);
    // The list was filled by another statement: its first row is chosen and its photo shown.
    void listReplaced();
    // The chosen row's photo, read only when the chosen article changed.
    void showCurrentPhoto();

private:
    Database& m_db;
    Page& m_page;
    QString m_listName;
    QString m_photoField;
    QString m_where;
    InventoryList m_rows;
    int m_shownPhotoId = -1;
};
