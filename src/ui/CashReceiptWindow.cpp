/*
 * Builds the credit-receipt dialog over a CashReceiptPage: a header with the receipt number and
 * date, a client chooser, a table of sales, and the payment and detail fields with print and save
 * buttons. Widgets are handed to one PageBinder under the page's captions. Choosing a client and
 * double-clicking a sale run page operations by name through run(), which always passes the shared
 * WidgetInteraction. Showing the window runs the page's show operation, and each later activation
 * while visible runs its activation operation.
 */
#include "ui/CashReceiptWindow.h"

#include "credit/CashReceiptPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// m_ui is built before the binder that takes it. The binder is parented to the window, so Qt
// deletes it along with the window.
CashReceiptWindow::CashReceiptWindow(CashReceiptPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(CashReceiptPage::kWindow);
    setWindowTitle(CashReceiptPage::kCaption);
    setModal(false);

    auto* recibo = lineEdit(QStringLiteral("reciboLineEdit"), CashReceiptPage::kRecibo, true);
    recibo->setMaximumWidth(90);
    auto* fecha = lineEdit(QStringLiteral("fechaLineEdit"), CashReceiptPage::kFecha, true);
    fecha->setMaximumWidth(110);
    m_binder->bindLineEdit(CashReceiptPage::kRecibo, recibo);
    m_binder->bindLineEdit(CashReceiptPage::kFecha, fecha);
    auto* title = new QLabel(QStringLiteral("RECIBO DE CAJA"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(new QLabel(CashReceiptPage::kRecibo));
    header->addWidget(recibo);
    header->addSpacing(12);
    header->addWidget(new QLabel(CashReceiptPage::kFecha));
    header->addWidget(fecha);

    auto* clientes = new QComboBox;
    clientes->setObjectName(QStringLiteral("clientesComboBox"));
    clientes->setMinimumWidth(300);
    m_binder->bindChooser(CashReceiptPage::kClientes, QStringLiteral("NOMBRES"), clientes);
    // QComboBox::activated fires only when the user picks an entry, so the binder refilling or
    // resetting the chooser does not run the operation.
    connect(clientes, &QComboBox::activated, this, [this]() { run(CashReceiptPage::kElegirCliente); });
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(CashReceiptPage::kClientes));
    pickers->addWidget(clientes, 1);

    auto* ventas = new QTableView;
    ventas->setObjectName(QStringLiteral("ventasTableView"));
    // Each column gives a field name, a header text and a flag; the flag is set only for
    // MONTO_PENDIENTE and GANANCIA. The model is parented to the window.
    auto* model = new RowSetModel({ { QStringLiteral("ID_VENTA"), QStringLiteral("Factura"), false },
                                      { QStringLiteral("CEDULA"), QStringLiteral("Iden./Cliente"), false },
                                      { QStringLiteral("PRODUCTO"), QStringLiteral("Articulo"), false },
                                      { QStringLiteral("MONTO_PENDIENTE"), QStringLiteral("Saldo/Pendiente"), true },
                                      { QStringLiteral("DIAS_PASADOS"), QStringLiteral("Dias/Pasados"), false },
                                      { QStringLiteral("GANANCIA"), QStringLiteral("GANANCIA"), true } },
        this);
    m_binder->bindTable(CashReceiptPage::kVentas, ventas, model);
    ventas->verticalHeader()->hide();
    // Only the Articulo column stretches; the others keep their default widths.
    ventas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(ventas, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is selected in the page before the operation runs, so the operation acts on the
        // sale that was double-clicked.
        m_page.selectRow(CashReceiptPage::kVentas, index.row());
        run(CashReceiptPage::kSeleccionar);
    });

    // Payment row.
    auto* pago = new AmountLineEdit;
    pago->setObjectName(QStringLiteral("pagoLineEdit"));
    pago->setToolTip(CashReceiptPage::kPago);
    AmountLineEdit::selectAllOnClick(pago);
    m_binder->bindLineEdit(CashReceiptPage::kPago, pago);
    auto* imprimir = new QPushButton(CashReceiptPage::kImprimir);
    imprimir->setObjectName(QStringLiteral("imprimirButton"));
    m_binder->bindButton(CashReceiptPage::kImprimir, imprimir);
    auto* guardar = new QPushButton(CashReceiptPage::kGuardar);
    guardar->setObjectName(QStringLiteral("guardarButton"));
    m_binder->bindButton(CashReceiptPage::kGuardar, guardar);
    // Without auto-default, Enter in the payment field presses neither button.
    for (QPushButton* button : { imprimir, guardar })
        button->setAutoDefault(false);

    // Detail row.
    auto* articulo = lineEdit(QStringLiteral("articuloLineEdit"), CashReceiptPage::kArticulo, true);
    auto* forma = new QComboBox;
    forma->setObjectName(QStringLiteral("formaPagoComboBox"));
    // The first entry is empty, so the combo can show no payment form until one is chosen. The
    // binding goes by the text, not by the index.
    forma->addItems({ QString(), CashReceiptPage::kContado, CashReceiptPage::kTransferencia });
    m_binder->bindComboText(CashReceiptPage::kFormaPago, forma);
    auto* observacion = lineEdit(QStringLiteral("observacionLineEdit"), CashReceiptPage::kObservacion, false);
    // The pending amount reads like every other amount: grouped by thousands.
    auto* saldo = new AmountLineEdit;
    saldo->setObjectName(QStringLiteral("saldoLineEdit"));
    saldo->setPlaceholderText(CashReceiptPage::kSaldo);
    saldo->setToolTip(CashReceiptPage::kSaldo);
    // Read-only, so the pending amount is shown here and never typed in.
    saldo->setReadOnly(true);
    m_binder->bindLineEdit(CashReceiptPage::kArticulo, articulo);
    m_binder->bindLineEdit(CashReceiptPage::kObservacion, observacion);
    m_binder->bindLineEdit(CashReceiptPage::kSaldo, saldo);

    // The payment row holds the amount and both buttons. The article and the observation each span
    // three columns, and the pending amount shares a row with the payment form.
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(CashReceiptPage::kPago), 0, 0);
    fields->addWidget(pago, 0, 1);
    fields->addWidget(imprimir, 0, 2);
    fields->addWidget(guardar, 0, 3);
    fields->addWidget(new QLabel(CashReceiptPage::kArticulo), 1, 0);
    fields->addWidget(articulo, 1, 1, 1, 3);
    fields->addWidget(new QLabel(CashReceiptPage::kFormaPago), 2, 0);
    fields->addWidget(forma, 2, 1);
    fields->addWidget(new QLabel(CashReceiptPage::kSaldo), 2, 2);
    fields->addWidget(saldo, 2, 3);
    fields->addWidget(new QLabel(CashReceiptPage::kObservacion), 3, 0);
    fields->addWidget(observacion, 3, 1, 1, 3);
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(pickers);
    layout->addWidget(ventas, 1);
    layout->addLayout(fields);
    resize(820, 540);
}

CashReceiptWindow::~CashReceiptWindow() = default;

// Every page operation this window starts goes through here, with the same interaction object each
// time.
void CashReceiptWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void CashReceiptWindow::showCentred()
{
    // If raiseOrCentre returns true, the show operation is not run again and show() is skipped.
    if (raiseOrCentre(*this))
        return;
    run(CashReceiptPage::kMostrar);
    show();
}

// Each activation shows today and the next receipt number.
bool CashReceiptWindow::event(QEvent* event)
{
    // Unlike the cash box, there is no check on the interaction's dialog state here, so any
    // activation while the window is visible runs the operation.
    if (event->type() == QEvent::WindowActivate && isVisible())
        run(CashReceiptPage::kActivar);
    return QDialog::event(event);
}
