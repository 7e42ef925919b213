/*
 * Builds the custody page. A search bar works by client name and record number, above a table of
 * the articles in custody. The table loads rows on demand and edits category and subcategory
 * through pick lists. The chosen row's photo sits beside the table, and a panel below moves the
 * chosen contract to the sales inventory. Widgets are bound to CustodyPage through one PageBinder,
 * and every operation runs with the interaction passed in, which is held by reference, like core.
 * An event filter on the two search boxes stores the box's text and runs a key operation on each
 * typed key.
 */
#include "ui/CustodyWidget.h"

#include "app/Core.h"
#include "contracts/CustodyPage.h"
#include "contracts/ExportPage.h"
#include "contracts/PortfolioPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/PageListModel.h"
#include "ui/WidgetInteraction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit* lineEdit(const QString& objectName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    // The tooltip carries the page's field name; the edit gets its parent from the layout it is
    // placed in.
    edit->setToolTip(hint);
    return edit;
}

void digitsOnly(QLineEdit* edit)
{
    // The whole text must match [0-9]*, so an empty box is accepted and any other character is
    // refused. The validator is owned by the edit.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

QPushButton* button(const QString& caption, const QString& objectName, const QString& hint = {})
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    // Without a hint, the tooltip repeats the caption: the inventory button's tooltip is its
    // caption, and the export button's is its own hint.
    b->setToolTip(hint.isEmpty() ? caption : hint);
    return b;
}

// A caption that shows the chosen contract's value, or its own text while there is none.
QLabel* captionLabel(Page& page, const QString& label, const QString& objectName, QObject* context)
{
    auto* caption = new QLabel(label);
    caption->setObjectName(objectName);
    // For example, a field value of "" leaves the caption showing the label text, and "1042"
    // replaces the text with 1042.
    auto show = [caption, label](const QString& value) { caption->setText(value.isEmpty() ? label : value); };
    show(page.field(label));
    // The current value is shown once; after that, each fieldChanged for this name updates it, and
    // changes to other fields are ignored. The connection uses context as its receiver, so it ends
    // when that object is destroyed.
    QObject::connect(&page, &Page::fieldChanged, context, [show, label](const QString& changed, const QString& value) {
        if (changed == label)
            show(value);
    });
    return caption;
}

} // namespace

CustodyWidget::CustodyWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
    , m_page(core.custody())
    , m_binder(new PageBinder(core.custody(), ui, this))
{
    setObjectName(QStringLiteral("custodyWidget"));

    // Search bar.
    m_buscarCliente = lineEdit(QStringLiteral("buscarClienteLineEdit"), CustodyPage::kBuscarCliente);
    m_buscarRegistro = lineEdit(QStringLiteral("buscarRegistroLineEdit"), CustodyPage::kBuscarRegistro);
    // The record box has a placeholder instead of a label and takes digits only.
    m_buscarRegistro->setPlaceholderText(CustodyPage::kBuscarRegistro);
    digitsOnly(m_buscarRegistro);
    m_buscarRegistro->setMaximumWidth(120);
    m_binder->bindLineEdit(CustodyPage::kBuscarCliente, m_buscarCliente);
    m_binder->bindLineEdit(CustodyPage::kBuscarRegistro, m_buscarRegistro);
    // Both boxes run through eventFilter below on every key press.
    m_buscarCliente->installEventFilter(this);
    m_buscarRegistro->installEventFilter(this);
    auto* inventario = button(CustodyPage::kInventario, QStringLiteral("inventarioRetroventaButton"));
    m_binder->bindButton(CustodyPage::kInventario, inventario);
    auto* search = new QHBoxLayout;
    auto* buscarLabel = new QLabel(CustodyPage::kBuscarCliente);
    buscarLabel->setBuddy(m_buscarCliente);
    search->addWidget(buscarLabel);
    search->addWidget(m_buscarCliente, 1);
    search->addSpacing(12);
    search->addWidget(m_buscarRegistro);
    search->addStretch(1);
    search->addWidget(inventario);

    // The articles in custody; category and subcategory are edited in place from their pick lists.
    m_articles = new QTableView;
    m_articles->setObjectName(QStringLiteral("articulosTableView"));
    // The model reads its rows from the page's kArticulos list. The first column is the model's
    // row number, and the two amount columns carry true. The TIPO and CATEGORIA entries each add
    // two page operation names.
    auto* model = new PageListModel(m_page, CustodyPage::kArticulos, ui,
        {
            { PageListModel::kRowNumber, QStringLiteral("No") },
            { QStringLiteral("REGISTRO"), QStringLiteral("ID\nRegistro") },
            { QStringLiteral("CEDULA"), QStringLiteral("Identificacion") },
            { QStringLiteral("NOMBRES"), QStringLiteral("Clientes") },
            { QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion Del\nArticulo") },
            { QStringLiteral("CAPITAL"), QStringLiteral("Precio/\nCompra"), true },
            { QStringLiteral("EVALUO"), QStringLiteral("P.Prorroga/\nMensual"), true },
            { QStringLiteral("FECHAI"), QStringLiteral("Fecha(i)/\nContrato") },
            { QStringLiteral("FECHAGRACIA"), QStringLiteral("Fecha(f)/\nPlazo Extra") },
            { QStringLiteral("TIPO"), QStringLiteral("Subcategoria"), false, CustodyPage::kFilaSubcategoria,
                CustodyPage::kEditarSubcategoria },
            { QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), false, CustodyPage::kFilaCategoria,
                CustodyPage::kEditarCategoria },
        },
        this);
    // The model calls these to ask whether the page has more rows and to fetch them. They capture
    // this, and the model is a child of this widget, so it cannot outlive the widget.
    model->hasMore = [this]() { return m_page.canLoadMore(); };
    model->loadMore = [this]() { m_page.loadMore(); };
    bindPageList(m_page, CustodyPage::kArticulos, m_articles, model, ui, CustodyPage::kInsertarFila);
    // Delegates are placed by columnOf, so they follow TIPO and CATEGORIA if the column list is
    // reordered. The widths and the stretch below are set by index and do not follow.
    m_articles->setItemDelegateForColumn(model->columnOf(QStringLiteral("TIPO")),
        new PickListDelegate(m_page, CustodyPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), true, this));
    m_articles->setItemDelegateForColumn(model->columnOf(QStringLiteral("CATEGORIA")),
        new PickListDelegate(m_page, CustodyPage::kCategorias, QStringLiteral("CATEGORIA"), true, this));
    QHeaderView* header = m_articles->horizontalHeader();
    header->setStretchLastSection(false);
    // Two-line captions keep the eleven columns beside the picture on a 1024 x 768 screen.
    const QList<int> widths { 30, 52, 90, 96, 112, 96, 88, 80, 80, 80, 76 };
    for (int i = 0; i < widths.size(); ++i)
        header->resizeSection(i, widths.at(i));
    // Index 4 is the article description, which takes the spare width.
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    connect(m_articles, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is selected in the page before kElegir runs, so the operation acts on the
        // article that was double-clicked.
        m_page.selectRow(CustodyPage::kArticulos, index.row());
        m_page.run(CustodyPage::kElegir, m_ui);
    });

    auto* photo = new QLabel;
    photo->setObjectName(QStringLiteral("fotoLabel"));
    photo->setFixedSize(136, 170); // the stored 160 x 200, a little smaller
    photo->setFrameShape(QFrame::StyledPanel);
    photo->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(CustodyPage::kFoto, photo);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_articles, 1);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo);
    // The stretch under the photo keeps it at the top of its column.
    photoColumn->addStretch();
    middle->addLayout(photoColumn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(search);
    layout->addLayout(middle, 1);
    // The export panel sits under the table at its natural height; only the middle row takes spare
    // height.
    layout->addWidget(buildExportPanel());
}

QWidget* CustodyWidget::buildExportPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Pasar a Inventario de Ventas"));
    box->setObjectName(QStringLiteral("pasarVentasGroupBox"));
    // Two grid rows hold the chosen contract's details, and the export button spans both rows at
    // column 7.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    QLabel* registro = captionLabel(m_page, CustodyPage::kRegistro, QStringLiteral("registroLabel"), this);
    QFont bold = registro->font();
    bold.setBold(true);
    // The record number is drawn bold and two points larger, and kept at least 70 pixels wide.
    bold.setPointSize(bold.pointSize() + 2);
    registro->setFont(bold);
    registro->setMinimumWidth(70);
    QLabel* categoria = captionLabel(m_page, CustodyPage::kCategoria, QStringLiteral("categoriaLabel"), this);
    QLabel* subcategoria = captionLabel(m_page, CustodyPage::kSubcategoria, QStringLiteral("subcategoryLabel"), this);

    auto* identificacion = lineEdit(QStringLiteral("identificacionLineEdit"), CustodyPage::kIdentificacion);
    auto* descripcion = lineEdit(QStringLiteral("descripcionLineEdit"), CustodyPage::kDescripcion);
    auto* compra = lineEdit(QStringLiteral("precioCompraLineEdit"), CustodyPage::kPrecioCompra);
    auto* venta = lineEdit(QStringLiteral("precioVentaLineEdit"), CustodyPage::kPrecioVenta);
    // Identity, description and purchase price are display only; the sale price is the one value
    // typed here.
    for (QLineEdit* readOnly : { identificacion, descripcion, compra })
        readOnly->setReadOnly(true);
    // Both amounts get the digit validator, right alignment, a 120-pixel cap and select-all on
    // click. The read-only purchase price gets them too.
    for (QLineEdit* amount : { compra, venta }) {
        digitsOnly(amount);
        amount->setAlignment(Qt::AlignRight);
        amount->setMaximumWidth(120);
        AmountLineEdit::selectAllOnClick(amount);
    }
    identificacion->setMaximumWidth(120);
    m_binder->bindLineEdit(CustodyPage::kIdentificacion, identificacion);
    m_binder->bindLineEdit(CustodyPage::kDescripcion, descripcion);
    m_binder->bindLineEdit(CustodyPage::kPrecioCompra, compra);
    m_binder->bindLineEdit(CustodyPage::kPrecioVenta, venta);
    auto* exportar = button(
        CustodyPage::kExportar, QStringLiteral("exportarButton"), QStringLiteral("Exportacion a Compras Directas"));
    m_binder->bindButton(CustodyPage::kExportar, exportar);

    grid->addWidget(registro, 0, 0);
    grid->addWidget(new QLabel(CustodyPage::kIdentificacion), 0, 1);
    grid->addWidget(identificacion, 0, 2);
    grid->addWidget(new QLabel(CustodyPage::kDescripcion), 0, 3);
    // The description spans columns 4 to 6, above the purchase price, the sale price label and the
    // sale price.
    grid->addWidget(descripcion, 0, 4, 1, 3);
    grid->addWidget(categoria, 1, 0, 1, 1);
    grid->addWidget(subcategoria, 1, 1, 1, 2);
    grid->addWidget(new QLabel(CustodyPage::kPrecioCompra), 1, 3);
    grid->addWidget(compra, 1, 4);
    grid->addWidget(new QLabel(CustodyPage::kPrecioVenta), 1, 5);
    grid->addWidget(venta, 1, 6);
    grid->addWidget(exportar, 0, 7, 2, 1);
    // Column 4 takes the spare width, shared by the description and the purchase price.
    grid->setColumnStretch(4, 1);
    return box;
}

bool CustodyWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Only key presses on line edits reach the search logic. In this constructor the filter is
    // installed only on the two search boxes.
    if (!edit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys with no text, such as the arrows, and control characters other than Backspace pass
    // straight on. Enter carries a carriage return, so it does not search.
    if (typed.isEmpty() || (!typed.at(0).isPrint() && typed.at(0) != QLatin1Char('\b')))
        return QWidget::eventFilter(watched, event);
    // Every key searches with the box's text as it was before that key; the key then goes on to the box.
    const bool byCliente = edit == m_buscarCliente;
    // Worked case: the client box holds "GAR" and the user types c, so kTeclaCliente runs with
    // "GAR" and the box then becomes "GARC". Backspace on "GARC" searches with "GARC" and leaves
    // "GAR". Any box other than the client box is taken as the record box.
    m_page.setField(byCliente ? CustodyPage::kBuscarCliente : CustodyPage::kBuscarRegistro, edit->text());
    m_page.run(byCliente ? CustodyPage::kTeclaCliente : CustodyPage::kTeclaRegistro, m_ui);
    // Names are kept in capitals: a lower-case letter goes into the box as its capital.
    if (byCliente && typed.size() == 1 && typed.at(0).isLower()) {
        edit->insert(typed.toUpper());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
