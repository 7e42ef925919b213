/*
 * Lays out the payments page and binds it to the core's PaymentsPage through one PageBinder. From
 * top to bottom: the client name with Continuar, the day's date and income report, and the
 * registro panel; then the contracts grid with the client's photo; then the extension and capital
 * groups side by side; then the payments grid. Data flows only through the page: widgets write
 * fields and run operations, and the page's change signals refresh them.
 */
#include "ui/PaymentsWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "contracts/PaymentsPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    // Turning off autoDefault keeps these buttons from becoming a dialog's default button when
    // they take focus, so Enter in a field doesn't press them.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* readOnly(QLineEdit* edit, const QString& objectName)
{
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    // Returns the same box, so a new edit can be named, made read-only and bound in one
    // expression.
    return edit;
}

// Shows a field of the page through `show` now and on every change.
void follow(Page& page, const QString& label, QObject* context, const std::function<void(const QString&)>& show)
{
    // show runs once with the current value, then on each fieldChanged for this label. The
    // connection ends when `context` is destroyed.
    show(page.field(label));
    QObject::connect(&page, &Page::fieldChanged, context, [label, show](const QString& changed, const QString& value) {
        if (changed == label)
            show(value);
    });
}

void fitColumns(QTableView* view, int stretchColumn)
{
    QHeaderView* header = view->horizontalHeader();
    // Every column fits its contents and only the chosen column takes the spare width. That is why
    // last-section stretching is turned off.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    view->verticalHeader()->hide();
}

} // namespace

PaymentsWidget::PaymentsWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("paymentsWidget"));
    PaymentsPage& page = m_core.payments();
    // The binder is parented to this widget, so its connections last as long as the page widget
    // does.
    m_binder = new PageBinder(page, m_ui, this);

    m_contracts = new QTableView(this);
    m_contracts->setObjectName(QStringLiteral("contratosTableView"));
    // Each RowSetModel column gives a list column, its caption, and whether it is shown as money.
    m_binder->bindTable(PaymentsPage::kContratos, m_contracts,
        new RowSetModel({ { QStringLiteral("REGISTRO"), QStringLiteral("Registro"), false },
                            { QStringLiteral("DES"), QStringLiteral("Detalle"), false },
                            { QStringLiteral("CAPITAL"), QStringLiteral("Precio/Compra"), true },
                            { QStringLiteral("EVALUO"), QStringLiteral("P.Prorroga/Mensual"), true },
                            { QStringLiteral("PRESTAMO"), QStringLiteral("Precio/Venta R-V"), true },
                            { QStringLiteral("FECHAI"), QStringLiteral("Fecha/Inicio"), false },
                            { QStringLiteral("FECHAGRACIA"), QStringLiteral("FECHAGRACIA"), false } },
            this));
    // Column 1 is the detail column DES, which takes the width left over.
    fitColumns(m_contracts, 1);
    m_contracts->setToolTip(QStringLiteral("Doble clic para tomar el pago de este registro"));
    // The clicked row is selected explicitly before kSeleccionar runs, so the operation acts on
    // that row even if the click did not move the current row.
    connect(m_contracts, &QTableView::doubleClicked, this, [this, &page](const QModelIndex& index) {
        page.selectRow(PaymentsPage::kContratos, index.row());
        page.run(PaymentsPage::kSeleccionar, m_ui);
    });

    auto* foto = new QLabel(this);
    foto->setObjectName(QStringLiteral("fotoLabel"));
    // bindPicture scales the photo to this fixed 104 by 130 box, keeping its proportions.
    foto->setFixedSize(104, 130);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(PaymentsPage::kFoto, foto);

    m_payments = new QTableView(this);
    m_payments->setObjectName(QStringLiteral("pagosTableView"));
    m_binder->bindTable(PaymentsPage::kPagos, m_payments,
        new RowSetModel({ { QStringLiteral("REG"), QStringLiteral("Reg"), false },
                            { QStringLiteral("CEDULA"), QStringLiteral("Identificacion"), false },
                            { QStringLiteral("NOMBRE"), QStringLiteral("Cliente"), false },
                            { QStringLiteral("DES"), QStringLiteral("Descripcion"), false },
                            { QStringLiteral("FECHA"), QStringLiteral("Fecha/Abono"), false },
                            { QStringLiteral("ABONO"), QStringLiteral("Pago Prorroga"), true },
                            { QStringLiteral("CAPITAL"), QStringLiteral("Abono/Capital"), true },
                            { QStringLiteral("SALDO"), QStringLiteral("Saldo"), true },
                            { QStringLiteral("IDREG"), QStringLiteral("Idreg/Ingreso"), false } },
            this));
    // Column 3 is the description column DES, which takes the width left over.
    fitColumns(m_payments, 3);

    auto* contractsRow = new QHBoxLayout;
    contractsRow->addWidget(m_contracts, 1);
    contractsRow->addWidget(foto, 0, Qt::AlignTop);

    auto* groups = new QHBoxLayout;
    groups->addWidget(buildExtensionGroup(), 1);
    groups->addWidget(buildCapitalGroup(), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(buildTop());
    // Both grids have stretch 1, so they share the height left after the top row and the two
    // groups.
    layout->addLayout(contractsRow, 1);
    layout->addLayout(groups);
    layout->addWidget(m_payments, 1);
}

QWidget* PaymentsWidget::buildTop()
{
    PaymentsPage& page = m_core.payments();
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    auto* cliente = new QLabel;
    cliente->setObjectName(QStringLiteral("clienteLabel"));
    QFont big = cliente->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    cliente->setFont(big);
    follow(page, PaymentsPage::kCliente, cliente,
        [cliente](const QString& name) { cliente->setText(name.isEmpty() ? PaymentsPage::kCliente : name); });
    auto* continuar = button(PaymentsPage::kContinuar, QStringLiteral("continuarButton"));
    m_binder->bindButton(PaymentsPage::kContinuar, continuar);

    auto* day = new QGroupBox(PaymentsPage::kFechaDia);
    auto* dayRow = new QHBoxLayout(day);
    dayRow->setContentsMargins(6, 2, 6, 4);
    auto* fechaDia = new QDateEdit;
    fechaDia->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    // The date is shown and written back in the settings' short date format, so the field text and
    // the picker use the same format.
    m_binder->bindDateEdit(PaymentsPage::kFechaDia, fechaDia, m_core.settings().shortDateFormat());
    auto* ingresos = button(PaymentsPage::kIngresosDelDia, QStringLiteral("ingresosDelDiaButton"));
    ingresos->setToolTip(QStringLiteral("Imprimir ventas del dia"));
    m_binder->bindButton(PaymentsPage::kIngresosDelDia, ingresos);
    dayRow->addWidget(fechaDia);
    dayRow->addWidget(ingresos);

    // The panel's caption shows the selected contract; its box the number the next payment gets.
    auto* registro = new QGroupBox;
    registro->setObjectName(QStringLiteral("registroGroupBox"));
    auto* registroRow = new QHBoxLayout(registro);
    registroRow->setContentsMargins(6, 2, 6, 4);
    follow(page, PaymentsPage::kRegistro, registro, [registro](const QString& number) {
        // Example: the number 125 gives the title "Registro 125"; an empty number shows the bare
        // caption.
        registro->setTitle(number.isEmpty() ? PaymentsPage::kRegistro : QStringLiteral("Registro ") + number);
    });
    auto* siguiente = readOnly(new QLineEdit, QStringLiteral("siguienteLineEdit"));
    siguiente->setMaximumWidth(80);
    siguiente->setAlignment(Qt::AlignCenter);
    // The box gets a focus key of its own, built from the page caption, because the label alone
    // could repeat.
    m_binder->bindLineEdit(PaymentsPage::kSiguiente, siguiente, PaymentsPage::kCaption + QStringLiteral("/Siguiente"));
    registroRow->addWidget(siguiente);

    row->addWidget(cliente, 1);
    row->addWidget(continuar);
    row->addSpacing(12);
    row->addWidget(day);
    row->addWidget(registro);
    return top;
}

QWidget* PaymentsWidget::buildExtensionGroup()
{
    auto* group = new QGroupBox(PaymentsPage::kProrrogaGroup);
    group->setObjectName(QStringLiteral("prorrogaGroupBox"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    auto* fechaInicio = readOnly(new QLineEdit, QStringLiteral("fechaInicioLineEdit"));
    // The amount boxes are AmountLineEdit. bindLineEdit reads their text after each change because
    // they rewrite it inside the change notification.
    auto* prorroga = readOnly(new AmountLineEdit, QStringLiteral("prorrogaLineEdit"));
    auto* meses = new QComboBox;
    meses->setObjectName(QStringLiteral("mesesComboBox"));
    // A pick list; the blank entry is "no month count chosen".
    meses->addItems({ QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    auto* total = new AmountLineEdit;
    total->setObjectName(QStringLiteral("totalLineEdit"));
    auto* descripcion = new QLineEdit;
    descripcion->setObjectName(QStringLiteral("descripcionProrrogaLineEdit"));
    auto* guardar = button(QStringLiteral("Guardar"), QStringLiteral("guardarProrrogaButton"));
    auto* eliminar = button(QStringLiteral("Eliminar"), QStringLiteral("eliminarProrrogaButton"));

    // Without a focus key, each box registers under its label.
    m_binder->bindLineEdit(PaymentsPage::kFechaInicio, fechaInicio);
    m_binder->bindLineEdit(PaymentsPage::kProrroga, prorroga);
    m_binder->bindComboText(PaymentsPage::kMeses, meses);
    m_binder->bindLineEdit(PaymentsPage::kTotal, total);
    m_binder->bindLineEdit(PaymentsPage::kDescripcionProrroga, descripcion);
    m_binder->bindButton(PaymentsPage::kGuardarProrroga, guardar);
    m_binder->bindButton(PaymentsPage::kEliminarProrroga, eliminar);
    PaymentsPage& page = m_core.payments();
    // activated fires only when the operator picks an entry, after bindComboText has written the
    // new count into kMeses, so kElegirMeses sees the chosen number. Picking the same entry again
    // runs it again.
    connect(meses, &QComboBox::activated, this, [this, &page]() { page.run(PaymentsPage::kElegirMeses, m_ui); });

    grid->addWidget(new QLabel(PaymentsPage::kFechaInicio), 0, 0);
    grid->addWidget(fechaInicio, 0, 1);
    grid->addWidget(new QLabel(PaymentsPage::kProrroga), 0, 2);
    grid->addWidget(prorroga, 0, 3);
    grid->addWidget(new QLabel(PaymentsPage::kMeses), 1, 0);
    grid->addWidget(meses, 1, 1);
    grid->addWidget(new QLabel(PaymentsPage::kTotal), 1, 2);
    grid->addWidget(total, 1, 3);
    auto* descripcionRow = new QHBoxLayout;
    descripcionRow->addWidget(new QLabel(PaymentsPage::kDescripcionProrroga));
    descripcionRow->addWidget(descripcion, 1);
    // The description spans the four field columns, and the buttons sit in column 4 beside the
    // first two rows.
    grid->addLayout(descripcionRow, 2, 0, 1, 4);
    grid->addWidget(guardar, 0, 4);
    grid->addWidget(eliminar, 1, 4);
    // The two edit columns get the stretch, so the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* PaymentsWidget::buildCapitalGroup()
{
    auto* group = new QGroupBox(PaymentsPage::kAbonoGroup);
    group->setObjectName(QStringLiteral("abonoGroupBox"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    auto* precio = readOnly(new AmountLineEdit, QStringLiteral("precioCompraLineEdit"));
    auto* totalAbono = new AmountLineEdit;
    totalAbono->setObjectName(QStringLiteral("totalAbonoLineEdit"));
    QFont bold = totalAbono->font();
    bold.setBold(true);
    totalAbono->setFont(bold);
    auto* descripcion = new QLineEdit;
    descripcion->setObjectName(QStringLiteral("descripcionAbonoLineEdit"));
    auto* guardar = button(QStringLiteral("Guardar"), QStringLiteral("guardarAbonoButton"));
    auto* eliminar = button(QStringLiteral("Eliminar"), QStringLiteral("eliminarAbonoButton"));

    // Its focus key joins the page caption and the label, the same way the Siguiente box gets one
    // that won't repeat.
    m_binder->bindLineEdit(
        PaymentsPage::kPrecioCompra, precio, PaymentsPage::kCaption + QLatin1Char('/') + PaymentsPage::kPrecioCompra);
    m_binder->bindLineEdit(PaymentsPage::kTotalAbono, totalAbono);
    m_binder->bindLineEdit(PaymentsPage::kDescripcionAbono, descripcion);
    m_binder->bindButton(PaymentsPage::kGuardarAbono, guardar);
    m_binder->bindButton(PaymentsPage::kEliminarAbono, eliminar);

    grid->addWidget(new QLabel(PaymentsPage::kPrecioCompra), 0, 0);
    grid->addWidget(precio, 0, 1);
    grid->addWidget(new QLabel(PaymentsPage::kTotalAbono), 0, 2);
    grid->addWidget(totalAbono, 0, 3);
    // On two lines the long caption leaves room for the description.
    auto* descripcionRow = new QHBoxLayout;
    descripcionRow->addWidget(new QLabel(QStringLiteral("Descripcion/Pago o Abono\n/Precio de Compra")));
    descripcionRow->addWidget(descripcion, 1);
    // Here the description takes row 1, so both buttons in column 4 sit beside the price row and
    // the description.
    grid->addLayout(descripcionRow, 1, 0, 1, 4);
    grid->addWidget(guardar, 0, 4);
    grid->addWidget(eliminar, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}
