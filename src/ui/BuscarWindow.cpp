/*
 * Implements the client search dialog over ClientSearchPage. Each key that types a character
 * stores the box's text and runs kTecla. The table is rebuilt whenever the page's kClientes list
 * changes. Selection is kept in step both ways: page to table, and table to page. A double-click
 * selects the row and then runs kElegir. The page's closeRequested signal accepts or rejects the
 * dialog. Each time the window becomes active, the page is activated.
 */
#include "ui/BuscarWindow.h"

#include "contracts/ClientSearchPage.h"
#include "db/Query.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

struct Column
{
    const char* name;
    const char* caption;
};

// Each entry pairs a row-set column name with its header caption. The array order sets the table's
// column order and count.
const Column kColumns[] = { { "CEDULA", "Identificacion" }, { "NOMBRES", "Clientes" } };

} // namespace

BuscarWindow::BuscarWindow(ClientSearchPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(QStringLiteral("Tfbuscar"));
    setWindowTitle(QStringLiteral("Consultar clientes"));
    setModal(true);

    auto* label = new QLabel(ClientSearchPage::kBuscar);
    m_buscar = new QLineEdit;
    m_buscar->setObjectName(QStringLiteral("buscarLineEdit"));
    m_buscar->setToolTip(ClientSearchPage::kBuscar);
    label->setBuddy(m_buscar);
    m_binder->bindLineEdit(ClientSearchPage::kBuscar, m_buscar);
    // Key presses in the box are routed through eventFilter before the box handles them.
    m_buscar->installEventFilter(this);

    m_clientes = new QTableWidget(0, static_cast<int>(std::size(kColumns)));
    m_clientes->setObjectName(QStringLiteral("clientesTableWidget"));
    QStringList captions;
    for (const Column& column : kColumns)
        captions << QString::fromLatin1(column.caption);
    m_clientes->setHorizontalHeaderLabels(captions);
    m_clientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_clientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_clientes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_clientes->setAlternatingRowColors(true);
    m_clientes->verticalHeader()->hide();
    m_clientes->verticalHeader()->setDefaultSectionSize(22);
    m_clientes->horizontalHeader()->setStretchLastSection(true);
    m_clientes->setColumnWidth(0, 130);

    connect(&m_page, &Page::listChanged, this, [this](const QString& name) {
        if (name == ClientSearchPage::kClientes)
            showRows();
    });
    // Nothing happens when the table is already on that row, so a selection that came from the
    // table does not bounce back. A negative row clears the selection.
    connect(&m_page, &Page::selectionChanged, this, [this](const QString& name, int row) {
        if (name != ClientSearchPage::kClientes || m_clientes->currentRow() == row)
            return;
        if (row < 0)
            m_clientes->clearSelection();
        else
            m_clientes->selectRow(row);
    });
    // Rows at or beyond the length of the page's list are not passed to the page.
    connect(m_clientes, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < m_page.list(ClientSearchPage::kClientes).size())
            m_page.selectRow(ClientSearchPage::kClientes, row);
    });
    // The row is selected before kElegir runs, so the choice uses the row that was double-clicked.
    connect(m_clientes, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_page.selectRow(ClientSearchPage::kClientes, row);
        m_page.run(ClientSearchPage::kElegir, *m_ui);
    });
    // A true value closes the dialog as accepted; a false value closes it as rejected.
    connect(&m_page, &ClientSearchPage::closeRequested, this, [this](bool accepted) {
        if (accepted)
            accept();
        else
            reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_buscar);
    layout->addWidget(m_clientes, 1);
    resize(560, 440);
    // The table is filled at construction, so it reflects whatever list the page already holds.
    showRows();
}

BuscarWindow::~BuscarWindow() = default;

void BuscarWindow::showRows()
{
    const RowSet rows = m_page.list(ClientSearchPage::kClientes);
    // The blocker covers the clear, the refill and the reselection below. Without it,
    // currentCellChanged would send the rebuild's row changes back to the page as selections.
    const QSignalBlocker blocker(m_clientes);
    m_clientes->clearContents();
    m_clientes->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int col = 0; col < static_cast<int>(std::size(kColumns)); ++col) {
            // Each cell is looked up by its column name in kColumns, not by position in the row
            // set.
            const QString text = toText(rows.value(row, QString::fromLatin1(kColumns[col].name)));
            m_clientes->setItem(row, col, new QTableWidgetItem(text));
        }
    }
    const int selected = m_page.selectedRow(ClientSearchPage::kClientes);
    if (selected >= 0)
        m_clientes->selectRow(selected);
}

// Keys that produce no text, such as arrows or Tab, never search. The event is not consumed.
bool BuscarWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every typed key (the ones that make a character, Backspace included) searches with the text as it
    // was before that key; the key then goes on to the box.
    if (watched == m_buscar && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        m_page.setField(ClientSearchPage::kBuscar, m_buscar->text());
        m_page.run(ClientSearchPage::kTecla, *m_ui);
    }
    return QDialog::eventFilter(watched, event);
}

void BuscarWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange fires both when the window gains and when it loses activation.
    // isActiveWindow limits the call to gaining it, and the page is not activated while the
    // interaction reports an open dialog.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ui->inDialog())
        activateModel();
}

void BuscarWindow::activateModel()
{
    // An exception derived from std::exception is shown as an error over this window instead of
    // escaping the event handler. Other exceptions propagate.
    try {
        m_page.activate();
    } catch (const std::exception& e) {
        m_ui->error(QString::fromStdString(e.what()));
    }
}
