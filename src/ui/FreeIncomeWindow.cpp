/*
 * Builds the free-income dialog: header labels, a value and concept entry with a save button, an
 * income table edited in place, a navigator row and a status bar. The entry fields and buttons
 * bind to FreeIncomePage through PageBinder. The table instead uses an InventoryTableModel, whose
 * editable and write callbacks send each cell edit back to the page as a kEditar operation. The
 * view's current row is pushed into the page's selection, and the page's saved notice appears in
 * the status bar. Every WindowActivate while visible runs kActivar through run.
 */
#include "ui/FreeIncomeWindow.h"

#include "cash/FreeIncomePage.h"
#include "inventory/InventoryTableModel.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

FreeIncomeWindow::FreeIncomeWindow(FreeIncomePage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(FreeIncomePage::kWindow);
    setWindowTitle(FreeIncomePage::kCaption);
    setModal(false);

    auto* header = new QFrame;
    header->setFrameShape(QFrame::StyledPanel);
    auto* headerRow = new QHBoxLayout(header);
    auto* title = new QLabel(QStringLiteral("Valmora Ingreso Libre"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(boundLabel(page, FreeIncomePage::kFecha, QStringLiteral("fechaLabel")));
    headerRow->addSpacing(12);
    headerRow->addWidget(new QLabel(QStringLiteral("Referencia:")));
    headerRow->addWidget(boundLabel(page, FreeIncomePage::kReferencia, QStringLiteral("referenciaLabel")));

    auto* valor = new AmountLineEdit;
    valor->setObjectName(QStringLiteral("valorLineEdit"));
    valor->setMaximumWidth(180);
    AmountLineEdit::selectAllOnClick(valor);
    m_binder->bindLineEdit(FreeIncomePage::kValor, valor);
    auto* concepto = new QLineEdit;
    concepto->setObjectName(QStringLiteral("conceptoLineEdit"));
    m_binder->bindLineEdit(FreeIncomePage::kConcepto, concepto);
    auto* guardar = iconButton(QStringLiteral("guardarButton"), QStringLiteral("Guardar el ingreso"),
        style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_binder->bindButton(FreeIncomePage::kGuardar, guardar);
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(FreeIncomePage::kValor), 0, 0);
    entry->addWidget(valor, 0, 1);
    entry->addWidget(new QLabel(FreeIncomePage::kConcepto), 1, 0);
    entry->addWidget(concepto, 1, 1, 1, 2);
    entry->addWidget(guardar, 1, 3);
    entry->setColumnStretch(2, 1);

    // The list, edited in place: a typed cell goes to the page, which writes it with its ledger rows.
    auto* model = new InventoryTableModel(page, FreeIncomePage::kIngresos,
        { { QStringLiteral("DETALLE"), QStringLiteral("Concepto /Ingreso"), false },
            { QStringLiteral("TOTAL"), QStringLiteral("Total"), true },
            { QStringLiteral("FECHA"), QStringLiteral("Fecha"), false } },
        this);
    // The page decides, column by column, which cells accept typing; the view has no rule of its
    // own.
    model->editable = [&page](const QString& column) { return page.isEditable(column); };
    // The order matters. The row is selected first, then the column and the new text go into the
    // two edit fields, and only then does kEditar run, so by that point the page's selection and
    // fields already describe this edit.
    model->write = [this, &page](int row, const QString& column, const QString& text) {
        page.selectRow(FreeIncomePage::kIngresos, row);
        page.setField(FreeIncomePage::kEditarColumna, column);
        page.setField(FreeIncomePage::kEditarValor, text);
        run(FreeIncomePage::kEditar);
    };
    m_ingresos = new QTableView;
    m_ingresos->setObjectName(QStringLiteral("ingresosTableView"));
    m_ingresos->setModel(model);
    m_ingresos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ingresos->setSelectionMode(QAbstractItemView::SingleSelection);
    // An editor opens on the platform edit key, on any typed key, or on a click on an already
    // selected cell. Double-click is not among the triggers.
    m_ingresos->setEditTriggers(
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_ingresos->setAlternatingRowColors(true);
    m_ingresos->verticalHeader()->hide();
    m_ingresos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ingresos->setColumnWidth(1, 140);
    m_ingresos->setColumnWidth(2, 110);
    connect(m_ingresos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [&page](const QModelIndex& current) {
            // The bound check keeps a stale index, such as row 5 after the list shrank to 3
            // entries, from selecting past the end of the page's list.
            if (current.isValid() && current.row() < page.list(FreeIncomePage::kIngresos).size())
                page.selectRow(FreeIncomePage::kIngresos, current.row());
        });

    // The navigator: moves, insert (refused: entries go through the save), delete, edit, post, cancel, refresh.
    auto* navRow = new QHBoxLayout;
    addRowMoves(navRow, m_ingresos, this);
    auto* insertar = iconButton(QStringLiteral("insertarButton"), QStringLiteral("Insertar"),
        style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_binder->bindButton(FreeIncomePage::kInsertar, insertar);
    auto* eliminar = iconButton(QStringLiteral("eliminarButton"), QStringLiteral("Eliminar el ingreso seleccionado"),
        style()->standardIcon(QStyle::SP_TrashIcon));
    m_binder->bindButton(FreeIncomePage::kEliminar, eliminar);
    auto* editar = iconButton(QStringLiteral("editarButton"), QStringLiteral("Editar la celda seleccionada"),
        style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The editor opens on the current cell. With no current index, the button does nothing.
    connect(editar, &QToolButton::clicked, this, [this]() {
        const QModelIndex current = m_ingresos->currentIndex();
        if (current.isValid())
            m_ingresos->edit(current);
    });
    auto* refrescar = iconButton(QStringLiteral("refrescarButton"), QStringLiteral("Refrescar la lista"),
        style()->standardIcon(QStyle::SP_BrowserReload));
    m_binder->bindButton(FreeIncomePage::kRefrescar, refrescar);
    for (QToolButton* button : { insertar, eliminar, editar, refrescar })
        navRow->addWidget(button);
    navRow->addStretch(1);

    auto* cerrar = iconButton(
        QStringLiteral("cerrarButton"), QStringLiteral("Cerrar"), style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Closing only hides the dialog, so it keeps its state for the next showCentred.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::hide);
    navRow->addWidget(cerrar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(entry);
    layout->addLayout(navRow);
    layout->addWidget(m_ingresos, 1);
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    // The status bar is the connection's context, so the link ends when the bar is destroyed. Each
    // saved notice replaces the previous message.
    connect(&page, &FreeIncomePage::saved, status, [status](const QString& notice) { status->showMessage(notice); });
    resize(760, 540);
}

FreeIncomeWindow::~FreeIncomeWindow() = default;

// Every page operation from this window, including cell edits, goes through here with this
// window's WidgetInteraction.
void FreeIncomeWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void FreeIncomeWindow::showCentred()
{
    // A true result means the open window was only raised, so show is skipped.
    if (raiseOrCentre(*this))
        return;
    show();
}

// Each activation sets today's date and re-reads the list.
bool FreeIncomeWindow::event(QEvent* event)
{
    // Activation of a hidden window is ignored, and the base handler always runs afterwards.
    if (event->type() == QEvent::WindowActivate && isVisible())
        run(FreeIncomePage::kActivar);
    return QDialog::event(event);
}
