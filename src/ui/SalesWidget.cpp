/*
 * Builds the sales page of the operation window as four stacked strips: the sale being entered,
 * the search fields, the cost addition, and the article grid with its photo. PageBinder ties each
 * field and button to a SalesPage field or operation. Other actions call run, which hands an
 * operation name to SalesPage together with the shared WidgetInteraction. Helpers kept to file
 * level bind a label to a page field, keep a grid's current row in step with the page's selection,
 * and size grid columns. InventoryCellDelegate gives chosen grid columns a combo box drawn from a
 * page list or a digits-only editor. Edits in the grid go back to the page through the model's
 * write callback.
 */
#include "ui/SalesWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "db/Query.h"
#include "inventory/InventoryTableModel.h"
#include "inventory/SalesPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"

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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QValidator* digits(QObject* parent)
{
    // Only ASCII digits are accepted. The empty match lets the field be cleared, and signs or
    // separators are refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    return b;
}

// A width of 0 leaves the width to the layout.
QLineEdit* lineEdit(const QString& objectName, const QString& hint = {}, int width = 0)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

AmountLineEdit* amountEdit(const QString& objectName, int width)
{
    auto* edit = new AmountLineEdit;
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

void bindFieldLabel(Page& page, const QString& field, QLabel* label, const QString& before)
{
    // The current value is set right away, because fieldChanged only reports later changes.
    // Example: with before "Venta No. " and a value of 57, the label reads "Venta No. 57". The
    // label is the connection's context, so the update stops once the label is gone.
    label->setText(before + page.field(field));
    QObject::connect(
        &page, &Page::fieldChanged, label, [label, field, before](const QString& changed, const QString& value) {
            if (changed == field)
                label->setText(before + value);
        });
}

void bindGridSelection(Page& page, const QString& list, QTableView* view)
{
    // `page` is captured by reference, so it must outlive the view.
    auto showSelected = [&page, list, view]() {
        const int row = page.selectedRow(list);
        QModelIndex current = view->currentIndex();
        // Nothing happens when there is no selection (-1), when the row is out of the model's
        // range, or when the row is already current. The last check keeps the grid's own
        // currentChanged handler, which selects the row on the page, from starting the same update
        // again.
        if (row < 0 || row >= view->model()->rowCount() || (current.isValid() && current.row() == row))
            return;
        // The current column is kept. When there is no current cell, column 1 is used instead.
        const QModelIndex wanted = view->model()->index(row, current.isValid() ? current.column() : 1);
        view->selectionModel()->setCurrentIndex(
            wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QObject::connect(&page, &Page::selectionChanged, view, [showSelected, list](const QString& changed, int) {
        if (changed == list)
            showSelected();
    });
    // A reset reloads the rows and drops the view's current index, so the page's selection is
    // applied again.
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, showSelected);
}

void sizeGridColumns(QTableView* view, const QList<int>& widths)
{
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(24);
    // Extra widths beyond the header's columns are ignored. A positive width is never narrower
    // than the header's own hint. Zero or less stretches the column, and since the last section no
    // longer stretches, those columns alone share the spare room.
    for (int column = 0; column < widths.size() && column < header->count(); ++column) {
        if (widths.at(column) > 0)
            header->resizeSection(column, std::max(widths.at(column), header->sectionSizeHint(column)));
        else
            header->setSectionResizeMode(column, QHeaderView::Stretch);
    }
}

InventoryCellDelegate::InventoryCellDelegate(Page& page, InventoryTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_page(page)
    , m_model(model)
{
}

void InventoryCellDelegate::pickFrom(const QString& column, const QString& list, const QString& listColumn)
{
    m_pickLists.insert(column, PickList { list, listColumn });
}

void InventoryCellDelegate::digitsOnly(const QString& column) { m_digits << column; }

QWidget* InventoryCellDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cell's column is identified by name through the model's column list, so pickFrom and
    // digitsOnly refer to RowSet names.
    const QString column = m_model.columns().value(index.column()).name;
    const auto pick = m_pickLists.constFind(column);
    if (pick != m_pickLists.constEnd()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("celdaComboBox"));
        combo->setEditable(true);
        // The combo is filled from the page list each time an editor opens, so it shows that
        // list's current rows. Because the combo is editable, text that is not in the list can
        // still be entered.
        const RowSet rows = m_page.list(pick->list);
        for (int row = 0; row < rows.size(); ++row)
            combo->addItem(toText(rows.value(row, pick->column)));
        return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A pick list takes precedence: a column registered with both pickFrom and digitsOnly gets the
    // combo with no validator.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && m_digits.contains(column))
        edit->setValidator(digits(edit));
    return editor;
}

void InventoryCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The combo shows the cell's text even when it matches no item.
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void InventoryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Whatever the combo shows is written, whether it was typed or picked.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

SalesWidget::SalesWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("salesWidget"));
    // The binder is created before the build functions below because each of them binds its
    // widgets through m_binder.
    m_binder = new PageBinder(m_core.sales(), m_ui, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(buildSaleBar());
    layout->addWidget(buildSearchBar());
    layout->addWidget(buildAdditionBar());
    layout->addWidget(buildGrid(), 1);
}

void SalesWidget::run(const QString& operation) { m_core.sales().run(operation, m_ui); }

QWidget* SalesWidget::buildSaleBar()
{
    SalesPage& page = m_core.sales();
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    auto* box = new QGroupBox(QStringLiteral("Ventas/Directas"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    auto* registro = new QLabel;
    registro->setObjectName(QStringLiteral("registroLabel"));
    registro->setMinimumWidth(70);
    QFont bold = registro->font();
    bold.setBold(true);
    registro->setFont(bold);
    // The label has an empty prefix and shows the kRegistro field as it is.
    bindFieldLabel(page, SalesPage::kRegistro, registro);
    auto* articulo = lineEdit(QStringLiteral("articuloLineEdit"), SalesPage::kArticulo);
    auto* cantidad = lineEdit(QStringLiteral("cantidadLineEdit"), {}, 50);
    cantidad->setValidator(digits(cantidad));
    cantidad->setAlignment(Qt::AlignRight);
    auto* precio = amountEdit(QStringLiteral("precioLineEdit"), 100);
    auto* total = amountEdit(QStringLiteral("totalLineEdit"), 110);
    total->setReadOnly(true);
    total->setFont(bold);
    auto* costo = new QLabel;
    costo->setObjectName(QStringLiteral("costoLabel"));
    bindFieldLabel(page, SalesPage::kCosto, costo, QStringLiteral("Costo  "));
    m_binder->bindLineEdit(SalesPage::kArticulo, articulo);
    m_binder->bindLineEdit(SalesPage::kCantidad, cantidad);
    m_binder->bindLineEdit(SalesPage::kPrecio, precio);
    m_binder->bindLineEdit(SalesPage::kTotal, total);
    // editingFinished fires on Enter or when focus leaves the field, so both run the page's exit
    // operation.
    connect(cantidad, &QLineEdit::editingFinished, this, [this]() { run(SalesPage::kSalirCantidad); });
    connect(precio, &QLineEdit::editingFinished, this, [this]() { run(SalesPage::kSalirPrecio); });

    grid->addWidget(new QLabel(SalesPage::kRegistro), 0, 0);
    grid->addWidget(registro, 0, 1);
    grid->addWidget(articulo, 0, 2, 1, 3);
    grid->addWidget(new QLabel(SalesPage::kCantidad.trimmed()), 0, 5);
    grid->addWidget(cantidad, 0, 6);
    grid->addWidget(new QLabel(SalesPage::kPrecio), 0, 7);
    grid->addWidget(precio, 0, 8);
    grid->addWidget(new QLabel(SalesPage::kTotal), 0, 9);
    grid->addWidget(total, 0, 10);

    auto* vender = button(SalesPage::kVender, QStringLiteral("venderButton"));
    vender->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    auto* factura = button(QStringLiteral("Factura"), QStringLiteral("facturaButton"));
    factura->setToolTip(SalesPage::kFactura);
    factura->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    auto* inventario = button(QStringLiteral("Inventario"), QStringLiteral("inventarioButton"));
    inventario->setToolTip(SalesPage::kInventario);
    inventario->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto* revertir = new QToolButton;
    revertir->setObjectName(QStringLiteral("revertirButton"));
    revertir->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    revertir->setToolTip(QStringLiteral("Revertir la última venta"));
    m_binder->bindButton(SalesPage::kVender, vender);
    m_binder->bindButton(SalesPage::kFactura, factura);
    m_binder->bindButton(SalesPage::kInventario, inventario);
    m_binder->bindButton(SalesPage::kRevertir, revertir);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(costo);
    buttons->addStretch();
    buttons->addWidget(vender);
    buttons->addWidget(factura);
    buttons->addWidget(inventario);
    buttons->addWidget(revertir);
    // The buttons take row 1 across all eleven grid columns. Column 2, which holds the article
    // field, stretches.
    grid->addLayout(buttons, 1, 0, 1, 11);
    grid->setColumnStretch(2, 1);

    auto* sumar = button(SalesPage::kSumar, QStringLiteral("sumarButton"));
    m_binder->bindButton(SalesPage::kSumar, sumar);
    row->addWidget(box, 1);
    row->addWidget(sumar, 0, Qt::AlignBottom);
    return bar;
}

QWidget* SalesWidget::buildSearchBar()
{
    SalesPage& page = m_core.sales();
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);

    auto* buscarId = lineEdit(QStringLiteral("buscarIdLineEdit"), SalesPage::kBuscarId, 150);
    m_buscarDetalle = lineEdit(QStringLiteral("buscarDetalleLineEdit"), SalesPage::kBuscarDetalle, 170);
    m_codigoBarra = lineEdit(QStringLiteral("codigoBarraLineEdit"), SalesPage::kCodigoBarra, 150);
    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    auto* ventasDelDia = button(SalesPage::kVentasDelDia, QStringLiteral("ventasDelDiaButton"));
    auto* siguiente = new QLabel;
    siguiente->setObjectName(QStringLiteral("siguienteLabel"));
    bindFieldLabel(page, SalesPage::kSiguiente, siguiente, QStringLiteral("Venta No. "));

    m_binder->bindLineEdit(SalesPage::kBuscarId, buscarId);
    m_binder->bindLineEdit(SalesPage::kBuscarDetalle, m_buscarDetalle);
    m_binder->bindLineEdit(SalesPage::kCodigoBarra, m_codigoBarra);
    m_binder->bindDateEdit(SalesPage::kFechaDia, fecha, m_core.settings().shortDateFormat());
    m_binder->bindButton(SalesPage::kVentasDelDia, ventasDelDia);
    // The ID search runs only on Enter, not while typing.
    connect(buscarId, &QLineEdit::returnPressed, this, [this]() { run(SalesPage::kBuscarPorId); });
    // Key presses in the detail search go through eventFilter before the field sees them.
    m_buscarDetalle->installEventFilter(this);

    // A scanner types the digits a few milliseconds apart and ends with Enter: Enter looks the code up at once and
    // the pause never ends; a person who types and stops gets the lookup 300 ms after the last change.
    m_barcodePause = new QTimer(this);
    m_barcodePause->setObjectName(QStringLiteral("barcodePauseTimer"));
    m_barcodePause->setSingleShot(true);
    m_barcodePause->setInterval(kBarcodePauseMs);
    // start() restarts a running timer, so only the last change counts. textChanged also fires
    // when the page sets or clears the field; the timeout ignores a blank field.
    connect(m_codigoBarra, &QLineEdit::textChanged, m_barcodePause, qOverload<>(&QTimer::start));
    connect(m_barcodePause, &QTimer::timeout, this, [this]() {
        if (!m_codigoBarra->text().trimmed().isEmpty())
            run(SalesPage::kBarraPausa);
    });
    connect(m_codigoBarra, &QLineEdit::returnPressed, this, [this]() {
        // Stopping the timer before the lookup keeps a pending pause from firing a second lookup
        // of the same code.
        m_barcodePause->stop();
        run(SalesPage::kBarraEnter);
        // Emptying the field is a change too: no pause is pending after Enter.
        m_barcodePause->stop();
    });

    row->addWidget(buscarId);
    row->addWidget(m_buscarDetalle);
    row->addWidget(m_codigoBarra);
    row->addSpacing(8);
    row->addWidget(fecha);
    row->addWidget(ventasDelDia);
    row->addStretch();
    row->addWidget(siguiente);
    return bar;
}

QWidget* SalesWidget::buildAdditionBar()
{
    auto* box = new QGroupBox(QStringLiteral("Adicion al precio de  Compra (costo)."));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 4);
    auto* idReg = lineEdit(QStringLiteral("idRegLineEdit"), {}, 50);
    // Id, detail and capital are read-only. Only the addition and the sale value can be typed
    // into.
    idReg->setReadOnly(true);
    auto* detalle = lineEdit(QStringLiteral("detalleCompraLineEdit"));
    detalle->setReadOnly(true);
    detalle->setMinimumWidth(80);
    auto* capital = amountEdit(QStringLiteral("valorCapitalLineEdit"), 80);
    capital->setReadOnly(true);
    auto* adicion = amountEdit(QStringLiteral("valorAdicionLineEdit"), 80);
    auto* venta = amountEdit(QStringLiteral("valorALaVentaLineEdit"), 80);
    auto* actualizar = button(SalesPage::kActualizar, QStringLiteral("actualizarButton"));
    m_binder->bindLineEdit(SalesPage::kIdReg, idReg);
    m_binder->bindLineEdit(SalesPage::kDetalleCompra, detalle);
    m_binder->bindLineEdit(SalesPage::kValorCapital, capital);
    m_binder->bindLineEdit(SalesPage::kValorAdicion, adicion);
    m_binder->bindLineEdit(SalesPage::kValorALaVenta, venta);
    m_binder->bindButton(SalesPage::kActualizar, actualizar);
    // Each pair puts a caption before its field. Only the detail field stretches.
    for (const auto& [caption, widget] : QList<QPair<QString, QWidget*>> { { SalesPage::kIdReg, idReg },
             { SalesPage::kDetalleCompra, detalle }, { SalesPage::kValorCapital, capital },
             { SalesPage::kValorAdicion, adicion }, { SalesPage::kValorALaVenta, venta } }) {
        row->addWidget(new QLabel(caption));
        row->addWidget(widget, widget == detalle ? 1 : 0);
    }
    row->addWidget(actualizar);
    return box;
}

QWidget* SalesWidget::buildGrid()
{
    SalesPage& page = m_core.sales();
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    m_model = new InventoryTableModel(page, SalesPage::kArticulos,
        { { QString(), QStringLiteral("No"), false }, { QStringLiteral("ID"), QStringLiteral("IDRegistro"), false },
            { QStringLiteral("DETALLE"), QStringLiteral("Articulos"), false },
            { QStringLiteral("CANTIDAD"), QStringLiteral("Cantidad"), false },
            { QStringLiteral("SUBCATEGORIA"), QStringLiteral("Sub-categoria"), false },
            { QStringLiteral("VENTA"), QStringLiteral("Valor/Venta"), true },
            { QStringLiteral("VALOR"), QStringLiteral("Valor/Compra"), true },
            { QStringLiteral("REGISTRO"), QStringLiteral("IdREG/Articulo"), false },
            { QStringLiteral("TIPO2"), QStringLiteral("Categoria"), false },
            { QStringLiteral("MES1"), QStringLiteral("Costo / Unitario"), true } },
        this);
    // Editability is decided per column by the page.
    m_model->editable = [&page](const QString& column) { return page.isEditable(column); };
    // Writing a cell selects its row and sets kEditarColumna and kEditarValor before kEditar runs,
    // because the operation reads all three from the page.
    m_model->write = [this, &page](int r, const QString& column, const QString& text) {
        page.selectRow(SalesPage::kArticulos, r);
        page.setField(SalesPage::kEditarColumna, column);
        page.setField(SalesPage::kEditarValor, text);
        run(SalesPage::kEditar);
    };
    // Loading further rows is left to the page. The model asks the page whether more rows exist
    // and tells it to load them.
    m_model->hasMore = [&page]() { return page.canLoadMore(); };
    m_model->loadMore = [&page]() { page.loadMore(); };

    m_articulos = new QTableView;
    m_articulos->setObjectName(QStringLiteral("articulosTableView"));
    m_articulos->setModel(m_model);
    // The delegate is parented to the grid and is deleted with it.
    auto* delegate = new InventoryCellDelegate(page, *m_model, m_articulos);
    delegate->pickFrom(QStringLiteral("SUBCATEGORIA"), SalesPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"));
    delegate->pickFrom(QStringLiteral("TIPO2"), SalesPage::kCategorias, QStringLiteral("CATEGORIA"));
    delegate->digitsOnly(QStringLiteral("CANTIDAD"));
    delegate->digitsOnly(QStringLiteral("MES1"));
    m_articulos->setItemDelegate(delegate);
    m_articulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_articulos->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click chooses the article to sell; a cell is edited by typing into it, F2 or a second click.
    m_articulos->setEditTriggers(
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_articulos->setAlternatingRowColors(true);
    m_articulos->verticalHeader()->hide();
    m_articulos->verticalHeader()->setDefaultSectionSize(22);
    // One width per model column, ten in all. The 0 for Articulos makes that column take the spare
    // width.
    sizeGridColumns(m_articulos, { 28, 60, 0, 56, 110, 96, 96, 60, 100, 96 });
    bindGridSelection(page, SalesPage::kArticulos, m_articulos);
    const int subcategoria = m_model->columnOf(QStringLiteral("SUBCATEGORIA"));
    connect(m_articulos->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this, &page, subcategoria](const QModelIndex& current, const QModelIndex& previous) {
            // Leaving the subcategory cell for another column runs kSalirSubcategoria on the row
            // that was left, after selecting that row. Moving up or down within the subcategory
            // column does not run it. The size checks skip rows the page's list does not hold.
            if (previous.isValid() && previous.column() == subcategoria && current.column() != subcategoria
                && previous.row() < page.list(SalesPage::kArticulos).size()) {
                page.selectRow(SalesPage::kArticulos, previous.row());
                run(SalesPage::kSalirSubcategoria);
            }
            if (current.isValid() && current.row() < page.list(SalesPage::kArticulos).size())
                page.selectRow(SalesPage::kArticulos, current.row());
        });
    connect(m_articulos, &QTableView::doubleClicked, this, [this, &page](const QModelIndex& index) {
        // The row is selected first, because kSeleccionar works on the page's selected row.
        page.selectRow(SalesPage::kArticulos, index.row());
        run(SalesPage::kSeleccionar);
    });

    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoLabel"));
    foto->setFixedSize(128, 160);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    // The photo of the page's kFoto field is shown in a fixed 128 × 160 frame.
    m_binder->bindPicture(SalesPage::kFoto, foto);

    row->addWidget(m_articulos, 1);
    row->addWidget(foto, 0, Qt::AlignTop);
    return area;
}

// "Buscar por Detalle" takes letters (entered in capitals), blanks and backspace; each of them first searches
// with the text already in the field.
bool SalesWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the detail search are handled here; everything else goes to the default
    // filter.
    if (watched != m_buscarDetalle || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Backtab are let through so focus can still leave the field.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const QString text = key->text();
    // A letter is one ASCII character, so 'ñ' or an accented letter is refused. Shift is allowed.
    const bool letter = text.size() == 1 && text.front().unicode() < 128 && text.front().isLetter();
    const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Space;
    // Every other key, and any key held with Ctrl or Alt, is swallowed. That covers digits, Enter
    // and Ctrl+V.
    if ((!letter && !editing) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    run(SalesPage::kTeclaDetalle);
    if (letter) {
        // The letter is inserted by hand in capitals and the event is consumed, so 'a' enters "A".
        // Backspace and space return false and are edited by the field itself.
        m_buscarDetalle->insert(text.toUpper());
        return true;
    }
    return false;
}
