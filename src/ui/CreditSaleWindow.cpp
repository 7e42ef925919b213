/*
 * Builds the credit sale dialog in four bands: the date and sale number, the client row, the
 * article list with the current row's photo, and the sale row with quantity, price, total and two
 * buttons. The window owns its WidgetInteraction, and every page operation runs through run() with
 * it. m_ui is declared, and so constructed, before m_binder, which receives *m_ui in the
 * initialiser list. The event filter catches Enter in the identity field to run the client search.
 * A double-click picks an article, and leaving the quantity or the price runs the page's matching
 * operation.
 */
#include "ui/CreditSaleWindow.h"

#include "credit/CreditSalePage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGridLayout>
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

QValidator* digitsOnly(QObject* parent)
{
    // QRegularExpressionValidator matches the whole text, so [0-9]* accepts an empty field or a
    // run of ASCII digits and rejects the keystroke that would make "12a". The validator is
    // parented to the edit and deleted with it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

CreditSaleWindow::CreditSaleWindow(CreditSalePage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(CreditSalePage::kWindow);
    setWindowTitle(CreditSalePage::kCaption);
    setModal(false);

    // Header: today and the next sale number.
    auto* fecha = lineEdit(QStringLiteral("fechaLineEdit"), CreditSalePage::kFecha, true);
    fecha->setMaximumWidth(110);
    auto* factura = lineEdit(QStringLiteral("facturaLineEdit"), CreditSalePage::kFactura, true);
    factura->setMaximumWidth(90);
    m_binder->bindLineEdit(CreditSalePage::kFecha, fecha);
    m_binder->bindLineEdit(CreditSalePage::kFactura, factura);
    auto* title = new QLabel(QStringLiteral("VENTA A CREDITO"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title's point size is scaled by 1.4, so a 9 pt font becomes 12.6 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(new QLabel(CreditSalePage::kFecha));
    header->addWidget(fecha);
    header->addSpacing(12);
    header->addWidget(new QLabel(CreditSalePage::kFactura));
    header->addWidget(factura);

    // Client row: Enter in the identity finds the client or opens the search.
    auto* identificacion = lineEdit(QStringLiteral("identificacionLineEdit"), CreditSalePage::kIdentificacion, false);
    identificacion->setValidator(digitsOnly(identificacion));
    identificacion->setMaximumWidth(140);
    // The filter sees each key before the line edit does, which is what lets it take Enter away
    // from both the edit and the dialog.
    identificacion->installEventFilter(this);
    // Kept only as a QObject for the comparison in eventFilter; it is never used as a line edit.
    m_identificacion = identificacion;
    auto* cliente = lineEdit(QStringLiteral("clienteLineEdit"), CreditSalePage::kCliente, true);
    auto* residencia = lineEdit(QStringLiteral("residenciaLineEdit"), CreditSalePage::kResidencia, true);
    auto* tel = lineEdit(QStringLiteral("telLineEdit"), CreditSalePage::kTel, true);
    tel->setMaximumWidth(130);
    m_binder->bindLineEdit(CreditSalePage::kIdentificacion, identificacion);
    m_binder->bindLineEdit(CreditSalePage::kCliente, cliente);
    m_binder->bindLineEdit(CreditSalePage::kResidencia, residencia);
    m_binder->bindLineEdit(CreditSalePage::kTel, tel);
    auto* client = new QHBoxLayout;
    client->addWidget(identificacion);
    client->addWidget(cliente, 2);
    client->addWidget(residencia, 2);
    client->addWidget(tel, 1);

    // The articles, the current row's photo beside them.
    auto* articulos = new QTableView;
    articulos->setObjectName(QStringLiteral("articulosTableView"));
    // Each entry is a source column, a header and a flag that is true only on the two price
    // columns; MES1 is shown under COSTO.
    auto* model = new RowSetModel({ { QStringLiteral("ID"), QStringLiteral("ID"), false },
                                      { QStringLiteral("DETALLE"), QStringLiteral("ARTICULOS"), false },
                                      { QStringLiteral("CANTIDAD"), QStringLiteral("STOCK"), false },
                                      { QStringLiteral("MES1"), QStringLiteral("COSTO"), true },
                                      { QStringLiteral("VENTA"), QStringLiteral("PRECIO/VENTA"), true } },
        this);
    m_binder->bindTable(CreditSalePage::kArticulos, articulos, model);
    articulos->verticalHeader()->hide();
    // Only the article column, index 1 in the list above, takes spare width.
    articulos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(articulos, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Selecting the row before kSeleccionar runs lets the operation act on the article that
        // was double-clicked.
        m_page.selectRow(CreditSalePage::kArticulos, index.row());
        run(CreditSalePage::kSeleccionar);
    });
    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoLabel"));
    // The photo keeps a fixed 160 by 200 box at any window size.
    foto->setFixedSize(160, 200);
    foto->setFrameShape(QFrame::StyledPanel);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(CreditSalePage::kFoto, foto);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(articulos, 1);
    listRow->addWidget(foto, 0, Qt::AlignTop);

    // Sale row.
    auto* articulo = lineEdit(QStringLiteral("articuloLineEdit"), CreditSalePage::kArticulo, true);
    auto* cantidad = lineEdit(QStringLiteral("cantidadLineEdit"), CreditSalePage::kCantidad, false);
    cantidad->setValidator(digitsOnly(cantidad));
    cantidad->setMaximumWidth(70);
    auto* precio = new AmountLineEdit;
    precio->setObjectName(QStringLiteral("precioLineEdit"));
    precio->setToolTip(CreditSalePage::kPrecio);
    auto* total = new AmountLineEdit;
    total->setObjectName(QStringLiteral("totalLineEdit"));
    total->setToolTip(CreditSalePage::kTotal);
    // The user cannot type into the total, so it changes only through its binding.
    total->setReadOnly(true);
    m_binder->bindLineEdit(CreditSalePage::kArticulo, articulo);
    m_binder->bindLineEdit(CreditSalePage::kCantidad, cantidad);
    m_binder->bindLineEdit(CreditSalePage::kPrecio, precio);
    m_binder->bindLineEdit(CreditSalePage::kTotal, total);
    // editingFinished fires on Enter or when focus leaves the field, and, with a validator set,
    // only when the text is acceptable. An empty field is acceptable, so leaving the quantity
    // blank still runs kSalirCantidad.
    connect(cantidad, &QLineEdit::editingFinished, this, [this]() { run(CreditSalePage::kSalirCantidad); });
    connect(precio, &QLineEdit::editingFinished, this, [this]() { run(CreditSalePage::kSalirPrecio); });
    auto* guardar = new QPushButton(QStringLiteral("Guardar"));
    guardar->setObjectName(QStringLiteral("guardarButton"));
    guardar->setToolTip(QStringLiteral("Guardar Factura"));
    m_binder->bindButton(CreditSalePage::kGuardar, guardar);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("imprimirButton"));
    imprimir->setToolTip(QStringLiteral("Guardar Factura"));
    m_binder->bindButton(CreditSalePage::kImprimir, imprimir);
    // Enter in a field never saves a sale by itself.
    for (QPushButton* button : { guardar, imprimir })
        button->setAutoDefault(false);
    // Row 0 holds the article, spanning columns 1 to 5. Row 1 holds the quantity, the price and
    // the total, and column 6 stacks Guardar over Imprimir.
    auto* sale = new QGridLayout;
    sale->addWidget(new QLabel(CreditSalePage::kArticulo), 0, 0);
    sale->addWidget(articulo, 0, 1, 1, 5);
    sale->addWidget(new QLabel(CreditSalePage::kCantidad), 1, 0);
    sale->addWidget(cantidad, 1, 1);
    sale->addWidget(new QLabel(CreditSalePage::kPrecio), 1, 2);
    sale->addWidget(precio, 1, 3);
    sale->addWidget(new QLabel(CreditSalePage::kTotal), 1, 4);
    sale->addWidget(total, 1, 5);
    sale->addWidget(guardar, 0, 6);
    sale->addWidget(imprimir, 1, 6);
    // Price and total share the spare width equally, while the quantity keeps its 70-pixel cap.
    sale->setColumnStretch(3, 1);
    sale->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(client);
    layout->addLayout(listRow, 1);
    layout->addLayout(sale);
    // Only the starting size; the layout still lets the user resize the window.
    resize(900, 600);
}

// Defined here, where WidgetInteraction is a complete type, because the unique_ptr needs that type
// to delete it.
CreditSaleWindow::~CreditSaleWindow() = default;

// Every operation gets this window's own interaction.
void CreditSaleWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void CreditSaleWindow::showCentred()
{
    // When raiseOrCentre returns true nothing more is done. Otherwise kMostrar runs before show(),
    // so the page's work is done before the window appears.
    if (raiseOrCentre(*this))
        return;
    run(CreditSalePage::kMostrar);
    show();
}

// Enter in the identity looks the client up; the key itself goes no further.
bool CreditSaleWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_identificacion && event->type() == QEvent::KeyPress) {
        // Both the main Return key and the keypad Enter key count.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run(CreditSalePage::kBuscarCliente);
            // Consuming the key keeps it from the line edit and from the dialog, so Enter here
            // never presses a default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
