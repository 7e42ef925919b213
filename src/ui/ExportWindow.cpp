/*
 * Builds the export dialog: a digits-only identification search, a contracts table, and a panel of
 * fields with an export button. Every field, the table and both buttons are tied to ExportPage
 * through PageBinder by the page's label constants. The window itself reads none of their values.
 * The constructor calls activate at once, so the opening list is loaded before the first show.
 * Unlike the other windows, it has no activation handler, so the list is not re-read each time the
 * window gains focus.
 */
#include "ui/ExportWindow.h"

#include "contracts/ExportPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Returns an unparented edit; the layout it is added to takes ownership. The hint goes into the
// tooltip, and readOnly marks fields the user can see but not type into.
QLineEdit* lineEdit(const QString& objectName, const QString& hint, bool readOnly)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setToolTip(hint);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

ExportWindow::ExportWindow(ExportPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(QStringLiteral("Tfexpor"));
    setWindowTitle(ExportPage::kCaption);
    setModal(false);

    auto* identificacion = lineEdit(QStringLiteral("identificacionLineEdit"), ExportPage::kIdentificacion, false);
    identificacion->setPlaceholderText(ExportPage::kIdentificacion);
    // The pattern accepts only digits, including an empty field, so typing "12a" stops at "12".
    // The validator is parented to the edit and is deleted with it.
    identificacion->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), identificacion));
    identificacion->setMaximumWidth(160);
    m_binder->bindLineEdit(ExportPage::kIdentificacion, identificacion);
    auto* buscar = new QPushButton(ExportPage::kBuscar);
    buscar->setObjectName(QStringLiteral("buscarRegistroButton"));
    m_binder->bindButton(ExportPage::kBuscar, buscar);
    // Enter in the field clicks the search button, so the keyboard runs the same bound kBuscar
    // action as the mouse.
    connect(identificacion, &QLineEdit::returnPressed, buscar, &QPushButton::click);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(ExportPage::kIdentificacion));
    search->addWidget(identificacion);
    search->addWidget(buscar);
    search->addStretch(1);

    m_contratos = new QTableView;
    m_contratos->setObjectName(QStringLiteral("contratosTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("REGISTRO"), QStringLiteral("IdRegistro"), false },
                                      { QStringLiteral("NOMBRES"), QStringLiteral("Cliente"), false },
                                      { QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion"), false },
                                      { QStringLiteral("CAPITAL"), QStringLiteral("Precio/Compra"), true },
                                      { QStringLiteral("EVALUO"), QStringLiteral("P.Prorroga/Mensual"), true },
                                      { QStringLiteral("PRESTAMO"), QStringLiteral("Precio/Venta R-V"), true },
                                      { QStringLiteral("FECHAGRACIA"), QStringLiteral("Fecha/Gracia"), false },
                                      { QStringLiteral("TIPO"), QStringLiteral("SUBCATEGORIA"), false } },
        this);
    m_binder->bindTable(ExportPage::kContratos, m_contratos, model);
    m_contratos->verticalHeader()->hide();
    QHeaderView* header = m_contratos->horizontalHeader();
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    // The eight widths line up with the eight model columns in order. Section 2 is then set to
    // Stretch, so it takes the leftover width instead of keeping its 200.
    const QList<int> widths { 75, 150, 200, 105, 115, 110, 90, 120 };
    for (int i = 0; i < widths.size(); ++i)
        header->resizeSection(i, widths.at(i));
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // A new list chooses nothing: the grid shows no current row either.
    connect(&m_page, &Page::selectionChanged, m_contratos, [this](const QString& name, int row) {
        if (name == ExportPage::kContratos && row < 0)
            m_contratos->selectionModel()->clear();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_contratos, 1);
    layout->addWidget(buildPanel());
    resize(980, 520);

    // The list it opens with: the contracts with no PAGO.
    try {
        // Only std::exception is caught. Its message is shown through the window's
        // WidgetInteraction, so a failed first load still leaves a usable window.
        m_page.activate();
    } catch (const std::exception& e) {
        m_ui->error(QString::fromStdString(e.what()));
    }
}

ExportWindow::~ExportWindow() = default;

QWidget* ExportWindow::buildPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Pasar a Inventario de Retroventa:"));
    box->setObjectName(QStringLiteral("pasarRetroventaGroupBox"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    auto* cliente = lineEdit(QStringLiteral("clienteLineEdit"), ExportPage::kCliente, true);
    auto* registro = lineEdit(QStringLiteral("registroLineEdit"), ExportPage::kRegistro, true);
    registro->setMaximumWidth(80);
    auto* descripcion = lineEdit(QStringLiteral("descripcionLineEdit"), ExportPage::kDescripcion, true);
    auto* compra = lineEdit(QStringLiteral("precioCompraLineEdit"), ExportPage::kPrecioCompra, true);
    compra->setAlignment(Qt::AlignRight);
    auto* subcategoria = lineEdit(QStringLiteral("subcategoriaLineEdit"), ExportPage::kSubcategoria, false);
    auto* venta = new AmountLineEdit;
    venta->setObjectName(QStringLiteral("precioVentaLineEdit"));
    venta->setToolTip(ExportPage::kPrecioVenta);
    // Each pair binds one page label to its edit. venta fits the QLineEdit* slot, so
    // AmountLineEdit derives from QLineEdit.
    for (const auto& [label, edit] :
        { std::pair<QString, QLineEdit*> { ExportPage::kCliente, cliente }, { ExportPage::kRegistro, registro },
            { ExportPage::kDescripcion, descripcion }, { ExportPage::kPrecioCompra, compra },
            { ExportPage::kSubcategoria, subcategoria }, { ExportPage::kPrecioVenta, venta } })
        m_binder->bindLineEdit(label, edit);
    auto* exportar = new QPushButton(QStringLiteral("Exportar"));
    exportar->setObjectName(QStringLiteral("exportarButton"));
    exportar->setToolTip(ExportPage::kExportar);
    m_binder->bindButton(ExportPage::kExportar, exportar);

    grid->addWidget(new QLabel(ExportPage::kCliente), 0, 0);
    grid->addWidget(cliente, 0, 1, 1, 3);
    grid->addWidget(new QLabel(ExportPage::kRegistro), 0, 4);
    grid->addWidget(registro, 0, 5);
    grid->addWidget(new QLabel(ExportPage::kDescripcion), 1, 0);
    grid->addWidget(descripcion, 1, 1, 1, 5);
    grid->addWidget(new QLabel(ExportPage::kPrecioCompra), 2, 0);
    grid->addWidget(compra, 2, 1);
    grid->addWidget(new QLabel(ExportPage::kSubcategoria), 2, 2);
    grid->addWidget(subcategoria, 2, 3);
    grid->addWidget(new QLabel(ExportPage::kPrecioVenta), 2, 4);
    grid->addWidget(venta, 2, 5);
    // The export button spans all three rows in column 6. Columns 1 and 3 share the spare width
    // equally, so the client and subcategory edits grow together.
    grid->addWidget(exportar, 0, 6, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

void ExportWindow::showCentred()
{
    // A true result means the open window was only raised, so show is skipped.
    if (raiseOrCentre(*this))
        return;
    show();
}
