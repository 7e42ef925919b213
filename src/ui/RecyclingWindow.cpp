/*
 * Lays out the recycling dialog over RecyclingPage: a search field and the current ID on top, one
 * tab per list with a two-column table, and the read-only value, description and export button
 * underneath. PageBinder ties the fields, tables and button to the page's fields and lists. Every
 * user action becomes a named operation handed to the page's run together with the dialog's own
 * WidgetInteraction. The page's kPagina field follows the tab on screen, so operations know which
 * list is meant. Showing the dialog runs kMostrar, and hiding it from the program runs kOcultar.
 */
#include "ui/RecyclingWindow.h"

#include "inventory/RecyclingPage.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One tab's settings. `list` is both the page's list name and the tab caption. `description` and
// `value` are the RowSet columns shown in the tab's two columns.
struct Tab
{
    QString list;
    const char* objectName;
    QString key;
    QString description;
    QString value;
};

} // namespace

// m_ui is declared before m_binder, so the WidgetInteraction already exists when the binder is
// given a reference to it.
RecyclingWindow::RecyclingWindow(RecyclingPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(RecyclingPage::kWindow);
    setWindowTitle(RecyclingPage::kCaption);
    setModal(false);

    auto* buscar = new QLineEdit;
    buscar->setObjectName(QStringLiteral("buscarLineEdit"));
    m_binder->bindLineEdit(RecyclingPage::kBuscar, buscar);
    // Every change of the text filters the list on screen.
    connect(buscar, &QLineEdit::textEdited, this, [this]() { run(RecyclingPage::kTecla); });
    auto* id = new QLabel;
    id->setObjectName(QStringLiteral("idLabel"));
    id->setMinimumWidth(60);
    // The ID label is not bound through PageBinder. It starts empty and only shows kId from its
    // first change onward. Because the label is the connection's context, the connection ends when
    // the label is destroyed.
    connect(&page, &Page::fieldChanged, id, [id](const QString& label, const QString& value) {
        if (label == RecyclingPage::kId)
            id->setText(value);
    });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(RecyclingPage::kBuscar));
    top->addWidget(buscar, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("ID:")));
    top->addWidget(id);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("paginasTabWidget"));
    // Every tab shows the same captions, DESCRIPCION and PRECIO, whatever columns it reads. For
    // example, the contracts tab reads DES and CAPITAL.
    const QList<Tab> tabs {
        { RecyclingPage::kRetroventa, "retroventaTableView", QStringLiteral("REGISTRO"), QStringLiteral("DES"),
            QStringLiteral("CAPITAL") },
        { RecyclingPage::kCartera, "carteraTableView", QStringLiteral("ID"), QStringLiteral("DESCRIPCION"),
            QStringLiteral("CAPITAL") },
        { RecyclingPage::kCompras, "comprasTableView", QStringLiteral("ID"), QStringLiteral("DETALLE"),
            QStringLiteral("VALOR") },
    };
    for (const Tab& tab : tabs) {
        auto* view = new QTableView;
        view->setObjectName(QLatin1String(tab.objectName));
        // The second column is the money column, so it is drawn as money and aligned right. The
        // model is parented to its view and is deleted with it.
        auto* model = new RowSetModel({ { tab.description, QStringLiteral("DESCRIPCION"), false },
                                          { tab.value, QStringLiteral("PRECIO"), true } },
            view);
        m_binder->bindTable(tab.list, view, model);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // The `tabs` list is gone by the time a double-click arrives, so the list name is copied
        // into the lambda by value.
        const QString list = tab.list;
        connect(view, &QTableView::doubleClicked, this, [this, list](const QModelIndex& index) {
            // kPagina is set before the row is selected and the operation runs, so kSeleccionar
            // reads the row from the list that was actually clicked.
            m_page.setField(RecyclingPage::kPagina, list);
            m_page.selectRow(list, index.row());
            run(RecyclingPage::kSeleccionar);
        });
        m_tabs->addTab(view, tab.list);
    }
    // Tab captions are the list names, so switching tabs writes the shown list's name into
    // kPagina.
    connect(m_tabs, &QTabWidget::currentChanged, this,
        [this](int index) { m_page.setField(RecyclingPage::kPagina, m_tabs->tabText(index)); });

    auto* valor = new QLineEdit;
    valor->setObjectName(QStringLiteral("valorLineEdit"));
    valor->setReadOnly(true);
    valor->setMaximumWidth(160);
    m_binder->bindLineEdit(RecyclingPage::kValor, valor);
    auto* descripcion = new QLineEdit;
    descripcion->setObjectName(QStringLiteral("descripcionLineEdit"));
    descripcion->setReadOnly(true);
    m_binder->bindLineEdit(RecyclingPage::kDescripcion, descripcion);
    auto* exportar = new QPushButton(RecyclingPage::kExportar);
    exportar->setObjectName(QStringLiteral("exportarButton"));
    // With auto-default off, Enter in the search field does not press Exportar.
    exportar->setAutoDefault(false);
    m_binder->bindButton(RecyclingPage::kExportar, exportar);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Valor:")));
    bottom->addWidget(valor);
    bottom->addWidget(new QLabel(QStringLiteral("Articulo:")));
    bottom->addWidget(descripcion, 1);
    bottom->addWidget(exportar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    resize(820, 560);
}

RecyclingWindow::~RecyclingWindow() = default;

void RecyclingWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

// Closed, its lists stop following the other windows' writes; showing it again reads them all. Minimized (a hide
// the window system sends) it keeps following them: it comes back without being shown anew.
void RecyclingWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        run(RecyclingPage::kOcultar);
    QDialog::hideEvent(event);
}

void RecyclingWindow::showCentred()
{
    // When the window is already open, it is only raised; the lists are not run again.
    if (raiseOrCentre(*this))
        return;
    // It opens on the portfolio's page.
    m_tabs->setCurrentIndex(1);
    m_page.setField(RecyclingPage::kPagina, RecyclingPage::kCartera);
    run(RecyclingPage::kMostrar);
    show();
}
