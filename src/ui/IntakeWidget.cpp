/*
 * Builds the first operation page from Core's pages: a band bound to the retroventa page, one tab
 * for each intake sub-page, and a table of contracts bound to that same retroventa page. Each
 * sub-page gets its own PageBinder, so its fields and buttons talk only to that sub-page, while
 * the band and the table share m_bandBinder. Sub-page forms are generated from each page's field
 * labels. Their object names are built from a kind prefix and the label. The vehicle tab lays its
 * pairs out two to a row.
 */
#include "ui/IntakeWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/RetroventaPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a camelCase name: ASCII letters and digits are kept, and any other character is dropped
// and capitalises the next kept one. The first kept character is lowered unless a dropped one came
// before it, and a non-empty prefix capitalises the name's first letter. Example: prefix "oro",
// label "Peso neto", kind "LineEdit" gives name "pesoNeto" and then "oroPesoNetoLineEdit". "Año x"
// gives "aOX", since ñ is dropped too. An empty label leaves just the prefix and the kind.
QString objectNameFor(const QString& prefix, const QString& label, const QString& kind)
{
    QString name;
    bool upper = false;
    for (const QChar c : label) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            name += upper ? c.toUpper() : (name.isEmpty() ? c.toLower() : c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return prefix + (prefix.isEmpty() ? name : name.left(1).toUpper() + name.mid(1)) + kind;
}

// Empty text matches [0-9]*, so the box can be cleared. The validator is parented to the edit and
// goes with it.
void digitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    return b;
}

} // namespace

IntakeWidget::IntakeWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("intakeWidget"));
    // m_bandBinder must exist before buildBand and the table binding below, since both use it.
    m_bandBinder = new PageBinder(m_core.retroventa(), m_ui, this);

    m_subPages = new QTabWidget(this);
    m_subPages->setObjectName(QStringLiteral("intakeTabWidget"));
    // Tabs follow this fixed order: oro, articulo, vehiculo. Each is titled with its page's
    // caption; buildSubPage returns a parentless widget that addTab takes over.
    for (IntakeSubPage* page : { &m_core.intakeOro(), &m_core.intakeArticulo(), &m_core.intakeVehiculo() })
        m_subPages->addTab(buildSubPage(*page), page->caption());

    m_contracts = new QTableView(this);
    m_contracts->setObjectName(QStringLiteral("contratosTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("REGISTRO"), QStringLiteral("Registro"), false },
                                      { QStringLiteral("CEDULA"), QStringLiteral("Cedula"), false },
                                      { QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion"), false },
                                      { QStringLiteral("CAPITAL"), QStringLiteral("Capital"), true },
                                      { QStringLiteral("EVALUO"), QStringLiteral("Prorroga"), true },
                                      { QStringLiteral("PRESTAMO"), QStringLiteral("Precio/Venta  R.V"), true },
                                      { QStringLiteral("FECHAF"), QStringLiteral("Fecha/Pago"), false } },
        this);
    m_bandBinder->bindTable(RetroventaPage::kContratos, m_contracts, model);
    // Every column as wide as its caption and figures; the description takes what is left.
    m_contracts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Turning off the last-section stretch keeps FECHAF at its content width, so DESCRIPCION alone
    // takes the spare space.
    m_contracts->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_contracts->horizontalHeader()->setStretchLastSection(false);
    m_contracts->setMinimumHeight(90);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(buildBand());
    // The tabs get three parts of spare height to the table's one, and the table keeps at least 90
    // pixels.
    layout->addWidget(m_subPages, 3);
    layout->addWidget(m_contracts, 1);
}

// Lays out a grid of eight columns: captions in columns 0, 2 and 4, fields in 1, 3 and 5, and the
// day picker and eliminar from column 6 on. The date edit uses the settings' short date format.
QWidget* IntakeWidget::buildBand()
{
    const QString format = m_core.settings().shortDateFormat();
    auto* box = new QGroupBox(QStringLiteral("Contrato"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    // plazo and prorroga take only digits and are at most 50 pixels wide. fechaPago, precioVenta
    // and registro are read-only and are filled only from the page.
    auto* plazo = new QLineEdit;
    plazo->setObjectName(QStringLiteral("plazoLineEdit"));
    digitsOnly(plazo);
    plazo->setMaximumWidth(50);
    auto* prorroga = new QLineEdit;
    prorroga->setObjectName(QStringLiteral("prorrogaLineEdit"));
    digitsOnly(prorroga);
    prorroga->setMaximumWidth(50);
    auto* fechaPago = new QLineEdit;
    fechaPago->setObjectName(QStringLiteral("fechaPagoLineEdit"));
    fechaPago->setReadOnly(true);
    auto* plazoExtra = new QLineEdit;
    plazoExtra->setObjectName(QStringLiteral("plazoExtraLineEdit"));
    auto* precioVenta = new QLineEdit;
    precioVenta->setObjectName(QStringLiteral("precioVentaLineEdit"));
    precioVenta->setReadOnly(true);
    precioVenta->setAlignment(Qt::AlignRight);
    auto* registro = new QLineEdit;
    registro->setObjectName(QStringLiteral("registroLineEdit"));
    registro->setReadOnly(true);
    registro->setMaximumWidth(80);
    QFont bold = registro->font();
    bold.setBold(true);
    registro->setFont(bold);
    auto* eliminar = button(RetroventaPage::kEliminar, QStringLiteral("eliminarButton"));
    auto* fechaDia = new QDateEdit;
    fechaDia->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    auto* delDia = button(RetroventaPage::kDelDia, QStringLiteral("retroventaDelDiaButton"));

    m_bandBinder->bindLineEdit(RetroventaPage::kPlazo, plazo);
    m_bandBinder->bindLineEdit(RetroventaPage::kProrroga, prorroga);
    m_bandBinder->bindLineEdit(RetroventaPage::kFechaPago, fechaPago);
    m_bandBinder->bindLineEdit(RetroventaPage::kPlazoExtra, plazoExtra);
    m_bandBinder->bindLineEdit(RetroventaPage::kPrecioVenta, precioVenta);
    m_bandBinder->bindLineEdit(RetroventaPage::kRegistro, registro);
    m_bandBinder->bindButton(RetroventaPage::kEliminar, eliminar);
    m_bandBinder->bindDateEdit(RetroventaPage::kFechaDia, fechaDia, format);
    m_bandBinder->bindButton(RetroventaPage::kDelDia, delDia);

    int column = 0;
    // add reads column by reference, so each reassignment below moves the next two pairs right:
    // first columns 0 and 1, then 2 and 3, then 4 and 5.
    auto add = [&](const QString& caption, QWidget* widget, int row) {
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(widget, row, column + 1);
    };
    add(RetroventaPage::kPlazo, plazo, 0);
    add(RetroventaPage::kProrroga, prorroga, 1);
    column = 2;
    add(RetroventaPage::kFechaPago, fechaPago, 0);
    add(RetroventaPage::kPlazoExtra, plazoExtra, 1);
    column = 4;
    add(RetroventaPage::kPrecioVenta, precioVenta, 0);
    add(RetroventaPage::kRegistro, registro, 1);
    grid->addWidget(eliminar, 1, 6);
    auto* day = new QHBoxLayout;
    day->addWidget(fechaDia);
    day->addWidget(delDia);
    // The day row spans columns 6 and 7 on row 0, above eliminar in column 6 on row 1.
    grid->addLayout(day, 0, 6, 1, 2);
    // Only the middle and right field columns take spare width. Column 1 needs none, since its
    // edits are capped at 50 pixels.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return box;
}

QWidget* IntakeWidget::buildSubPage(IntakeSubPage& page)
{
    // The binder is parented to this IntakeWidget, not to the returned tab widget, so it is
    // destroyed with the IntakeWidget.
    auto* binder = new PageBinder(page, m_ui, this);
    // Any kind other than Oro or Vehiculo takes the articulo prefix.
    const QString prefix = page.kind() == IntakeSubPage::Kind::Oro ? QStringLiteral("oro")
        : page.kind() == IntakeSubPage::Kind::Vehiculo             ? QStringLiteral("vehiculo")
                                                                   : QStringLiteral("articulo");
    // key gives each binding the tab's caption, a slash and the label, so the same label on two
    // tabs yields two keys. Example: caption "Oro" and label "Precio" give "Oro/Precio".
    auto key = [&page](const QString& label) -> QString { return page.caption() + QLatin1Char('/') + label; };

    auto* widget = new QWidget;
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(3);
    int row = 0;
    int column = 0;
    // place puts one caption-field pair on each row, except on the vehicle tab. There, a pair in
    // column 0 is followed by one in column 2 before the row advances. Example on vehiculo:
    // categoria goes to row 0 column 0, subcategoria to row 0 column 2, and the first generated
    // field to row 1 column 0.
    auto place = [&](const QString& caption, QWidget* field) {
        form->addWidget(new QLabel(caption), row, column);
        form->addWidget(field, row, column + 1);
        if (column == 0 && page.kind() == IntakeSubPage::Kind::Vehiculo) {
            column = 2;
        } else {
            column = 0;
            ++row;
        }
    };

    auto* categoria = new QComboBox;
    categoria->setObjectName(prefix + QStringLiteral("CategoriaComboBox"));
    binder->bindChooser(
        IntakeSubPage::kCategorias, QStringLiteral("CATEGORIA"), categoria, key(IntakeSubPage::kCategoria));
    // After the binder has passed the choice on: picking the entry already shown refills the subcategories too.
    connect(
        categoria, &QComboBox::activated, this, [this, &page]() { page.run(IntakeSubPage::kElegirCategoria, m_ui); });
    place(IntakeSubPage::kCategoria, categoria);
    auto* subcategoria = new QComboBox;
    subcategoria->setObjectName(prefix + QStringLiteral("SubcategoriaComboBox"));
    binder->bindChooser(
        IntakeSubPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), subcategoria, key(page.subcategoryLabel()));
    place(page.subcategoryLabel(), subcategoria);

    for (const QString& label : page.fieldLabels()) {
        // Categoria, the subcategory and precio have their own widgets, so they are skipped here
        // even when fieldLabels lists them.
        if (label == IntakeSubPage::kCategoria || label == page.subcategoryLabel() || label == IntakeSubPage::kPrecio)
            continue;
        auto* edit = new QLineEdit;
        edit->setObjectName(objectNameFor(prefix, label, QStringLiteral("LineEdit")));
        binder->bindLineEdit(label, edit, key(label));
        place(label, edit);
    }
    // On the vehicle tab an odd number of pairs leaves column at 2; this moves precio to the start
    // of a fresh row.
    if (column != 0) {
        column = 0;
        ++row;
    }
    auto* precio = new AmountLineEdit;
    precio->setObjectName(prefix + QStringLiteral("PrecioLineEdit"));
    binder->bindLineEdit(IntakeSubPage::kPrecio, precio, key(IntakeSubPage::kPrecio));
    QFont big = precio->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    precio->setFont(big);
    place(IntakeSubPage::kPrecio, precio);
    // For oro and articulo, place has already moved past precio, so the stretch goes to the empty
    // row below it. On vehiculo, where column was 0 before precio, it goes to precio's own row.
    form->setRowStretch(row, 1);

    auto* photo = new QLabel;
    photo->setObjectName(prefix + QStringLiteral("FotoLabel"));
    photo->setFixedSize(160, 200);
    photo->setFrameShape(QFrame::StyledPanel);
    photo->setAlignment(Qt::AlignCenter);
    binder->bindPicture(IntakeSubPage::kFoto, photo);
    auto* cargar = button(IntakeSubPage::kCargarFoto, prefix + QStringLiteral("CargarFotoButton"));
    binder->bindButton(IntakeSubPage::kCargarFoto, cargar);
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo);
    photoColumn->addWidget(cargar);
    photoColumn->addStretch();

    auto* buttons = new QVBoxLayout;
    // Each button's caption is also the operation name it is bound to. The subcategory button
    // takes its caption from the page.
    const QList<QPair<QString, QString>> operations = {
        { IntakeSubPage::kCalcular, prefix + QStringLiteral("CalcularButton") },
        { IntakeSubPage::kGuardar, prefix + QStringLiteral("GuardarButton") },
        { IntakeSubPage::kNuevaCategoria, prefix + QStringLiteral("NuevaCategoriaButton") },
        { page.newSubcategoryCaption(), prefix + QStringLiteral("NuevaSubcategoriaButton") },
    };
    for (const auto& [operation, name] : operations) {
        auto* b = button(operation, name);
        binder->bindButton(operation, b);
        buttons->addWidget(b);
    }
    // Only a page that reports an Imprimir operation gets this button. It is inserted at index 2,
    // between Guardar and the new-category button.
    if (page.hasOperation(QStringLiteral("Imprimir"))) {
        auto* imprimir = button(QStringLiteral("Imprimir"), prefix + QStringLiteral("ImprimirButton"));
        binder->bindButton(QStringLiteral("Imprimir"), imprimir);
        buttons->insertWidget(2, imprimir);
    }
    buttons->addStretch();

    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(form, 1);
    layout->addLayout(photoColumn);
    layout->addLayout(buttons);
    return widget;
}
