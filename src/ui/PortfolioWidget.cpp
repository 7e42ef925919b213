/*
 * Builds the portfolio page as a thin view: each field, button, picture and list is handed to
 * PortfolioPage through m_binder or the page-list helpers, so the widget holds no data of its own.
 * The constructor lays out a search row, the portfolio table beside a photo, and two panels from
 * buildSalesPanel and buildReturnPanel, which bind through m_binder and so rely on it being
 * created in the initializer list. eventFilter watches the search box and runs the page's key
 * operation on each printable key or backspace before the box receives the key.
 */
#include "ui/PortfolioWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "contracts/CustodyPage.h"
#include "contracts/ExportPage.h"
#include "contracts/PortfolioPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/PageListModel.h"
#include "ui/WidgetInteraction.h"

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
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Every line edit on this page gets an object name and a tooltip; callers pass the PortfolioPage
// field name as the tooltip.
QLineEdit* lineEdit(const QString& objectName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setToolTip(hint);
    return edit;
}

// Amount fields accept only digits and dots, empty included, are right-aligned and select their
// whole text on a click; the validator is parented to the edit, so it is deleted with it.
QLineEdit* amountEdit(const QString& objectName, const QString& hint)
{
    QLineEdit* edit = lineEdit(objectName, hint);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    edit->setAlignment(Qt::AlignRight);
    AmountLineEdit::selectAllOnClick(edit);
    return edit;
}

QPushButton* button(const QString& caption, const QString& objectName, const QString& hint)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    return b;
}

// Both panels take their grid from here, so they share the same margins and spacing.
QGridLayout* panelGrid(QGroupBox* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    return grid;
}

} // namespace

PortfolioWidget::PortfolioWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
    , m_page(core.portfolio())
    , m_binder(new PageBinder(core.portfolio(), ui, this))
{
    setObjectName(QStringLiteral("portfolioWidget"));

    // The search text is bound as a page field and is also filtered here: the installed filter
    // lets eventFilter see each key before the line edit does.
    m_buscar = lineEdit(QStringLiteral("buscarLineEdit"), PortfolioPage::kBuscar);
    m_binder->bindLineEdit(PortfolioPage::kBuscar, m_buscar);
    m_buscar->installEventFilter(this);
    auto* inventario = button(PortfolioPage::kInventario, QStringLiteral("inventarioCarteraButton"),
        QStringLiteral("Inventario de Cartera Vencida"));
    m_binder->bindButton(PortfolioPage::kInventario, inventario);
    auto* search = new QHBoxLayout;
    auto* buscarLabel = new QLabel(PortfolioPage::kBuscar);
    buscarLabel->setBuddy(m_buscar);
    search->addWidget(buscarLabel);
    search->addWidget(m_buscar);
    search->addStretch(1);
    search->addWidget(inventario);

    // The portfolio; the subcategory is picked from its list only, the category typed or picked.
    m_cartera = new QTableView;
    m_cartera->setObjectName(QStringLiteral("carteraTableView"));
    auto* model = new PageListModel(m_page, PortfolioPage::kCartera, ui,
        {
            { QStringLiteral("IDREG"), QStringLiteral("Idreg") },
            { QStringLiteral("CEDULA"), QStringLiteral("Identificacion") },
            { QStringLiteral("CLIENTE"), QStringLiteral("Cliente") },
            { QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion") },
            { QStringLiteral("CAPITAL"), QStringLiteral("Precio/\nCompra"), true },
            { QStringLiteral("FECHAI"), QStringLiteral("Fecha/\nInicio") },
            { QStringLiteral("EVALUO"), QStringLiteral("P.Prorroga/\nMensual"), true },
            { QStringLiteral("PRESTAMO"), QStringLiteral("Precio/\nVenta R-V"), true },
            { QStringLiteral("FECHAGRACIA"), QStringLiteral("FechaDe\nGracia") },
            { QStringLiteral("TIPO"), QStringLiteral("SubCategoria"), false, PortfolioPage::kFilaSubcategoria,
                PortfolioPage::kEditarSubcategoria },
            { QStringLiteral("CATEGORIA"), QStringLiteral("Categoria"), false, PortfolioPage::kFilaCategoria,
                PortfolioPage::kEditarCategoria },
            { QStringLiteral("DIAS"), QStringLiteral("Dias/\nMora") },
            { QStringLiteral("FECHATRPASO"), QStringLiteral("Fecha/\nExportacion") },
        },
        this);
    // The model asks the page through these callbacks whether more rows exist and to fetch them;
    // the lambdas capture this, and the model is parented to the widget, so it never outlives what
    // they capture.
    model->hasMore = [this]() { return m_page.canLoadMore(); };
    model->loadMore = [this]() { m_page.loadMore(); };
    bindPageList(m_page, PortfolioPage::kCartera, m_cartera, model, ui, PortfolioPage::kInsertarFila);
    // Delegates are attached by field name through columnOf rather than by fixed column index.
    m_cartera->setItemDelegateForColumn(model->columnOf(QStringLiteral("TIPO")),
        new PickListDelegate(m_page, PortfolioPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), false, this));
    m_cartera->setItemDelegateForColumn(model->columnOf(QStringLiteral("CATEGORIA")),
        new PickListDelegate(m_page, PortfolioPage::kCategorias, QStringLiteral("CATEGORIA"), true, this));
    QHeaderView* header = m_cartera->horizontalHeader();
    // Stretching is off so the widths below are kept exactly and the last column stays 80 wide
    // instead of filling the spare space; widths are applied by position, so reordering the column
    // list above needs the same reordering here.
    header->setStretchLastSection(false);
    // Thirteen columns do not all fit beside the picture: the last ones scroll into view.
    const QList<int> widths { 46, 90, 100, 140, 96, 80, 88, 96, 80, 80, 76, 42, 80 };
    for (int i = 0; i < widths.size(); ++i)
        header->resizeSection(i, widths.at(i));

    auto* photo = new QLabel;
    photo->setObjectName(QStringLiteral("fotoLabel"));
    // Both sides are scaled by 0.85 (160 to 136, 200 to 170), so the 4:5 shape is kept.
    photo->setFixedSize(136, 170); // the stored 160 x 200, a little smaller
    photo->setFrameShape(QFrame::StyledPanel);
    photo->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(PortfolioPage::kFoto, photo);
    auto* middle = new QHBoxLayout;
    // The table takes all spare width; the trailing stretch in the photo column keeps the picture
    // at the top.
    middle->addWidget(m_cartera, 1);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo);
    photoColumn->addStretch();
    middle->addLayout(photoColumn);

    auto* panels = new QHBoxLayout;
    // Stretch factors 2 and 3 give the sales panel two fifths and the return panel three fifths of
    // any extra width.
    panels->addWidget(buildSalesPanel(), 2);
    panels->addWidget(buildReturnPanel(), 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(search);
    // Only the middle row grows with the window; the search row and the panels keep their natural
    // height.
    layout->addLayout(middle, 1);
    layout->addLayout(panels);
}

// Five bound fields in a four-column grid plus two buttons; each button's caption and binding key
// are the same PortfolioPage constant.
QWidget* PortfolioWidget::buildSalesPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Pasar a Inventario de Ventas"));
    box->setObjectName(QStringLiteral("pasarVentasGroupBox"));
    QGridLayout* grid = panelGrid(box);

    auto* idreg = lineEdit(QStringLiteral("idregLineEdit"), PortfolioPage::kIdreg);
    // The registration number is shown bold, read-only and at most 70 pixels wide.
    idreg->setReadOnly(true);
    idreg->setMaximumWidth(70);
    QFont bold = idreg->font();
    bold.setBold(true);
    idreg->setFont(bold);
    auto* identificacion = lineEdit(QStringLiteral("identificacionLineEdit"), PortfolioPage::kIdentificacion);
    auto* descripcion = lineEdit(QStringLiteral("descripcionLineEdit"), PortfolioPage::kDescripcion);
    auto* compra = amountEdit(QStringLiteral("precioCompraLineEdit"), PortfolioPage::kPrecioCompra);
    auto* venta = amountEdit(QStringLiteral("precioVentaLineEdit"), PortfolioPage::kPrecioVenta);
    m_binder->bindLineEdit(PortfolioPage::kIdreg, idreg);
    m_binder->bindLineEdit(PortfolioPage::kIdentificacion, identificacion);
    m_binder->bindLineEdit(PortfolioPage::kDescripcion, descripcion);
    m_binder->bindLineEdit(PortfolioPage::kPrecioCompra, compra);
    m_binder->bindLineEdit(PortfolioPage::kPrecioVenta, venta);
    auto* exportar = button(PortfolioPage::kExportar, QStringLiteral("exportarButton"),
        QStringLiteral("Pasa el articulo a inventario de ventas"));
    auto* consultar = button(
        PortfolioPage::kConsultar, QStringLiteral("consultarButton"), QStringLiteral("Consultar/Pasar a Cartera"));
    m_binder->bindButton(PortfolioPage::kExportar, exportar);
    m_binder->bindButton(PortfolioPage::kConsultar, consultar);

    grid->addWidget(new QLabel(PortfolioPage::kIdreg), 0, 0);
    grid->addWidget(idreg, 0, 1);
    grid->addWidget(new QLabel(PortfolioPage::kIdentificacion), 0, 2);
    grid->addWidget(identificacion, 0, 3);
    grid->addWidget(new QLabel(PortfolioPage::kDescripcion), 1, 0);
    grid->addWidget(descripcion, 1, 1, 1, 3);
    grid->addWidget(new QLabel(PortfolioPage::kPrecioCompra), 2, 0);
    grid->addWidget(compra, 2, 1);
    grid->addWidget(new QLabel(PortfolioPage::kPrecioVenta), 2, 2);
    grid->addWidget(venta, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportar);
    buttons->addWidget(consultar);
    grid->addLayout(buttons, 3, 0, 1, 4);
    // Columns 1 and 3 hold the fields, so only they take extra width; the label columns 0 and 2
    // stay at their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

// Eight bound fields placed two pairs a row by the add lambda, plus one button under them.
QWidget* PortfolioWidget::buildReturnPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Pasar a Inventario de Retroventa:"));
    box->setObjectName(QStringLiteral("pasarRetroventaGroupBox"));
    QGridLayout* grid = panelGrid(box);

    auto* cliente = lineEdit(QStringLiteral("clienteLineEdit"), PortfolioPage::kCliente);
    auto* categoria = lineEdit(QStringLiteral("categoriaLineEdit"), PortfolioPage::kCategoria);
    auto* subcategoria = lineEdit(QStringLiteral("subcategoriaLineEdit"), PortfolioPage::kSubcategoria);
    // The same purchase price as the other panel: one field of the page.
    auto* compra = amountEdit(QStringLiteral("retroventaPrecioCompraLineEdit"), PortfolioPage::kPrecioCompra);
    auto* prorroga = amountEdit(QStringLiteral("prorrogaLineEdit"), PortfolioPage::kProrroga);
    auto* prestamo = amountEdit(QStringLiteral("precioVentaRVLineEdit"), PortfolioPage::kPrecioVentaRV);
    auto* fechai = lineEdit(QStringLiteral("fechaILineEdit"), PortfolioPage::kFechaI);
    auto* gracia = new QDateEdit;
    gracia->setObjectName(QStringLiteral("fechaGraciaDateEdit"));
    m_binder->bindLineEdit(PortfolioPage::kCliente, cliente);
    m_binder->bindLineEdit(PortfolioPage::kCategoria, categoria);
    m_binder->bindLineEdit(PortfolioPage::kSubcategoria, subcategoria);
    // This second edit bound to kPrecioCompra gets a third argument, this box's title, a slash and
    // the field name; the sales panel's binding of the same field passes none.
    m_binder->bindLineEdit(PortfolioPage::kPrecioCompra, compra,
        QStringLiteral("Pasar a Inventario de Retroventa:/") + PortfolioPage::kPrecioCompra);
    m_binder->bindLineEdit(PortfolioPage::kProrroga, prorroga);
    m_binder->bindLineEdit(PortfolioPage::kPrecioVentaRV, prestamo);
    m_binder->bindLineEdit(PortfolioPage::kFechaI, fechai);
    // The grace date is bound with the short date format taken from the core's settings.
    m_binder->bindDateEdit(PortfolioPage::kFechaGracia, gracia, m_core.settings().shortDateFormat());
    auto* devolver = button(PortfolioPage::kDevolver, QStringLiteral("devolverButton"), PortfolioPage::kDevolver);
    m_binder->bindButton(PortfolioPage::kDevolver, devolver);

    int row = 0;
    int column = 0;
    // add puts the caption at (row, column) and the field at (row, column + 1), then toggles
    // column between 0 and 2 and moves to the next row after every second pair: cliente lands at
    // row 0 column 0, categoria at row 0 column 2, subcategoria at row 1 column 0, and so on up to
    // gracia at row 3 column 2, leaving row 4 column 0.
    auto add = [&](const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(field, row, column + 1);
        column = column == 0 ? 2 : 0;
        row += column == 0 ? 1 : 0;
    };
    add(PortfolioPage::kCliente, cliente);
    add(PortfolioPage::kCategoria, categoria);
    add(PortfolioPage::kSubcategoria, subcategoria);
    add(PortfolioPage::kPrecioCompra, compra);
    add(PortfolioPage::kProrroga, prorroga);
    add(PortfolioPage::kPrecioVentaRV, prestamo);
    add(PortfolioPage::kFechaI, fechai);
    add(PortfolioPage::kFechaGracia, gracia);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(devolver);
    // After the eight add calls row is 4, so the button row sits directly below the last pair and
    // spans all four columns.
    grid->addLayout(buttons, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

// Acts only on key presses in the search box; all other events, keys with no text such as Shift or
// arrows, and non-printable keys other than backspace go to the base filter unchanged.
bool PortfolioWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_buscar || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.isEmpty() || (!typed.at(0).isPrint() && typed.at(0) != QLatin1Char('\b')))
        return QWidget::eventFilter(watched, event);
    // Every key searches with the box's text as it was before that key; a lower-case letter then goes into
    // the box as its capital.
    m_page.setField(PortfolioPage::kBuscar, m_buscar->text());
    // Backspace also triggers the run and then falls through, so the box deletes the character
    // only after the search.
    m_page.run(PortfolioPage::kTecla, m_ui);
    // Returning true swallows the original lower-case key so only the inserted capital appears:
    // typing a into AB runs the search with AB and leaves ABA in the box; capitals, digits and
    // backspace fall through and the box applies them itself.
    if (typed.size() == 1 && typed.at(0).isLower()) {
        m_buscar->insert(typed.toUpper());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
