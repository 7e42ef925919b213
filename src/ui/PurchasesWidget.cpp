/*
 * Builds the purchases page and ties every widget to PurchasesPage, either through m_binder or by
 * running a named page operation with run(), so the page holds the data and the widget only lays
 * it out. The constructor stacks the form beside the side buttons, then the navigator row, then
 * the purchases grid with its picture. applyRole shows or hides the navigator by privilege and is
 * repeated on each dateTextChanged from the menu and on each show. Cell edits in the grid flow
 * back through the model's write callback, which runs the page's edit operation.
 */
#include "ui/PurchasesWidget.h"

#include "access/RolePolicy.h"
#include "app/Core.h"
#include "base/Settings.h"
#include "inventory/InventoryTableModel.h"
#include "inventory/PurchasesPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/SalesWidget.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Buttons here carry no tooltip; callers pass a page operation name as the caption.
QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    return b;
}

// Choosers start non-editable and size to at least eight characters plus an icon rather than to
// their longest entry, so long list entries do not widen the form.
QComboBox* chooser(const QString& objectName, bool editable = false)
{
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setEditable(editable);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

// Amount fields here use AmountLineEdit and show the field name as placeholder text instead of a
// tooltip.
AmountLineEdit* amountEdit(const QString& objectName, const QString& hint)
{
    auto* edit = new AmountLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

PurchasesWidget::PurchasesWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("purchasesWidget"));
    // The binder is created before the build helpers run, since each of them binds through
    // m_binder.
    m_binder = new PageBinder(m_core.purchases(), m_ui, this);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(buildForm(), 1);
    top->addWidget(buildSide());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(buildNavigator());
    // Only the grid grows vertically; the form and the navigator keep their natural height.
    layout->addWidget(buildGrid(), 1);

    // Every activation of the operation window (a sign-in among them) re-checks who may use the navigator.
    connect(&m_core.menu(), &MenuModel::dateTextChanged, this, [this]() { applyRole(); });
    // m_navigator exists by now because buildNavigator ran above; applyRole dereferences it, so it
    // cannot be called before the build.
    applyRole();
}

// Every page operation from this widget goes through here with the shared WidgetInteraction.
void PurchasesWidget::run(const QString& operation) { m_core.purchases().run(operation, m_ui); }

void PurchasesWidget::applyRole() { m_navigator->setVisible(m_core.policy().allows(Privilege::NavegadorCompras)); }

// The privilege is checked again each time the page is shown, before the base handler runs.
void PurchasesWidget::showEvent(QShowEvent* event)
{
    applyRole();
    QWidget::showEvent(event);
}

QWidget* PurchasesWidget::buildForm()
{
    PurchasesPage& page = m_core.purchases();
    auto* box = new QGroupBox(PurchasesPage::kCaption);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    QFont bold = font();
    bold.setBold(true);
    auto* siguiente = new QLabel;
    siguiente->setObjectName(QStringLiteral("siguienteLabel"));
    siguiente->setFont(bold);
    // The next-number label is bound with a fixed prefix; the restock id label beside it has none.
    bindFieldLabel(page, PurchasesPage::kSiguiente, siguiente, QStringLiteral("Compra No. "));
    auto* idCompra = new QLabel;
    idCompra->setObjectName(QStringLiteral("idCompraLabel"));
    idCompra->setFont(bold);
    idCompra->setToolTip(QStringLiteral("Artículo que se reabastece (doble clic en la lista)"));
    bindFieldLabel(page, PurchasesPage::kIdCompra, idCompra);
    auto* proveedor = chooser(QStringLiteral("proveedorComboBox"));
    m_binder->bindChooser(PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), proveedor, PurchasesPage::kProveedor);
    auto* descripcion = new QLineEdit;
    descripcion->setObjectName(QStringLiteral("descripcionLineEdit"));
    descripcion->setPlaceholderText(PurchasesPage::kDescripcion);
    m_binder->bindLineEdit(PurchasesPage::kDescripcion, descripcion);

    auto* tipo = chooser(QStringLiteral("tipoComboBox"));
    tipo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // three fixed kinds, "ELECTRODOMESTICO" the longest
    m_binder->bindChooser(PurchasesPage::kTipos, QStringLiteral("DES"), tipo, PurchasesPage::kTipo);
    // activated fires only on a user choice, not when the combo is refilled or set from code, so
    // updates coming from the page do not re-run the type operation.
    connect(tipo, &QComboBox::activated, this, [this]() { run(PurchasesPage::kElegirTipo); });
    auto* categoria = chooser(QStringLiteral("categoriaComboBox"), true);
    m_binder->bindChooser(PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), categoria);
    // The category chooser is editable: besides the list binding, which names no field, its text
    // is bound separately to kCategoria so a typed category also reaches the page.
    m_binder->bindComboText(PurchasesPage::kCategoria, categoria);
    connect(categoria, &QComboBox::activated, this, [this]() { run(PurchasesPage::kElegirCategoria); });
    auto* subcategoria = chooser(QStringLiteral("subcategoriaComboBox"));
    m_binder->bindChooser(
        PurchasesPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), subcategoria, PurchasesPage::kSubcategoria);

    auto* cantidad = new QLineEdit;
    cantidad->setObjectName(QStringLiteral("cantidadLineEdit"));
    // Quantity accepts digits only, empty included, and is at most 60 pixels wide.
    cantidad->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cantidad));
    cantidad->setAlignment(Qt::AlignRight);
    cantidad->setMaximumWidth(60);
    m_binder->bindLineEdit(PurchasesPage::kCantidad, cantidad);
    auto* unitario = amountEdit(QStringLiteral("valorUnitarioLineEdit"), PurchasesPage::kValorUnitario);
    auto* compra = amountEdit(QStringLiteral("valorCompraLineEdit"), PurchasesPage::kValorCompra);
    auto* venta = amountEdit(QStringLiteral("valorVentaLineEdit"), PurchasesPage::kValorVenta);
    auto* barra = new QLineEdit;
    barra->setObjectName(QStringLiteral("codigoBarraLineEdit"));
    barra->setPlaceholderText(PurchasesPage::kCodigoBarra);
    m_binder->bindLineEdit(PurchasesPage::kValorUnitario, unitario);
    m_binder->bindLineEdit(PurchasesPage::kValorCompra, compra);
    m_binder->bindLineEdit(PurchasesPage::kValorVenta, venta);
    m_binder->bindLineEdit(PurchasesPage::kCodigoBarra, barra);
    // editingFinished fires on Return or when the field loses focus, so the page operation runs
    // whichever way the user leaves the unit value.
    connect(unitario, &QLineEdit::editingFinished, this, [this]() { run(PurchasesPage::kSalirValorUnitario); });

    // Three label-and-field pairs a row; the supplier takes the rest of the first, the description the free start
    // of the last.
    auto place = [grid](int row, int column, const QString& caption, QWidget* widget, int span = 1) {
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(widget, row, column + 1, 1, span);
    };
    // Resulting grid: row 0 has the number, the id and the supplier over columns 3 to 5; rows 1
    // and 2 hold three pairs each at columns 0, 2 and 4; row 3 has the description over columns 0
    // and 1, then sale value and barcode at columns 2 and 4.
    grid->addWidget(siguiente, 0, 0);
    grid->addWidget(idCompra, 0, 1);
    place(0, 2, PurchasesPage::kProveedor, proveedor, 3);
    grid->addWidget(descripcion, 3, 0, 1, 2);
    place(1, 0, PurchasesPage::kTipo, tipo);
    place(1, 2, PurchasesPage::kCategoria, categoria);
    place(1, 4, PurchasesPage::kSubcategoria, subcategoria);
    place(2, 0, PurchasesPage::kCantidad, cantidad);
    place(2, 2, PurchasesPage::kValorUnitario, unitario);
    place(2, 4, PurchasesPage::kValorCompra, compra);
    place(3, 2, PurchasesPage::kValorVenta, venta);
    place(3, 4, PurchasesPage::kCodigoBarra, barra);
    // Only the field columns 3 and 5 take extra width; column 1 keeps its content width.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoLabel"));
    foto->setFixedSize(80, 100);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(PurchasesPage::kFoto, foto);
    auto* cargar = button(PurchasesPage::kCargarFoto, QStringLiteral("cargarFotoButton"));
    m_binder->bindButton(PurchasesPage::kCargarFoto, cargar);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(foto);
    photoColumn->addWidget(cargar);
    // The photo column fills column 6 across rows 0 to 4, and row 4, otherwise empty, takes the
    // extra height so rows 0 to 3 stay compact.
    grid->addLayout(photoColumn, 0, 6, 5, 1);
    grid->setRowStretch(4, 1);
    return box;
}

QWidget* PurchasesWidget::buildSide()
{
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(3);
    // Each button's caption is also its binding key, so renaming a PurchasesPage constant changes
    // both together.
    const QList<QPair<QString, QString>> operations = {
        { PurchasesPage::kGuardar, QStringLiteral("guardarButton") },
        { PurchasesPage::kCrearProveedor, QStringLiteral("crearProveedorButton") },
        { PurchasesPage::kReporteInventario, QStringLiteral("reporteInventarioButton") },
        { PurchasesPage::kEliminar, QStringLiteral("eliminarButton") },
    };
    for (const auto& [operation, name] : operations) {
        auto* b = button(operation, name);
        m_binder->bindButton(operation, b);
        column->addWidget(b);
    }

    auto* day = new QGroupBox(PurchasesPage::kFechaDia);
    auto* dayRow = new QVBoxLayout(day);
    dayRow->setContentsMargins(6, 2, 6, 4);
    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    m_binder->bindDateEdit(PurchasesPage::kFechaDia, fecha, m_core.settings().shortDateFormat());
    // The caption drops the surrounding whitespace of kComprasDelDia, while the binding key keeps
    // it exactly as the page defines it.
    auto* compras = button(PurchasesPage::kComprasDelDia.trimmed(), QStringLiteral("comprasDelDiaButton"));
    m_binder->bindButton(PurchasesPage::kComprasDelDia, compras);
    dayRow->addWidget(fecha);
    dayRow->addWidget(compras);
    column->addWidget(day);
    column->addStretch();
    return side;
}

QWidget* PurchasesWidget::buildNavigator()
{
    PurchasesPage& page = m_core.purchases();
    m_navigator = new QWidget;
    m_navigator->setObjectName(QStringLiteral("navegadorWidget"));
    auto* row = new QHBoxLayout(m_navigator);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    // tool builds an auto-raised button with one of the current style's standard icons and appends
    // it to the row, so buttons appear left to right in creation order.
    auto tool = [this, row](QStyle::StandardPixmap icon, const QString& hint, const QString& name) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    auto* primero = tool(QStyle::SP_MediaSkipBackward, QStringLiteral("Primero"), QStringLiteral("primeroToolButton"));
    auto* ultimo = tool(QStyle::SP_MediaSkipForward, QStringLiteral("Último"), QStringLiteral("ultimoToolButton"));
    auto* eliminar
        = tool(QStyle::SP_TrashIcon, QStringLiteral("Eliminar compra"), QStringLiteral("eliminarToolButton"));
    auto* cancelar
        = tool(QStyle::SP_DialogCancelButton, QStringLiteral("Cancelar edición"), QStringLiteral("cancelarToolButton"));
    auto* refrescar
        = tool(QStyle::SP_BrowserReload, QStringLiteral("Refrescar"), QStringLiteral("refrescarToolButton"));
    row->addStretch();

    // Row 0 is selected only when the list has rows; an empty list leaves the selection as it is.
    connect(primero, &QToolButton::clicked, this, [&page]() {
        if (!page.list(PurchasesPage::kCompras).isEmpty())
            page.selectRow(PurchasesPage::kCompras, 0);
    });
    connect(ultimo, &QToolButton::clicked, this, [this, &page]() {
        // loadAll runs before the size is read, so last counts the rows after loading; with zero
        // rows last is -1 and nothing is selected or scrolled.
        page.loadAll();
        const int last = page.list(PurchasesPage::kCompras).size() - 1;
        if (last >= 0) {
            page.selectRow(PurchasesPage::kCompras, last);
            // m_compras is still null while buildNavigator runs; these lambdas read it only on a
            // click, after buildGrid has set it.
            m_compras->scrollToBottom();
        }
    });
    m_binder->bindButton(PurchasesPage::kNavegadorEliminar, eliminar);
    connect(cancelar, &QToolButton::clicked, this, [this]() {
        // An open cell editor is dropped the way Escape drops it.
        QWidget* editor = QApplication::focusWidget();
        // Only an editor inside the table gets the synthetic Escape, and focus elsewhere is left
        // alone; sendEvent delivers it before the click handler returns.
        if (editor && m_compras->isAncestorOf(editor)) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(editor, &escape);
        }
    });
    m_binder->bindButton(PurchasesPage::kNavegadorRefrescar, refrescar);
    return m_navigator;
}

QWidget* PurchasesWidget::buildGrid()
{
    PurchasesPage& page = m_core.purchases();
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    m_model = new InventoryTableModel(page, PurchasesPage::kCompras,
        { { QStringLiteral("ID"), QStringLiteral("Reg No:"), false },
            { QStringLiteral("DETALLE"), QStringLiteral("Descripcion / De la Compra"), false },
            { QStringLiteral("TIPO"), QStringLiteral("Tipo/Compra"), false },
            { QStringLiteral("CANTIDAD"), QStringLiteral("Cantidad"), false },
            { QStringLiteral("MES1"), QStringLiteral("Valor/Unitario"), true },
            { QStringLiteral("VALOR"), QStringLiteral("Valor/Compra"), true },
            { QStringLiteral("VENTA"), QStringLiteral("Valor/Venta"), true },
            { QStringLiteral("TIPO2"), QStringLiteral("Categoria"), false },
            { QStringLiteral("SUBCATEGORIA"), QStringLiteral("SUBCATEGORIA"), false } },
        this);
    // Whether a column can be edited is decided by the page, not by the model.
    m_model->editable = [&page](const QString& column) { return page.isEditable(column); };
    // A cell edit selects its row, sets the column and the new text as page fields, then runs
    // kEditar: typing 5000 into VALOR on row 2 gives selectRow(2), kEditarColumna VALOR,
    // kEditarValor 5000, then run(kEditar), so both fields are in place before the operation runs.
    m_model->write = [this, &page](int r, const QString& column, const QString& text) {
        page.selectRow(PurchasesPage::kCompras, r);
        page.setField(PurchasesPage::kEditarColumna, column);
        page.setField(PurchasesPage::kEditarValor, text);
        run(PurchasesPage::kEditar);
    };
    m_model->hasMore = [&page]() { return page.canLoadMore(); };
    m_model->loadMore = [&page]() { page.loadMore(); };

    m_compras = new QTableView;
    m_compras->setObjectName(QStringLiteral("comprasTableView"));
    m_compras->setModel(m_model);
    auto* delegate = new InventoryCellDelegate(page, *m_model, m_compras);
    delegate->pickFrom(QStringLiteral("TIPO2"), PurchasesPage::kCategoriasLista, QStringLiteral("CATEGORIA"));
    delegate->digitsOnly(QStringLiteral("VALOR"));
    delegate->digitsOnly(QStringLiteral("VENTA"));
    m_compras->setItemDelegate(delegate);
    m_compras->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_compras->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click makes the row the restock target; a cell is edited by typing into it, F2 or a second click.
    m_compras->setEditTriggers(
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Double-click is not among the edit triggers set above, so it reaches the doubleClicked
    // handler below instead of opening an editor.
    m_compras->setAlternatingRowColors(true);
    m_compras->verticalHeader()->hide();
    m_compras->verticalHeader()->setDefaultSectionSize(22);
    sizeGridColumns(m_compras, { 46, 0, 72, 56, 98, 98, 98, 84, 100 });
    // Selection reaches the page through bindGridSelection and the currentRowChanged handler
    // below, which skips invalid indexes, as when the selection is cleared, and rows past the end
    // of the page's list.
    bindGridSelection(page, PurchasesPage::kCompras, m_compras);
    connect(m_compras->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [&page](const QModelIndex& current) {
            if (current.isValid() && current.row() < page.list(PurchasesPage::kCompras).size())
                page.selectRow(PurchasesPage::kCompras, current.row());
        });
    // The row is selected before kSeleccionar runs, so the operation sees the row that was
    // double-clicked.
    connect(m_compras, &QTableView::doubleClicked, this, [this, &page](const QModelIndex& index) {
        page.selectRow(PurchasesPage::kCompras, index.row());
        run(PurchasesPage::kSeleccionar);
    });

    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoListaLabel"));
    foto->setFixedSize(128, 160);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(PurchasesPage::kFotoLista, foto);

    row->addWidget(m_compras, 1);
    // Top alignment keeps the fixed 128 by 160 picture, the same 4:5 shape as the form's 80 by 100
    // one, at the top of the row as the grid grows.
    row->addWidget(foto, 0, Qt::AlignTop);
    return area;
}
