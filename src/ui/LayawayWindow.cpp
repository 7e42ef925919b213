/*
 * Builds a non-modal dialog whose fields, client picker, article table, picture and buttons are
 * bound through one PageBinder to a LayawayPage, so the page holds the data and the window only
 * forwards events. Each user event becomes a named page operation passed with this window's
 * WidgetInteraction: a fresh opening runs kMostrar, each activation runs kActivar, a key in the
 * search field runs kTecla, and a double-click on an article runs kSeleccionar once that row is
 * selected. The page is held by reference and must outlive the dialog.
 */
#include "ui/LayawayWindow.h"

#include "inventory/LayawayPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

// m_binder takes *m_ui, so m_ui must already be built; members are initialised in declaration
// order, and the header declares m_ui before m_binder, so swapping those two fields would hand the
// binder an unset interaction.
LayawayWindow::LayawayWindow(LayawayPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(LayawayPage::kWindow);
    setWindowTitle(LayawayPage::kCaption);
    setModal(false);

    // Top band: "PLAN SEPARE", the client's identity and today's date.
    auto* top = new QHBoxLayout;
    top->addWidget(boundLabel(page, LayawayPage::kIdCliente, QStringLiteral("idClienteLabel")));
    auto* title = new QLabel(QStringLiteral("PLAN SEPARE"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    top->addWidget(title, 1);
    top->addWidget(boundLabel(page, LayawayPage::kFecha, QStringLiteral("fechaLabel")));

    auto* clientes = new QComboBox;
    clientes->setObjectName(QStringLiteral("clientesComboBox"));
    clientes->setEditable(false);
    clientes->setMinimumWidth(260);
    m_binder->bindChooser(LayawayPage::kClientes, QStringLiteral("NOMBRES"), clientes);
    auto* buscar = lineEdit(QStringLiteral("buscarArticuloLineEdit"), LayawayPage::kBuscar, false);
    m_binder->bindLineEdit(LayawayPage::kBuscar, buscar);
    // The dialog filters this field's events, so eventFilter sees each key press before the field
    // inserts it; m_buscar keeps the object to compare against there.
    buscar->installEventFilter(this);
    m_buscar = buscar;
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(LayawayPage::kClientes));
    pickers->addWidget(clientes);
    pickers->addSpacing(16);
    pickers->addWidget(new QLabel(LayawayPage::kBuscar));
    pickers->addWidget(buscar, 1);

    m_articulos = new QTableView;
    m_articulos->setObjectName(QStringLiteral("articulosTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("ID"), QStringLiteral("ID-ARTICULO"), false },
                                      { QStringLiteral("DETALLE"), QStringLiteral("ARTICULO"), false },
                                      { QStringLiteral("VENTA"), QStringLiteral("PRECIO/VENTA"), true },
                                      { QStringLiteral("VALOR"), QStringLiteral("PRECIO/COMPRA"), true },
                                      { QStringLiteral("SEPARE"), QStringLiteral("PLAN SEPARE"), false } },
        this);
    // The binder fills this five-column model from the page's kArticulos rows.
    m_binder->bindTable(LayawayPage::kArticulos, m_articulos, model);
    m_articulos->verticalHeader()->hide();
    m_articulos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The row is selected on the page first, so kSeleccionar acts on the article that was
    // double-clicked rather than on an earlier selection.
    connect(m_articulos, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        m_page.selectRow(LayawayPage::kArticulos, index.row());
        run(LayawayPage::kSeleccionar);
    });
    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoLabel"));
    // A fixed size keeps the list row from changing width as pictures of other sizes are shown.
    foto->setFixedSize(160, 200);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(LayawayPage::kFoto, foto);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_articulos, 1);
    // Stretch 0 on the picture leaves all spare width to the table.
    listRow->addWidget(foto, 0, Qt::AlignTop);

    auto* id = lineEdit(QStringLiteral("idLineEdit"), LayawayPage::kId, true);
    id->setMaximumWidth(80);
    auto* articulo = lineEdit(QStringLiteral("articuloLineEdit"), LayawayPage::kArticulo, true);
    auto* venta = new AmountLineEdit;
    venta->setObjectName(QStringLiteral("ventaLineEdit"));
    venta->setPlaceholderText(LayawayPage::kVenta);
    venta->setToolTip(LayawayPage::kVenta);
    auto* pago = new AmountLineEdit;
    pago->setObjectName(QStringLiteral("pagoLineEdit"));
    pago->setPlaceholderText(LayawayPage::kPago);
    pago->setToolTip(LayawayPage::kPago);
    AmountLineEdit::selectAllOnClick(pago);
    m_binder->bindLineEdit(LayawayPage::kId, id);
    m_binder->bindLineEdit(LayawayPage::kArticulo, articulo);
    m_binder->bindLineEdit(LayawayPage::kVenta, venta);
    m_binder->bindLineEdit(LayawayPage::kPago, pago);
    auto* guardar = new QPushButton(LayawayPage::kGuardar);
    guardar->setObjectName(QStringLiteral("guardarButton"));
    m_binder->bindButton(LayawayPage::kGuardar, guardar);
    auto* imprimir = new QPushButton(LayawayPage::kImprimir);
    imprimir->setObjectName(QStringLiteral("imprimirButton"));
    m_binder->bindButton(LayawayPage::kImprimir, imprimir);
    // Enter in a field never saves a plan by itself.
    for (QPushButton* button : { guardar, imprimir })
        button->setAutoDefault(false);
    // Row 0 holds the id, the article across columns 1 to 3, and Guardar; row 1 holds the sale
    // amount across columns 0 and 1, the caption, the first payment and Imprimir. Only column 1
    // stretches.
    auto* fields = new QGridLayout;
    fields->addWidget(id, 0, 0);
    fields->addWidget(articulo, 0, 1, 1, 3);
    fields->addWidget(venta, 1, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Pago Inicial:")), 1, 2);
    fields->addWidget(pago, 1, 3);
    fields->addWidget(guardar, 0, 4);
    fields->addWidget(imprimir, 1, 4);
    fields->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(boundLabel(page, LayawayPage::kPlanNumero, QStringLiteral("planNumeroLabel")));
    bottom->addStretch(1);
    bottom->addWidget(boundLabel(page, LayawayPage::kRecibo, QStringLiteral("reciboLabel")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pickers);
    layout->addLayout(listRow, 1);
    layout->addLayout(fields);
    layout->addLayout(bottom);
    resize(900, 560);
}

LayawayWindow::~LayawayWindow() = default;

// Every operation gets this window's interaction, so any message or question the page raises
// appears over this dialog.
void LayawayWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void LayawayWindow::showCentred()
{
    // raiseOrCentre returns true when the window was already open, so kMostrar only refills the
    // picker on a fresh opening, and it runs before show so the first paint already has its data.
    if (raiseOrCentre(*this))
        return;
    run(LayawayPage::kMostrar);
    show();
}

// Each activation re-runs the article list and the next plan number.
bool LayawayWindow::event(QEvent* event)
{
    // The isVisible check keeps activation events from running the page while the dialog is
    // hidden.
    if (event->type() == QEvent::WindowActivate && isVisible())
        run(LayawayPage::kActivar);
    return QDialog::event(event);
}

// Every key in "Buscar/Articulo" first searches with the text already in the field.
bool LayawayWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on to the base filter instead of being consumed, so the field still
    // receives the key afterwards and the search runs on the text as it was before this key.
    if (watched == m_buscar && event->type() == QEvent::KeyPress)
        run(LayawayPage::kTecla);
    return QDialog::eventFilter(watched, event);
}
