/*
 * Keeps one inventory list on a page, read in description order under an optional condition, with
 * a row chosen whenever there are rows. The chosen article's photo is read only when its ID
 * differs from the one last shown; m_shownPhotoId holds that ID, and -1 means no row.
 */
#include "inventory/ArticlePicker.h"

#include "base/Page.h"

ArticlePicker::ArticlePicker(
    Database& db, Page& page, const QString& listName, const QStringList& columns, QString photoField, QString where)
    : m_db(db)
    , m_page(page)
    , m_listName(listName)
    , m_photoField(std::move(photoField))
    , m_where(std::move(where))
    , m_rows(db, page, listName, columns)
{
}

void ArticlePicker::refresh(const QDate& today)
{
    if (m_rows.isOpen()) {
        m_rows.refresh(today);
    } else {
        InventoryQuery every;
        every.order = InventoryQuery::Order::ByDetalle;
        every.where = m_where;
        m_rows.run(every, today);
    }
    // Forgetting the shown ID makes showCurrentPhoto read the chosen row's photo again, even when
    // the same article stays chosen after the refresh.
    m_shownPhotoId = -1;
    if (m_page.selectedRow(m_listName) < 0 && !m_page.list(m_listName).isEmpty())
        m_page.selectRow(m_listName, 0);
    showCurrentPhoto();
}

void ArticlePicker::listReplaced()
{
    m_shownPhotoId = -1;
    m_page.selectRow(m_listName, m_page.list(m_listName).isEmpty() ? -1 : 0);
    showCurrentPhoto();
}

void ArticlePicker::showCurrentPhoto()
{
    const int row = m_page.selectedRow(m_listName);
    // The ID column of the chosen row decides the photo; with no row chosen the ID is -1.
    const int id = row < 0 ? -1 : m_page.list(m_listName).value(row, QStringLiteral("ID")).toInt();
    if (id == m_shownPhotoId)
        return;
    m_shownPhotoId = id;
    m_page.setPicture(m_photoField, articlePhoto(m_db, id));
}
