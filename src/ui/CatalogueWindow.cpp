/*
 * Builds the catalogue dialog over two pages: a CataloguePage for registering articles, browsing
 * the catalogue and querying inventory, and a CategoryMaintenancePage for editing categories and
 * subcategories. Each page gets its own PageBinder, and both binders share one WidgetInteraction.
 * The four tabs are built by their own methods, which bind into those binders and so run only
 * after the initialiser list has created them. Chooser activations and double-clicks run page
 * operations by name. The page's saved and closeRequested signals drive the status bar and the
 * closing. Escape asks before dropping an article that has not been saved.
 */
#include "ui/CatalogueWindow.h"

#include "inventory/CataloguePage.h"
#include "inventory/Categories.h"
#include "inventory/CategoryMaintenancePage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/PageListModel.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Not editable, so the user can pick only the entries the binder puts in.
QComboBox* chooser(const char* objectName)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(objectName));
    combo->setEditable(false);
    combo->setMinimumWidth(200);
    return combo;
}

// The kinds come from Categories::kKinds. With withEmpty, a blank entry is appended after them. An
// index of -1 leaves nothing selected until the page or the user sets one.
QComboBox* kindPicker(const char* objectName, bool withEmpty)
{
    auto* combo = chooser(objectName);
    combo->addItems(Categories::kKinds);
    if (withEmpty)
        combo->addItem(QString());
    combo->setCurrentIndex(-1);
    return combo;
}

// The fixed 160 by 200 size keeps the layout steady whatever picture the binder puts in.
QLabel* photoFrame(const char* objectName)
{
    auto* foto = new QLabel;
    foto->setObjectName(QLatin1String(objectName));
    foto->setFixedSize(160, 200);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    return foto;
}

QPushButton* button(const QString& caption, const char* objectName)
{
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(QLatin1String(objectName));
    pushButton->setAutoDefault(false);
    return pushButton;
}

// A label that shows a field of the page as it changes.
QLabel* boundLabel(Page& page, const QString& field, const char* objectName)
{
    auto* label = new QLabel(page.field(field));
    label->setObjectName(QLatin1String(objectName));
    label->setMinimumWidth(40);
    QObject::connect(&page, &Page::fieldChanged, label, [label, field](const QString& changed, const QString& value) {
        if (changed == field)
            label->setText(value);
    });
    return label;
}

} // namespace

// Both binders are parented to the window and use the same interaction, so questions from either
// page come through the same object.
CatalogueWindow::CatalogueWindow(CataloguePage& page, CategoryMaintenancePage& maintenance, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_maintenance(maintenance)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
    , m_maintenanceBinder(new PageBinder(maintenance, *m_ui, this))
{
    setObjectName(CataloguePage::kWindow);
    setWindowTitle(CataloguePage::kCaption);
    setModal(false);

    // The tab order matters: showCentred switches to index 0, which is the registration tab.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("catalogoTabWidget"));
    m_tabs->addTab(registerTab(), QStringLiteral("Registrar/Catalogo"));
    m_tabs->addTab(catalogueTab(), QStringLiteral("Catalogo"));
    m_tabs->addTab(maintenanceTab(), QStringLiteral("Mantenimiento"));
    m_tabs->addTab(inventoryTab(), QStringLiteral("Consultar/Inventario por Categoria"));

    auto* cerrar = new QToolButton;
    cerrar->setObjectName(QStringLiteral("cerrarButton"));
    cerrar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cerrar->setToolTip(QStringLiteral("Cerrar"));
    connect(cerrar, &QToolButton::clicked, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cerrar);
    bottom->addStretch(1);
    // Both bound labels follow their page fields on their own, using the bindings set up by
    // boundLabel.
    bottom->addWidget(boundLabel(page, CataloguePage::kNumeroGuardar, "numeroGuardarLabel"));
    bottom->addSpacing(24);
    bottom->addWidget(boundLabel(page, CataloguePage::kNumeroElegido, "numeroElegidoLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    // showMessage is called without a timeout, so each save notice stays until the next one
    // replaces it.
    connect(&page, &CataloguePage::saved, status, [status](const QString& notice) { status->showMessage(notice); });
    resize(900, 600);

    // An entry with a photo went to the purchase page: the operation window comes forward, this one closes.
    connect(&page, &CataloguePage::closeRequested, this, [this]() {
        close();
        // A parent may be absent; only an existing parent is raised and activated.
        if (QWidget* menu = parentWidget()) {
            menu->raise();
            menu->activateWindow();
        }
    });
}

CatalogueWindow::~CatalogueWindow() = default;

// Escape is checked before QDialog handles it. An article counts as typed when the name is not
// blank, or the trimmed price is neither empty nor "0", or a photo is loaded. For example, a blank
// name, a price of " 0 " and no photo close without a question. A price of "0,00" counts as typed
// and brings up the question.
void CatalogueWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        const QString precio = m_page.field(CataloguePage::kPrecio).trimmed();
        const bool typed = !m_page.field(CataloguePage::kNombre).trimmed().isEmpty()
            || !(precio.isEmpty() || precio == QLatin1String("0")) || !m_page.picture(CataloguePage::kFoto).isEmpty();
        if (typed
            && !m_ui->ask(QStringLiteral("El artículo escrito en el catálogo no se ha guardado. ¿Cerrar la ventana y "
                                         "perderlo?"))) {
            // Accepting the event and returning keeps QDialog from seeing the Escape, so the
            // window stays open with the article as it was.
            event->accept();
            return;
        }
    }
    // Other keys, and an Escape that is not blocked, get QDialog's usual handling.
    QDialog::keyPressEvent(event);
}

// Registration tab: kind, category and subcategory pickers with their create buttons, the name and
// price fields on the left, and the photo with its load and save buttons on the right.
QWidget* CatalogueWindow::registerTab()
{
    auto* tab = new QWidget;
    auto* tipo = kindPicker("tipoCategoriaComboBox", false);
    m_binder->bindComboText(CataloguePage::kTipo, tipo);
    auto* tipoLabel = new QLabel(CataloguePage::kTipo);
    tipoLabel->setObjectName(QStringLiteral("tipoCategoriaLabel"));
    // The kind label turns red while the page's kTipoMarcado field holds any text, and goes back
    // to the default style when that field is empty.
    connect(&m_page, &Page::fieldChanged, tipoLabel, [tipoLabel](const QString& label, const QString& value) {
        if (label == CataloguePage::kTipoMarcado)
            tipoLabel->setStyleSheet(value.isEmpty() ? QString() : QStringLiteral("color: red;"));
    });

    auto* categorias = chooser("categoriaComboBox");
    m_binder->bindChooser(CataloguePage::kCategorias, QStringLiteral("CATEGORIA"), categorias);
    // Only the category chooser runs an operation when activated; a change of subcategory just
    // stays in the binding.
    connect(categorias, &QComboBox::activated, this, [this]() { run(CataloguePage::kElegirCategoria); });
    auto* crearCategoria = button(QStringLiteral("+"), "crearCategoriaButton");
    crearCategoria->setToolTip(CataloguePage::kCrearCategoria);
    m_binder->bindButton(CataloguePage::kCrearCategoria, crearCategoria);

    auto* subcategorias = chooser("subcategoriaComboBox");
    m_binder->bindChooser(CataloguePage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), subcategorias);
    auto* crearSubcategoria = button(QStringLiteral("+"), "crearSubcategoriaButton");
    crearSubcategoria->setToolTip(CataloguePage::kCrearSubcategoria);
    m_binder->bindButton(CataloguePage::kCrearSubcategoria, crearSubcategoria);

    auto* nombre = new QLineEdit;
    nombre->setObjectName(QStringLiteral("nombreLineEdit"));
    nombre->setPlaceholderText(QStringLiteral("Articulo"));
    m_binder->bindLineEdit(CataloguePage::kNombre, nombre);
    auto* precio = new AmountLineEdit;
    precio->setObjectName(QStringLiteral("precioLineEdit"));
    precio->setPlaceholderText(QStringLiteral("Precio/Compra"));
    m_binder->bindLineEdit(CataloguePage::kPrecio, precio);

    auto* foto = photoFrame("fotoLabel");
    m_binder->bindPicture(CataloguePage::kFoto, foto);
    auto* cargar = button(CataloguePage::kCargarFoto, "cargarFotoButton");
    m_binder->bindButton(CataloguePage::kCargarFoto, cargar);
    auto* guarda = button(CataloguePage::kGuarda, "guardaButton");
    m_binder->bindButton(CataloguePage::kGuarda, guarda);

    auto* grid = new QGridLayout;
    grid->addWidget(tipoLabel, 0, 0);
    grid->addWidget(tipo, 0, 1);
    grid->addWidget(new QLabel(CataloguePage::kCategorias), 1, 0);
    grid->addWidget(categorias, 1, 1);
    grid->addWidget(crearCategoria, 1, 2);
    grid->addWidget(new QLabel(CataloguePage::kSubcategorias), 2, 0);
    grid->addWidget(subcategorias, 2, 1);
    grid->addWidget(crearSubcategoria, 2, 2);
    grid->addWidget(new QLabel(CataloguePage::kNombre), 3, 0);
    grid->addWidget(nombre, 3, 1, 1, 2);
    grid->addWidget(new QLabel(CataloguePage::kPrecio), 4, 0);
    grid->addWidget(precio, 4, 1, 1, 2);
    // The empty row 5 takes the extra height, so the fields stay at the top of the tab.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(foto);
    photoColumn->addWidget(cargar);
    photoColumn->addWidget(guarda);
    photoColumn->addStretch(1);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(grid, 1);
    layout->addSpacing(24);
    layout->addLayout(photoColumn);
    return tab;
}

// Catalogue tab: a category chooser over a table of articles, with the selected article's photo at
// the side.
QWidget* CatalogueWindow::catalogueTab()
{
    auto* tab = new QWidget;
    auto* categorias = chooser("catalogoCategoriaComboBox");
    m_binder->bindChooser(CataloguePage::kCategoriasCatalogo, QStringLiteral("CATEGORIA"), categorias);
    connect(categorias, &QComboBox::activated, this, [this]() { run(CataloguePage::kElegirCategoriaCatalogo); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Categoria")));
    top->addWidget(categorias);
    top->addStretch(1);

    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("catalogoTableView"));
    // This model is parented to the view, not to the window, so it is deleted together with the
    // view.
    auto* model = new RowSetModel({ { QStringLiteral("IDARTICULO"), QStringLiteral("IDARTICULO"), false },
                                      { QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), false },
                                      { QStringLiteral("PRECIO"), QStringLiteral("PRECIO"), true },
                                      { QStringLiteral("IDCATEGORIA"), QStringLiteral("IDCATEGORIA"), false } },
        view);
    m_binder->bindTable(CataloguePage::kCatalogo, view, model);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The page selects the row first, and then the pass operation runs on it.
    connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        m_page.selectRow(CataloguePage::kCatalogo, index.row());
        run(CataloguePage::kPasar);
    });
    auto* foto = photoFrame("catalogoFotoLabel");
    m_binder->bindPicture(CataloguePage::kFotoCatalogo, foto);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(view, 1);
    listRow->addWidget(foto, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top);
    layout->addLayout(listRow, 1);
    return tab;
}

// Maintenance tab: a bar for adding, removing and refreshing categories over the category grid,
// then the subcategory grid with its own bar. Everything here is bound to the maintenance page.
QWidget* CatalogueWindow::maintenanceTab()
{
    using Grid = CategoryMaintenancePage;
    auto* tab = new QWidget;
    auto* title = new QLabel(QStringLiteral("Mantenimiento de BD_Categoria"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* des = kindPicker("nuevaDesComboBox", false);
    m_maintenanceBinder->bindComboText(Grid::kNuevaDes, des);
    auto* nueva = new QLineEdit;
    nueva->setObjectName(QStringLiteral("nuevaCategoriaLineEdit"));
    nueva->setPlaceholderText(QStringLiteral("CATEGORIA"));
    m_maintenanceBinder->bindLineEdit(Grid::kNuevaCategoria, nueva);
    auto* insertar = button(QStringLiteral("Insertar"), "insertarCategoriaButton");
    m_maintenanceBinder->bindButton(Grid::kInsertarCategoria, insertar);
    auto* eliminar = button(QStringLiteral("Eliminar"), "eliminarCategoriaButton");
    m_maintenanceBinder->bindButton(Grid::kEliminarCategoria, eliminar);
    auto* refrescar = button(QStringLiteral("Refrescar"), "refrescarCategoriasButton");
    m_maintenanceBinder->bindButton(Grid::kRefrescarCategorias, refrescar);
    auto* categoryBar = new QHBoxLayout;
    categoryBar->addWidget(des);
    categoryBar->addWidget(nueva, 1);
    categoryBar->addWidget(insertar);
    categoryBar->addWidget(eliminar);
    categoryBar->addWidget(refrescar);

    auto* categorias = new QTableView;
    categorias->setObjectName(QStringLiteral("categoriasTableView"));
    // The ID column is given only a field and a header. The other columns also carry kEditarValor
    // and the edit operation for their list and field.
    auto* categoryModel = new PageListModel(m_maintenance, Grid::kCategorias, *m_ui,
        { { QStringLiteral("ID"), QStringLiteral("ID") },
            { QStringLiteral("DES"), QStringLiteral("CATEGORIA"), false, Grid::kEditarValor,
                Grid::editOperation(Grid::kCategorias, QStringLiteral("DES")) },
            { QStringLiteral("CATEGORIA"), QStringLiteral("CATEGORIA"), false, Grid::kEditarValor,
                Grid::editOperation(Grid::kCategorias, QStringLiteral("CATEGORIA")) } },
        categorias);
    // Both grids are bound with kInsertarFila on the maintenance page, through the shared
    // interaction.
    bindPageList(m_maintenance, Grid::kCategorias, categorias, categoryModel, *m_ui, Grid::kInsertarFila);

    auto* subcategorias = new QTableView;
    subcategorias->setObjectName(QStringLiteral("subcategoriasTableView"));
    auto* subcategoryModel = new PageListModel(m_maintenance, Grid::kSubcategorias, *m_ui,
        { { QStringLiteral("IDCATEGORIA"), QStringLiteral("IDCATEGORIA"), false, Grid::kEditarValor,
              Grid::editOperation(Grid::kSubcategorias, QStringLiteral("IDCATEGORIA")) },
            { QStringLiteral("SUBCATEGORIA"), QStringLiteral("SUBCATEGORIA"), false, Grid::kEditarValor,
                Grid::editOperation(Grid::kSubcategorias, QStringLiteral("SUBCATEGORIA")) } },
        subcategorias);
    bindPageList(m_maintenance, Grid::kSubcategorias, subcategorias, subcategoryModel, *m_ui, Grid::kInsertarFila);
    auto* eliminarSub = button(QStringLiteral("Eliminar"), "eliminarSubcategoriaButton");
    m_maintenanceBinder->bindButton(Grid::kEliminarSubcategoria, eliminarSub);
    auto* refrescarSub = button(QStringLiteral("Refrescar"), "refrescarSubcategoriasButton");
    m_maintenanceBinder->bindButton(Grid::kRefrescarSubcategorias, refrescarSub);
    auto* subcategoryBar = new QHBoxLayout;
    subcategoryBar->addStretch(1);
    subcategoryBar->addWidget(eliminarSub);
    subcategoryBar->addWidget(refrescarSub);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(title);
    layout->addLayout(categoryBar);
    // The category grid gets three parts of the height and the subcategory grid two.
    layout->addWidget(categorias, 3);
    layout->addLayout(subcategoryBar);
    layout->addWidget(subcategorias, 2);
    return tab;
}

// Inventory tab: item, category and subcategory pickers, the query and print buttons, the source
// choice, and a result table.
QWidget* CatalogueWindow::inventoryTab()
{
    auto* tab = new QWidget;
    // This kind picker has the blank entry, so the item can be set back to nothing.
    auto* item = kindPicker("itemComboBox", true);
    m_binder->bindComboText(CataloguePage::kItem, item);
    connect(item, &QComboBox::activated, this, [this]() { run(CataloguePage::kElegirItem); });
    auto* categorias = chooser("inventarioCategoriaComboBox");
    m_binder->bindChooser(CataloguePage::kCategoriasInventario, QStringLiteral("CATEGORIA"), categorias);
    connect(categorias, &QComboBox::activated, this, [this]() { run(CataloguePage::kElegirCategoriaInventario); });
    auto* subcategorias = chooser("inventarioSubcategoriaComboBox");
    m_binder->bindChooser(CataloguePage::kSubcategoriasInventario, QStringLiteral("SUBCATEGORIA"), subcategorias);

    auto* retroventa = new QRadioButton(CataloguePage::kRetroventa);
    retroventa->setObjectName(QStringLiteral("retroventaRadioButton"));
    auto* cartera = new QRadioButton(CataloguePage::kCarteraMoroso);
    cartera->setObjectName(QStringLiteral("carteraRadioButton"));
    // The group is parented to the tab. Only a click writes the field, so kOrigen keeps whatever
    // the page holds until one of the two buttons is clicked.
    auto* origen = new QButtonGroup(tab);
    origen->addButton(retroventa);
    origen->addButton(cartera);
    connect(origen, &QButtonGroup::buttonClicked, this,
        [this](QAbstractButton* chosen) { m_page.setField(CataloguePage::kOrigen, chosen->text()); });

    auto* consultar = button(CataloguePage::kConsultar, "consultarButton");
    m_binder->bindButton(CataloguePage::kConsultar, consultar);
    auto* imprimir = button(CataloguePage::kImprimir, "imprimirButton");
    m_binder->bindButton(CataloguePage::kImprimir, imprimir);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(CataloguePage::kItem), 0, 0);
    grid->addWidget(item, 0, 1);
    grid->addWidget(new QLabel(CataloguePage::kCategoriasInventario), 1, 0);
    grid->addWidget(categorias, 1, 1);
    grid->addWidget(new QLabel(CataloguePage::kSubcategoriasInventario), 2, 0);
    grid->addWidget(subcategorias, 2, 1);
    grid->addWidget(consultar, 0, 2);
    grid->addWidget(imprimir, 1, 2);
    grid->addWidget(retroventa, 0, 3);
    grid->addWidget(cartera, 1, 3);
    // Column 4 is empty and takes the spare width, which keeps the controls packed to the left.
    grid->setColumnStretch(4, 1);

    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("inventarioTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("DESCRIPCION"), QStringLiteral("ARTICULO"), false },
                                      { QStringLiteral("TIPO"), QStringLiteral("SUBCATEGORIA"), false } },
        view);
    m_binder->bindTable(CataloguePage::kInventario, view, model);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(view, 1);
    return tab;
}

// Operations on the catalogue page go through this method; runMaintenance below does the same for
// the maintenance page.
void CatalogueWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void CatalogueWindow::runMaintenance(const QString& operation) { m_maintenance.run(operation, *m_ui); }

// Opening the window fills its pickers, reads the maintenance grids again, shows the first tab and clears the
// number of the category last chosen. A message box closing over it does none of that again.
void CatalogueWindow::showCentred()
{
    if (raiseOrCentre(*this))
        return;
    // If the show operation fails, the window is not shown and neither activation runs.
    if (!m_page.run(CataloguePage::kMostrar, *m_ui))
        return;
    run(CataloguePage::kActivar);
    runMaintenance(CategoryMaintenancePage::kActivar);
    // The first tab is selected on every fresh showing, whichever tab was open last time.
    m_tabs->setCurrentIndex(0);
    show();
}
