/*
 * Builds the page that lists the credit sales still owed. The top row holds a client search box,
 * the portfolio button and a day picker; the sales table comes below, with the chosen sale's
 * receipts under it. Every widget is handed to a PageBinder under a CreditListPage name, and
 * operations run with the interaction passed in. Each edit of the search box reruns the filter,
 * and double-clicking a sale selects it in the page and shows its receipts. The lambdas hold the
 * page and the interaction by reference, so both must outlive this widget.
 */
#include "ui/CreditListWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "credit/CreditListPage.h"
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
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

CreditListWidget::CreditListWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("creditListWidget"));
    CreditListPage& page = core.creditList();
    auto* binder = new PageBinder(page, ui, this);

    auto* buscar = new QLineEdit;
    buscar->setObjectName(QStringLiteral("buscarClienteLineEdit"));
    binder->bindLineEdit(CreditListPage::kBuscar, buscar);
    // textEdited fires only for the user's own edits, not when the box is filled by code, so
    // setting the search text from the page does not rerun the filter.
    connect(buscar, &QLineEdit::textEdited, this, [&page, &ui]() { page.run(CreditListPage::kFiltrar, ui); });

    // The button shows only an icon, so its tooltip carries the page's name for it.
    auto* cartera = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    cartera->setObjectName(QStringLiteral("carteraButton"));
    cartera->setToolTip(CreditListPage::kCartera);
    binder->bindButton(CreditListPage::kCartera, cartera);

    auto* dia = new QGroupBox(CreditListPage::kFechaDia);
    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    // Dates are shown in the short format read from the settings.
    binder->bindDateEdit(CreditListPage::kFechaDia, fecha, core.settings().shortDateFormat());
    auto* delDia = new QPushButton(CreditListPage::kDelDia);
    delDia->setObjectName(QStringLiteral("creditosDelDiaButton"));
    binder->bindButton(CreditListPage::kDelDia, delDia);
    auto* diaRow = new QHBoxLayout(dia);
    diaRow->addWidget(fecha);
    diaRow->addWidget(delDia);

    auto* ventas = new QTableView;
    ventas->setObjectName(QStringLiteral("ventasTableView"));
    // Each entry pairs a source column with its header text; the third value is true only for the
    // four amount columns. The order of this list fixes the column indices used by the resize
    // modes below.
    auto* model = new RowSetModel({ { QStringLiteral("ID_VENTA"), QStringLiteral("Factura"), false },
                                      { QStringLiteral("PRODUCTO"), QStringLiteral("ARTICULO"), false },
                                      { QStringLiteral("CEDULA"), QStringLiteral("IDENTIFICACION"), false },
                                      { QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), false },
                                      { QStringLiteral("DIAS_PASADOS"), QStringLiteral("Dias/Pasados"), false },
                                      { QStringLiteral("FECHA_VENTA"), QStringLiteral("FECHA_VENTA"), false },
                                      { QStringLiteral("COSTO_TOTAL"), QStringLiteral("PRECIO/COMPRA"), true },
                                      { QStringLiteral("GANANCIA"), QStringLiteral("GANANCIA"), true },
                                      { QStringLiteral("MONTO_TOTAL"), QStringLiteral("PRECIO/VENTA"), true },
                                      { QStringLiteral("MONTO_PENDIENTE"), QStringLiteral("SALDO_PENDIENTE"), true } },
        this);
    binder->bindTable(CreditListPage::kVentas, ventas, model);
    ventas->verticalHeader()->hide();
    // The figures as wide as they need, the article and the client share what is left: the pending amount, the
    // last column, shows without scrolling.
    ventas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Index 1 is the article and index 3 the client. Reordering the model's columns means updating
    // these indices.
    ventas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ventas->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    ventas->horizontalHeader()->setStretchLastSection(false);
    connect(ventas, &QTableView::doubleClicked, this, [&page, &ui](const QModelIndex& index) {
        // The row is selected in the page before kMostrarRecibos runs, so the operation works on
        // the sale that was double-clicked.
        page.selectRow(CreditListPage::kVentas, index.row());
        page.run(CreditListPage::kMostrarRecibos, ui);
    });

    auto* recibos = new QTableView;
    recibos->setObjectName(QStringLiteral("recibosTableView"));
    auto* recibosModel = new RowSetModel({ { QStringLiteral("FECHA_PAGO"), QStringLiteral("FECHA_PAGO"), false },
                                             { QStringLiteral("MONTO_PAGADO"), QStringLiteral("VALOR/PAGADO"), true },
                                             { QStringLiteral("OBSERVACION"), QStringLiteral("OBSERVACION"), false } },
        this);
    binder->bindTable(CreditListPage::kRecibos, recibos, recibosModel);
    recibos->verticalHeader()->hide();
    // The observation takes the spare width; the date and the amount are sized to their contents.
    recibos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    recibos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    recibos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    recibos->horizontalHeader()->setStretchLastSection(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(CreditListPage::kBuscar));
    top->addWidget(buscar, 1);
    top->addWidget(cartera);
    // The stretch pushes the day box to the right edge.
    top->addStretch(1);
    top->addWidget(dia);
    // The sales take the page's whole width; the chosen sale's receipts go below them.
    auto* lists = new QVBoxLayout;
    // Spare height is shared two to one: of 300 extra pixels, about 200 go to the sales and 100 to
    // the receipts.
    lists->addWidget(ventas, 2);
    lists->addWidget(recibos, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
}
