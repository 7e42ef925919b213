/*
 * Builds the additions page of the operation window over the core's AdditionsPage: a top row with
 * the contract number, the day's date and buttons, the client's contracts table, the addition
 * group and the additions table. A PageBinder ties each box, button and table to a page field or
 * list named by an AdditionsPage constant, so the widget holds no data of its own. Labels that
 * show a field use follow(). A double-click on a contract first selects that row in the page and
 * then runs its kSeleccionar operation.
 */
#include "ui/AdditionsWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "contracts/AdditionsPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Auto-default is turned off, so a button that gets focus inside a dialog does not become the one
// that Enter presses.
QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

// Shows a field of the page through `show` now and on every change.
void follow(Page& page, const QString& label, QObject* context, const std::function<void(const QString&)>& show)
{
    // The first call shows the field's current value, so the label is right before any change
    // arrives. Changes to other fields are ignored. The connection ends when `context` is
    // destroyed.
    show(page.field(label));
    QObject::connect(&page, &Page::fieldChanged, context, [label, show](const QString& changed, const QString& value) {
        if (changed == label)
            show(value);
    });
}

// Every column is sized to its contents except `stretchColumn`, which takes the spare width.
// Stretch-last is switched off so the last column does not widen as well. Row numbers are hidden.
void fitColumns(QTableView* view, int stretchColumn)
{
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    view->verticalHeader()->hide();
}

// `font` is taken by value, so the widget keeps its font until setFont is called. With a 9-point
// font and `larger` 3, the result is bold at 12 points.
QFont emphasised(QFont font, int larger)
{
    font.setPointSize(font.pointSize() + larger);
    font.setBold(true);
    return font;
}

} // namespace

AdditionsWidget::AdditionsWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("additionsWidget"));
    // The double-click lambda below keeps a reference to this page object, so the page must
    // outlive the widget.
    AdditionsPage& page = m_core.additions();
    // The binder is parented to this widget and is deleted with it.
    m_binder = new PageBinder(page, m_ui, this);

    m_contracts = new QTableView(this);
    m_contracts->setObjectName(QStringLiteral("adicionContratosTableView"));
    // In each model entry, the first string names the row-set column and the second is its header
    // caption. Column 1, "Detalle", is the one that stretches.
    m_binder->bindTable(AdditionsPage::kContratos, m_contracts,
        new RowSetModel({ { QStringLiteral("REGISTRO"), QStringLiteral("Registro"), false },
                            { QStringLiteral("DESCRIPCION"), QStringLiteral("Detalle"), false },
                            { QStringLiteral("CAPITAL"), QStringLiteral("Precio/Compra"), true },
                            { QStringLiteral("EVALUO"), QStringLiteral("P.Prorroga/Mensual"), true },
                            { QStringLiteral("FECHAI"), QStringLiteral("Fecha"), false },
                            { QStringLiteral("FECHAGRACIA"), QStringLiteral("Fecha(f)/Extencion"), false } },
            this));
    fitColumns(m_contracts, 1);
    m_contracts->setToolTip(QStringLiteral("Doble clic para adicionar a este registro"));
    // The row is selected before the operation runs, so kSeleccionar acts on the contract that was
    // clicked.
    connect(m_contracts, &QTableView::doubleClicked, this, [this, &page](const QModelIndex& index) {
        page.selectRow(AdditionsPage::kContratos, index.row());
        page.run(AdditionsPage::kSeleccionar, m_ui);
    });

    m_additions = new QTableView(this);
    m_additions->setObjectName(QStringLiteral("adicionesTableView"));
    // These rows come from the page's kAdiciones list. Column 1, "CLIENTE", takes the spare width.
    m_binder->bindTable(AdditionsPage::kAdiciones, m_additions,
        new RowSetModel({ { QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), false },
                            { QStringLiteral("NOMBRES"), QStringLiteral("CLIENTE"), false },
                            { QStringLiteral("FECHA1"), QStringLiteral("FECHA"), false },
                            { QStringLiteral("VALOR"), QStringLiteral("VALOR ADICION"), true },
                            { QStringLiteral("SALDO"), QStringLiteral("SALDO"), true } },
            this));
    fitColumns(m_additions, 1);

    // Both tables have stretch 1, so extra height is split evenly between them. The top row and
    // the addition group keep their natural height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(buildTop());
    layout->addWidget(m_contracts, 1);
    layout->addWidget(buildAdditionGroup());
    layout->addWidget(m_additions, 1);
}

QWidget* AdditionsWidget::buildTop()
{
    AdditionsPage& page = m_core.additions();
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    // "Registro" until a contract is chosen, then its number.
    auto* registro = new QLabel;
    registro->setObjectName(QStringLiteral("registroLabel"));
    registro->setFont(emphasised(registro->font(), 3));
    // An empty field shows the kRegistro placeholder. The number "1234" shows as "Registro 1234".
    follow(page, AdditionsPage::kRegistro, registro, [registro](const QString& number) {
        registro->setText(number.isEmpty() ? AdditionsPage::kRegistro : QStringLiteral("Registro ") + number);
    });

    auto* day = new QGroupBox(AdditionsPage::kFechaDia);
    auto* dayRow = new QHBoxLayout(day);
    dayRow->setContentsMargins(6, 2, 6, 4);
    auto* fechaDia = new QDateEdit;
    fechaDia->setObjectName(QStringLiteral("adicionFechaDiaDateEdit"));
    // The date is shown and read in the settings' short date format.
    m_binder->bindDateEdit(AdditionsPage::kFechaDia, fechaDia, m_core.settings().shortDateFormat());
    auto* delDia = button(AdditionsPage::kAdicionDelDia, QStringLiteral("adicionDelDiaButton"));
    delDia->setToolTip(QStringLiteral("Imprimir ventas del dia"));
    m_binder->bindButton(AdditionsPage::kAdicionDelDia, delDia);
    dayRow->addWidget(fechaDia);
    dayRow->addWidget(delDia);

    auto* consultar = button(AdditionsPage::kConsultar, QStringLiteral("consultarClienteButton"));
    m_binder->bindButton(AdditionsPage::kConsultar, consultar);

    auto* siguienteBox = new QGroupBox(AdditionsPage::kRegistro);
    auto* siguienteRow = new QHBoxLayout(siguienteBox);
    siguienteRow->setContentsMargins(6, 2, 6, 4);
    auto* siguiente = new QLineEdit;
    siguiente->setObjectName(QStringLiteral("adicionSiguienteLineEdit"));
    siguiente->setReadOnly(true);
    siguiente->setMaximumWidth(80);
    siguiente->setAlignment(Qt::AlignCenter);
    // The third argument is built as the page caption, a slash and the field name. The purchase
    // price box below uses the same form.
    m_binder->bindLineEdit(
        AdditionsPage::kSiguiente, siguiente, AdditionsPage::kCaption + QLatin1Char('/') + AdditionsPage::kSiguiente);
    siguienteRow->addWidget(siguiente);

    row->addWidget(registro, 1);
    row->addWidget(day);
    row->addWidget(consultar);
    row->addWidget(siguienteBox);
    return top;
}

QWidget* AdditionsWidget::buildAdditionGroup()
{
    AdditionsPage& page = m_core.additions();
    auto* group = new QGroupBox(QStringLiteral(" ADICIÓN AL PRECIO DE COMPRA"));
    group->setObjectName(QStringLiteral("adicionGroupBox"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 4, 6, 4);

    // This box is read-only, so only the page can change the purchase price shown.
    auto* precio = new AmountLineEdit;
    precio->setObjectName(QStringLiteral("adicionPrecioCompraLineEdit"));
    precio->setReadOnly(true);
    precio->setMaximumWidth(130);
    // This is the only editable amount in the group. It is bold and one point larger than the
    // default font.
    auto* adicion = new AmountLineEdit;
    adicion->setObjectName(QStringLiteral("adicionLineEdit"));
    adicion->setFont(emphasised(adicion->font(), 1));
    adicion->setMaximumWidth(130);
    auto* detalle = new QLabel;
    detalle->setObjectName(QStringLiteral("detalleLabel"));
    detalle->setMinimumWidth(160);
    // When the field is empty the label shows the kDetalle placeholder.
    follow(page, AdditionsPage::kDetalle, detalle,
        [detalle](const QString& text) { detalle->setText(text.isEmpty() ? AdditionsPage::kDetalle : text); });
    auto* guardar = button(AdditionsPage::kGuardar, QStringLiteral("guardarAdicionButton"));
    auto* eliminar = button(AdditionsPage::kEliminar, QStringLiteral("eliminarAdicionButton"));

    m_binder->bindLineEdit(AdditionsPage::kPrecioCompra, precio,
        AdditionsPage::kCaption + QLatin1Char('/') + AdditionsPage::kPrecioCompra);
    m_binder->bindLineEdit(AdditionsPage::kAdicion, adicion);
    m_binder->bindButton(AdditionsPage::kGuardar, guardar);
    m_binder->bindButton(AdditionsPage::kEliminar, eliminar);

    // Order of the row: price, then addition with its labels and spacing, then the detail label
    // with stretch 1 filling the spare width, then the two buttons at the right edge.
    row->addWidget(new QLabel(AdditionsPage::kPrecioCompra));
    row->addWidget(precio);
    row->addSpacing(8);
    row->addWidget(new QLabel(AdditionsPage::kAdicion));
    row->addWidget(adicion);
    row->addSpacing(8);
    row->addWidget(detalle, 1);
    row->addWidget(guardar);
    row->addWidget(eliminar);
    return group;
}
