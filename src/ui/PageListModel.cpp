/*
 * Implements the in-place editable page grid. PageListModel copies a page list's rows and
 * refreshes them on listChanged, showing captions, money formatting and an optional row-number
 * column. An edited cell reaches the page as a selected row, a field value and an operation.
 * PickListDelegate edits such a cell with a combo box filled from another page list. bindPageList
 * puts a model on a table view and keeps the view's current row and the page's selection in step
 * in both directions. It also installs InsertRefusal, which fetches the next batch on Down at the
 * bottom and turns keys that would add a row into a run of a page operation.
 */
#include "ui/PageListModel.h"

#include "base/Page.h"
#include "db/Query.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

PageListModel::PageListModel(Page& page, QString list, WidgetInteraction& ui, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_page(page)
    , m_list(std::move(list))
    , m_ui(ui)
    , m_columns(std::move(columns))
    , m_rows(page.list(m_list))
{
    connect(&m_page, &Page::listChanged, this, [this](const QString& name) {
        if (name == m_list)
            reload();
    });
}

void PageListModel::reload()
{
    RowSet rows = m_page.list(m_list);
    // Three cases. Example during a fetch: 50 rows are shown and the list now holds 100 with the
    // same columns. Rows 50 to 99 are inserted, and rows 0 to 49 are repainted from the new set.
    if (m_fetching && rows.columns == m_rows.columns && rows.size() > m_rows.size()) {
        // The next batch: the rows shown stay where they are, so the grid keeps its scroll position.
        const int shown = m_rows.size();
        beginInsertRows({}, shown, rows.size() - 1);
        m_rows = std::move(rows);
        endInsertRows();
        if (shown > 0)
            Q_EMIT dataChanged(index(0, 0), index(shown - 1, columnCount() - 1));
        return;
    }
    // Same row count and columns outside a fetch: values change in place without a reset, so the
    // view keeps its current cell and selection.
    if (rows.size() == m_rows.size() && rows.columns == m_rows.columns) {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(m_rows.size() - 1, columnCount() - 1));
        return;
    }
    // Any other change, such as a different row count or column set, resets the model, which drops
    // the view's current index.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// No more rows are offered while hasMore is unset, and only the top level has rows.
bool PageListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && hasMore && hasMore(); }

void PageListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !loadMore)
        return;
    // The flag is set only for the duration of loadMore. Only a listChanged that the page emits
    // inside that call is treated as an appended batch.
    m_fetching = true;
    loadMore();
    m_fetching = false;
}

int PageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int PageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int PageListModel::columnOf(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name == name)
            return i;
    }
    return -1;
}

QVariant PageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns.at(index.column());
    // The row-number column never reads the row set. It shows the 1-based position, right-aligned,
    // so row 0 reads 1.
    if (column.name == kRowNumber) {
        if (role == Qt::DisplayRole)
            return index.row() + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    const QVariant value = m_rows.value(index.row(), column.name);
    if (role == Qt::DisplayRole)
        return RowSetModel::display(value, column.money);
    if (role == Qt::EditRole)
        return toText(value);
    if (role == Qt::TextAlignmentRole && column.money)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).caption;
}

Qt::ItemFlags PageListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Only columns with an edit operation become editable; the other base flags are kept as they
    // are.
    if (index.isValid() && index.column() < m_columns.size() && !m_columns.at(index.column()).editOperation.isEmpty())
        result |= Qt::ItemIsEditable;
    return result;
}

bool PageListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_rows.size())
        return false;
    const Column& column = m_columns.at(index.column());
    const QString text = value.toString();
    // Unchanged text does nothing and returns false, so closing an editor without a change runs no
    // operation.
    if (text == toText(m_rows.value(index.row(), column.name)))
        return false;
    // The order matters. The row is selected first so the operation acts on the edited row, then
    // the field carries the new text, and the operation's result is returned. The grid itself
    // changes only when the page reports the list again.
    m_page.selectRow(m_list, index.row());
    m_page.setField(column.editField, text);
    return m_page.run(column.editOperation, m_ui);
}

PickListDelegate::PickListDelegate(Page& page, QString list, QString column, bool typing, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_page(page)
    , m_list(std::move(list))
    , m_column(std::move(column))
    , m_typing(typing)
{
}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("celdaComboBox"));
    combo->setEditable(m_typing);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The entries are read from the page each time an editor opens, so they follow the list's
    // current contents.
    const RowSet entries = m_page.list(m_list);
    for (int row = 0; row < entries.size(); ++row)
        combo->addItem(toText(entries.value(row, m_column)));
    return combo;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString current = index.data(Qt::EditRole).toString();
    // A value that isn't among the entries is kept as typed text when typing is allowed. Otherwise
    // the box shows no choice.
    const int at = combo->findText(current);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (m_typing)
        combo->setEditText(current);
    else
        combo->setCurrentIndex(-1);
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // Picking nothing from a pick-only list leaves the cell as it was.
    if (!m_typing && combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentText(), Qt::EditRole);
}

namespace {

// Drops the keys that would append a row and says why.
class InsertRefusal : public QObject
{
public:
    // Because it is parented to the view, the filter is deleted together with the view.
    InsertRefusal(Page& page, WidgetInteraction& ui, QString operation, QTableView* view)
        : QObject(view)
        , m_page(page)
        , m_ui(ui)
        , m_operation(std::move(operation))
        , m_view(view)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        QAbstractItemModel* model = m_view->model();
        // Down on the last shown row first asks the model for the next batch. If rows arrive, the
        // row count read below grows, and the same key is then ordinary navigation rather than an
        // insert.
        if (key->key() == Qt::Key_Down && model->canFetchMore({})
            && m_view->currentIndex().row() == model->rowCount() - 1)
            model->fetchMore({});
        const int rows = model->rowCount();
        // Example: on a grid of 10 rows with nothing more to load, Down on row 9 counts as an
        // insert. So do Down on an empty grid and Insert on any row.
        const bool insert = key->key() == Qt::Key_Insert
            || (key->key() == Qt::Key_Down && (rows == 0 || m_view->currentIndex().row() == rows - 1));
        // Keys that aren't inserts, and events for objects other than the view, pass through
        // unchanged. An insert is consumed after the refusal operation runs.
        if (!insert || watched != m_view)
            return QObject::eventFilter(watched, event);
        m_page.run(m_operation, m_ui);
        return true;
    }

private:
    Page& m_page;
    WidgetInteraction& m_ui;
    QString m_operation;
    QTableView* m_view;
};

} // namespace

void bindPageList(Page& page, const QString& list, QTableView* view, PageListModel* model, WidgetInteraction& ui,
    const QString& refuseInsert)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click belongs to the page (it chooses the row); a selected cell is edited by a second click
    // or F2.
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    view->setAlternatingRowColors(true);
    // The vertical header is hidden. Row numbers, where wanted, come from a kRowNumber column.
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false); // a chosen row would make every caption bold
    view->installEventFilter(new InsertRefusal(page, ui, refuseInsert, view));

    auto showSelection = [&page, list, view]() {
        // When the rows are equal the function returns here, which breaks the loop with
        // currentRowChanged below. A page selection of -1 clears the view's selection.
        const int row = page.selectedRow(list);
        if (row == view->currentIndex().row())
            return;
        if (row < 0) {
            view->selectionModel()->clear();
            return;
        }
        // The current column is kept, so a row change doesn't move the cursor to column 0. With no
        // current index that column is -1, hence the floor of 0.
        const int column = std::max(0, view->currentIndex().column());
        view->selectionModel()->setCurrentIndex(
            view->model()->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QObject::connect(&page, &Page::selectionChanged, view, [showSelection, list](const QString& name) {
        if (name == list)
            showSelection();
    });
    // A reset drops the view's current index, so the page's selection is put back after every
    // reset.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, showSelection);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
        [&page, list](const QModelIndex& current) {
            if (current.isValid() && current.row() < page.list(list).size())
                page.selectRow(list, current.row());
        });
    // This first sync runs after the connections are made, so the grid opens on the page's current
    // selection.
    showSelection();
}
