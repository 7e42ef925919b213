/*
 * Builds the layaway payments dialog over a LayawayPaymentsPage: a client picker, a table of
 * plans, the chosen plan's fields with the amount to pay, and the payment history. Most widgets go
 * through a PageBinder on the window's own WidgetInteraction. Choosing a client, double-clicking a
 * plan and opening the window each run a page operation through run. The history box is fed by
 * hand from the page's kPagos field.
 */
#include "ui/LayawayPaymentsWindow.h"

#include "inventory/LayawayPaymentsPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The hint is both placeholder and tooltip, and the field is filled only by its binding.
QLineEdit* readOnlyEdit(const QString& objectName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// m_ui must be built before m_binder, which receives *m_ui; the class declares them in that order.
LayawayPaymentsWindow::LayawayPaymentsWindow(LayawayPaymentsPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(LayawayPaymentsPage::kWindow);
    setWindowTitle(LayawayPaymentsPage::kCaption);
    setModal(false);

    auto* cliente = readOnlyEdit(QStringLiteral("clienteLineEdit"), LayawayPaymentsPage::kCliente);
    m_binder->bindLineEdit(LayawayPaymentsPage::kCliente, cliente);
    auto* clientes = new QComboBox;
    clientes->setObjectName(QStringLiteral("clientesComboBox"));
    clientes->setMinimumWidth(260);
    m_binder->bindChooser(LayawayPaymentsPage::kClientes, QStringLiteral("NOMBRECL"), clientes);
    // activated fires on every user choice, including the entry already shown, but not when the
    // list is changed from code.
    connect(clientes, &QComboBox::activated, this, [this]() { run(LayawayPaymentsPage::kElegirCliente); });
    auto* fecha = readOnlyEdit(QStringLiteral("fechaLineEdit"), LayawayPaymentsPage::kFecha);
    fecha->setMaximumWidth(110);
    m_binder->bindLineEdit(LayawayPaymentsPage::kFecha, fecha);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(LayawayPaymentsPage::kClientes));
    top->addWidget(clientes, 1);
    top->addWidget(fecha);

    auto* planes = new QTableView;
    planes->setObjectName(QStringLiteral("planesTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("ID"), QStringLiteral("IDREG"), false },
                                      { QStringLiteral("ARTICULO"), QStringLiteral("ARTICULO"), false },
                                      { QStringLiteral("SALDO"), QStringLiteral("SALDO"), true } },
        this);
    m_binder->bindTable(LayawayPaymentsPage::kPlanes, planes, model);
    planes->verticalHeader()->hide();
    planes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The row is selected on the page before kSeleccionar runs, so the operation sees the plan
    // that was double-clicked.
    connect(planes, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        m_page.selectRow(LayawayPaymentsPage::kPlanes, index.row());
        run(LayawayPaymentsPage::kSeleccionar);
    });

    auto* plan = readOnlyEdit(QStringLiteral("planLineEdit"), LayawayPaymentsPage::kPlan);
    plan->setMaximumWidth(80);
    auto* articulo = readOnlyEdit(QStringLiteral("articuloLineEdit"), LayawayPaymentsPage::kArticulo);
    auto* saldo = readOnlyEdit(QStringLiteral("saldoLineEdit"), LayawayPaymentsPage::kSaldo);
    saldo->setAlignment(Qt::AlignRight);
    auto* monto = new AmountLineEdit;
    monto->setObjectName(QStringLiteral("montoLineEdit"));
    monto->setToolTip(LayawayPaymentsPage::kMonto);
    m_binder->bindLineEdit(LayawayPaymentsPage::kPlan, plan);
    m_binder->bindLineEdit(LayawayPaymentsPage::kArticulo, articulo);
    m_binder->bindLineEdit(LayawayPaymentsPage::kSaldo, saldo);
    m_binder->bindLineEdit(LayawayPaymentsPage::kMonto, monto);
    auto* imprimir = new QPushButton(LayawayPaymentsPage::kImprimir);
    imprimir->setObjectName(QStringLiteral("imprimirButton"));
    m_binder->bindButton(LayawayPaymentsPage::kImprimir, imprimir);
    auto* aceptar = new QPushButton(LayawayPaymentsPage::kAceptar);
    aceptar->setObjectName(QStringLiteral("aceptarButton"));
    m_binder->bindButton(LayawayPaymentsPage::kAceptar, aceptar);
    // With autoDefault off, pressing Enter in the dialog, for example in the amount box, presses
    // neither imprimir nor aceptar.
    for (QPushButton* button : { imprimir, aceptar })
        button->setAutoDefault(false);
    auto* fields = new QGridLayout;
    fields->addWidget(plan, 0, 0);
    fields->addWidget(articulo, 0, 1);
    fields->addWidget(saldo, 0, 2);
    fields->addWidget(new QLabel(LayawayPaymentsPage::kMonto), 1, 0);
    fields->addWidget(monto, 1, 1);
    fields->addWidget(imprimir, 1, 2);
    fields->addWidget(aceptar, 1, 3);
    fields->setColumnStretch(1, 1);

    // The history is fixed-width text: its columns line up only in a fixed-pitch font.
    auto* pagos = new QPlainTextEdit;
    pagos->setObjectName(QStringLiteral("pagosPlainTextEdit"));
    pagos->setReadOnly(true);
    pagos->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Set once from the page's current value, then kept in step. pagos is the connection's
    // context, so the connection ends with the box.
    pagos->setPlainText(page.field(LayawayPaymentsPage::kPagos));
    connect(&page, &Page::fieldChanged, pagos, [pagos](const QString& label, const QString& value) {
        if (label == LayawayPaymentsPage::kPagos)
            pagos->setPlainText(value);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cliente);
    layout->addLayout(top);
    layout->addWidget(planes, 1);
    layout->addLayout(fields);
    layout->addWidget(pagos, 1);
    resize(720, 600);
}

LayawayPaymentsWindow::~LayawayPaymentsWindow() = default;

// Every operation from this window reaches the page together with the window's own
// WidgetInteraction.
void LayawayPaymentsWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

// When raiseOrCentre returns true nothing else happens. Otherwise kMostrar runs before show, so
// the window appears with its picker already filled.
void LayawayPaymentsWindow::showCentred()
{
    if (raiseOrCentre(*this))
        return;
    run(LayawayPaymentsPage::kMostrar);
    show();
}
