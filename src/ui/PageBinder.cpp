/*
 * Connects widgets to a Page in both directions. Each bind call loads the widget from the page and
 * writes the operator's changes back through setField, selectRow or run. It then follows the
 * page's fieldChanged, listChanged, selectionChanged, pictureChanged or enabledChanged signal, but
 * only for the one name it was given. Connections that update a widget use that widget as context,
 * so they end when the widget is destroyed. Fields and choosers are also registered with the
 * WidgetInteraction under their focus key, so operations can move the cursor to them.
 */
#include "ui/PageBinder.h"

#include "base/Page.h"
#include "ui/WidgetInteraction.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>

#include "db/Query.h"
#include "ui/RowSetModel.h"

PageBinder::PageBinder(Page& page, WidgetInteraction& ui, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_ui(ui)
{
}

void PageBinder::bindLineEdit(const QString& label, QLineEdit* edit, const QString& focusKey)
{
    edit->setText(m_page.field(label));
    // Read the box itself: an amount box rewrites its text inside the same change notification.
    connect(edit, &QLineEdit::textChanged, this, [this, label, edit]() { m_page.setField(label, edit->text()); });
    // The comparison stops the loop: when the page echoes a value the box just wrote, the text is
    // already the same and is not set again.
    connect(&m_page, &Page::fieldChanged, edit, [edit, label](const QString& changed, const QString& value) {
        if (changed == label && edit->text() != value)
            edit->setText(value);
    });
    m_ui.addField(focusKey.isEmpty() ? label : focusKey, edit);
}

void PageBinder::bindComboText(const QString& label, QComboBox* combo, const QString& focusKey)
{
    combo->setCurrentText(m_page.field(label));
    connect(combo, &QComboBox::currentTextChanged, this,
        [this, label](const QString& text) { m_page.setField(label, text); });
    connect(&m_page, &Page::fieldChanged, combo, [combo, label](const QString& changed, const QString& value) {
        if (changed == label && combo->currentText() != value)
            combo->setCurrentText(value);
    });
    m_ui.addField(focusKey.isEmpty() ? label : focusKey, combo);
}

void PageBinder::bindChooser(
    const QString& list, const QString& displayColumn, QComboBox* combo, const QString& focusKey)
{
    auto reload = [this, list, displayColumn, combo]() {
        // Blocking the combo's signals while it is cleared and refilled keeps those changes from
        // reaching anything connected to it.
        const QSignalBlocker blocker(combo);
        combo->clear();
        const RowSet rows = m_page.list(list);
        for (int row = 0; row < rows.size(); ++row)
            combo->addItem(toText(rows.value(row, displayColumn)));
        // Only the operator's activated signal writes the selection back. Setting the index here,
        // or on selectionChanged, therefore never calls selectRow.
        combo->setCurrentIndex(m_page.selectedRow(list));
    };
    reload();
    connect(&m_page, &Page::listChanged, combo, [reload, list](const QString& changed) {
        if (changed == list)
            reload();
    });
    connect(&m_page, &Page::selectionChanged, combo, [combo, list](const QString& changed, int row) {
        if (changed == list && combo->currentIndex() != row) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(row);
        }
    });
    connect(combo, &QComboBox::activated, this, [this, list](int row) { m_page.selectRow(list, row); });
    m_ui.addField(focusKey.isEmpty() ? list : focusKey, combo);
}

void PageBinder::bindDateEdit(const QString& label, QDateEdit* edit, const QString& format)
{
    edit->setDisplayFormat(format);
    edit->setCalendarPopup(true);
    // Page text that doesn't parse in the format leaves the picker on its last date. The blocker
    // keeps a date set from the page from coming back as a setField through dateChanged.
    auto show = [edit, format](const QString& text) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid() && edit->date() != date) {
            const QSignalBlocker blocker(edit);
            edit->setDate(date);
        }
    };
    show(m_page.field(label));
    connect(edit, &QDateEdit::dateChanged, this,
        [this, label, format](const QDate& date) { m_page.setField(label, date.toString(format)); });
    connect(&m_page, &Page::fieldChanged, edit, [show, label](const QString& changed, const QString& value) {
        if (changed == label)
            show(value);
    });
    m_ui.addField(label, edit);
}

void PageBinder::bindPicture(const QString& name, QLabel* label)
{
    auto show = [this, name, label]() {
        QPixmap pixmap;
        const QByteArray bytes = m_page.picture(name);
        // Empty bytes, or bytes QPixmap can't decode, clear the label. A picture is scaled to the
        // label's size at the moment it is shown, keeping its proportions.
        if (!bytes.isEmpty() && pixmap.loadFromData(bytes))
            label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            label->clear();
    };
    show();
    connect(&m_page, &Page::pictureChanged, label, [show, name](const QString& changed) {
        if (changed == name)
            show();
    });
}

void PageBinder::bindTable(const QString& list, QTableView* view, RowSetModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    model->setRows(m_page.list(list));
    connect(&m_page, &Page::listChanged, model, [this, list, model](const QString& changed) {
        if (changed == list)
            model->setRows(m_page.list(list));
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, list](const QModelIndex& current) {
            // A current index past the end of the page's list is not passed on as a selection.
            if (current.isValid() && current.row() < m_page.list(list).size())
                m_page.selectRow(list, current.row());
        });
}

void PageBinder::bindButton(const QString& operation, QAbstractButton* button)
{
    // The button starts from the page's state and then follows enabledChanged. The click re-checks
    // isEnabled, so an operation the page has disabled in the meantime doesn't run.
    button->setEnabled(m_page.isEnabled(operation));
    connect(button, &QAbstractButton::clicked, this, [this, operation]() {
        if (m_page.isEnabled(operation))
            m_page.run(operation, m_ui);
    });
    connect(&m_page, &Page::enabledChanged, button, [button, operation](const QString& changed, bool enabled) {
        if (changed == operation)
            button->setEnabled(enabled);
    });
}
