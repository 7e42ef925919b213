/*
 * Shows UserBrowserPage's user list in an editable grid, with the current row's photo and a
 * navigator row. A typed cell goes through the model's write hook, which selects the row, puts the
 * column and text into two page fields and runs the edit operation. Grid and page keep the same
 * current row both ways: moving in the grid selects the page row, and the page's selection or list
 * changes move the grid and redraw the photo. Showing the window, and activating it while no
 * dialog of its interaction is open, runs the activate operation.
 */
#include "ui/UserBrowserWindow.h"

#include "access/UserPages.h"
#include "inventory/InventoryTableModel.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The password column is typed masked; the role column offers the three roles.
class UserCellDelegate : public QStyledItemDelegate
{
public:
    UserCellDelegate(int passwordColumn, int roleColumn, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_passwordColumn(passwordColumn)
        , m_roleColumn(roleColumn)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == m_roleColumn) {
            auto* combo = new QComboBox(parent);
            combo->addItems(UserRegistrationPage::roles());
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a QLineEdit editor in the password column is masked. Other editors stay as the base
        // delegate made them.
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && index.column() == m_passwordColumn)
            edit->setEchoMode(QLineEdit::Password);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A stored role that is not among the offered ones gives findText -1, leaving the
            // combo with no current item.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The combo branch is chosen by editor type, not by column.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    int m_passwordColumn;
    int m_roleColumn;
};

} // namespace

UserBrowserWindow::UserBrowserWindow(UserBrowserPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(UserBrowserPage::kWindow);
    setWindowTitle(UserBrowserPage::kCaption);
    setModal(false);

    // The grid, edited in place: a typed cell goes to the page, which checks and writes it.
    auto* model = new InventoryTableModel(page, UserBrowserPage::kUsuarios,
        { { QStringLiteral("CEDULA"), QStringLiteral("Identifi...."), false },
            { QStringLiteral("EMPLEADO"), QStringLiteral("Empleado"), false },
            { QStringLiteral("ROL"), QStringLiteral("Rol"), false },
            { QStringLiteral("USUARIO"), QStringLiteral("Usuario"), false },
            { QStringLiteral("PASSWORD"), QStringLiteral("Password"), false },
            { QStringLiteral("CONTATO"), QStringLiteral("Contato"), false },
            { QStringLiteral("DIRECCION"), QStringLiteral("Direccion"), false } },
        this);
    // The identity is the row's key: it is never typed over.
    model->editable = [](const QString& column) { return column != QLatin1String("CEDULA"); };
    // The order matters: the row is selected and both fields are set before the edit runs, since
    // the operation reads them. For example, typing "Calle 5" in row 2's DIRECCION selects row 2,
    // sets the column field to "DIRECCION" and the value to "Calle 5", then runs the edit.
    model->write = [this](int row, const QString& column, const QString& text) {
        m_page.selectRow(UserBrowserPage::kUsuarios, row);
        m_page.setField(UserBrowserPage::kEditarColumna, column);
        m_page.setField(UserBrowserPage::kEditarValor, text);
        run(UserBrowserPage::kEditar);
    };
    m_usuarios = new QTableView;
    m_usuarios->setObjectName(QStringLiteral("usuariosTableView"));
    m_usuarios->setModel(model);
    // Both columns are found by name, so reordering the column list keeps masking and the role
    // combo on the right columns.
    m_usuarios->setItemDelegate(new UserCellDelegate(
        model->columnOf(QStringLiteral("PASSWORD")), model->columnOf(QStringLiteral("ROL")), m_usuarios));
    m_usuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_usuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    m_usuarios->setEditTriggers(
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    m_usuarios->setAlternatingRowColors(true);
    m_usuarios->verticalHeader()->hide();
    m_usuarios->verticalHeader()->setDefaultSectionSize(24);
    m_usuarios->horizontalHeader()->setStretchLastSection(true);
    // Only the first six columns get widths. The seventh, DIRECCION, takes what is left because
    // the last section stretches.
    const int widths[] = { 95, 150, 85, 95, 75, 95 };
    for (int column = 0; column < 6; ++column)
        m_usuarios->setColumnWidth(column, widths[column]);
    connect(m_usuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // Grid rows beyond the page's list are not passed on to the page.
            if (current.isValid() && current.row() < m_page.list(UserBrowserPage::kUsuarios).size())
                m_page.selectRow(UserBrowserPage::kUsuarios, current.row());
        });
    // A re-read list keeps the page's current row in the grid, and the photo follows it.
    connect(&page, &Page::selectionChanged, this, [this](const QString& list) {
        if (list == UserBrowserPage::kUsuarios)
            showCurrent();
    });
    connect(&page, &Page::listChanged, this, [this](const QString& list) {
        if (list == UserBrowserPage::kUsuarios)
            showCurrent();
    });

    m_foto = new QLabel;
    m_foto->setObjectName(QStringLiteral("fotoLabel"));
    m_foto->setFixedSize(130, 160);
    m_foto->setFrameShape(QFrame::Box);
    m_foto->setAlignment(Qt::AlignCenter);
    auto* fotoColumn = new QVBoxLayout;
    fotoColumn->addWidget(new QLabel(QStringLiteral("Foto:")));
    fotoColumn->addWidget(m_foto);
    fotoColumn->addStretch(1);

    // The navigator: moves, insert (refused: users are registered in their own window), delete, edit, refresh.
    auto* navRow = new QHBoxLayout;
    addRowMoves(navRow, m_usuarios, this);
    auto* insertar = iconButton(QStringLiteral("insertarButton"), QStringLiteral("Insertar"),
        QIcon::fromTheme(QStringLiteral("list-add"), style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    m_binder->bindButton(UserBrowserPage::kInsertar, insertar);
    auto* eliminar = iconButton(QStringLiteral("eliminarButton"), QStringLiteral("Eliminar el usuario seleccionado"),
        QIcon::fromTheme(QStringLiteral("edit-delete"), style()->standardIcon(QStyle::SP_TrashIcon)));
    m_binder->bindButton(UserBrowserPage::kEliminar, eliminar);
    auto* editar = iconButton(QStringLiteral("editarButton"), QStringLiteral("Editar la celda seleccionada"),
        QIcon::fromTheme(QStringLiteral("document-edit"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    // Edit is handled here, not by the page: it opens the editor on the current cell, and the
    // typed text then goes through the write hook.
    connect(editar, &QToolButton::clicked, this, [this]() {
        const QModelIndex current = m_usuarios->currentIndex();
        if (current.isValid())
            m_usuarios->edit(current);
    });
    auto* refrescar = iconButton(QStringLiteral("refrescarButton"), QStringLiteral("Refrescar la lista"),
        QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    m_binder->bindButton(UserBrowserPage::kRefrescar, refrescar);
    for (QToolButton* button : { insertar, eliminar, editar, refrescar })
        navRow->addWidget(button);
    navRow->addStretch(1);
    auto* cerrar = iconButton(
        QStringLiteral("cerrarButton"), QStringLiteral("Cerrar"), style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Closing only hides the window, so the same window and grid serve the next showCentred.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::hide);
    navRow->addWidget(cerrar);

    auto* body = new QHBoxLayout;
    body->addWidget(m_usuarios, 1);
    body->addLayout(fotoColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navRow);
    layout->addLayout(body, 1);
    resize(960, 460);
    // Sets the grid row and photo from the page's state at construction.
    showCurrent();
}

UserBrowserWindow::~UserBrowserWindow() = default;

// Every operation runs with this window's own interaction, the same one event() asks inDialog().
void UserBrowserWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void UserBrowserWindow::showCurrent()
{
    const int row = m_page.selectedRow(UserBrowserPage::kUsuarios);
    const RowSet rows = m_page.list(UserBrowserPage::kUsuarios);
    // The grid is moved only when it is not already on the page's row. That avoids a needless
    // currentRowChanged back into the page.
    if (row >= 0 && row < m_usuarios->model()->rowCount() && m_usuarios->currentIndex().row() != row)
        m_usuarios->setCurrentIndex(m_usuarios->model()->index(row, 0));
    QPixmap pixmap;
    // An out-of-range row, or an empty FOTO, leaves the bytes empty, and the label is cleared.
    const QByteArray bytes
        = row >= 0 && row < rows.size() ? rows.value(row, QStringLiteral("FOTO")).toByteArray() : QByteArray();
    // Bytes that fail to decode also clear the label. A decoded photo is scaled to fit the 130×160
    // label, keeping its aspect ratio.
    if (!bytes.isEmpty() && pixmap.loadFromData(bytes))
        m_foto->setPixmap(pixmap.scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_foto->clear();
}

void UserBrowserWindow::showCentred()
{
    // When raiseOrCentre returns true, nothing more happens here. Otherwise the users are read
    // before the window appears, so the grid is filled when first painted.
    if (raiseOrCentre(*this))
        return;
    run(UserBrowserPage::kActivar);
    show();
}

// Each activation reads the users again.
bool UserBrowserWindow::event(QEvent* event)
{
    // Nothing is read while the window is hidden, or while its interaction reports that a dialog
    // is open.
    if (event->type() == QEvent::WindowActivate && isVisible() && !m_ui->inDialog())
        run(UserBrowserPage::kActivar);
    return QDialog::event(event);
}
