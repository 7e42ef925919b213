/*
 * Builds the layaway plans page from Core: a table of plans, an inventory button, and a day picker
 * with its button. All of them are bound through one PageBinder on Core's layawayPlans page. The
 * binder is parented to the widget and no pointer is kept, so the widget holds no state of its own
 * after construction.
 */
#include "ui/LayawayPlansWidget.h"

#include "app/Core.h"
#include "base/Settings.h"
#include "inventory/LayawayPlansPage.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

LayawayPlansWidget::LayawayPlansWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("layawayPlansWidget"));
    auto* binder = new PageBinder(core.layawayPlans(), ui, this);

    auto* planes = new QTableView;
    planes->setObjectName(QStringLiteral("planesTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("ID"), QStringLiteral("IDREG"), false },
                                      { QStringLiteral("ARTICULO"), QStringLiteral("ARTICULO"), false },
                                      { QStringLiteral("COSTO"), QStringLiteral("PRECIO/COMPRA"), true },
                                      { QStringLiteral("VENTA"), QStringLiteral("PRECIO /VENTA"), true },
                                      { QStringLiteral("SALDO"), QStringLiteral("SALDO PENDIENTE"), true },
                                      { QStringLiteral("GANACIA"), QStringLiteral("GANACIA"), true },
                                      { QStringLiteral("FECHAINICIO"), QStringLiteral("FECHA_INICIO"), false },
                                      { QStringLiteral("NOMBRECL"), QStringLiteral("CLIENTE"), false } },
        this);
    binder->bindTable(LayawayPlansPage::kPlanes, planes, model);
    planes->verticalHeader()->hide();
    // Column 1, ARTICULO, takes the spare width, and the row numbers are hidden.
    planes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // An icon with an empty caption, so the tooltip is the only text telling what the button does.
    auto* inventario = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    inventario->setObjectName(QStringLiteral("inventarioPlanButton"));
    inventario->setToolTip(LayawayPlansPage::kInventario);
    binder->bindButton(LayawayPlansPage::kInventario, inventario);

    auto* dia = new QGroupBox(LayawayPlansPage::kFechaDia);
    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaDiaDateEdit"));
    // Dates use the settings' short date format, not a format from the page.
    binder->bindDateEdit(LayawayPlansPage::kFechaDia, fecha, core.settings().shortDateFormat());
    auto* delDia = new QPushButton(LayawayPlansPage::kDelDia);
    delDia->setObjectName(QStringLiteral("planesDelDiaButton"));
    binder->bindButton(LayawayPlansPage::kDelDia, delDia);
    auto* diaRow = new QHBoxLayout(dia);
    diaRow->addWidget(fecha);
    diaRow->addWidget(delDia);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(inventario);
    buttons->addStretch(1);
    // The day group sits at the right end of the row, pushed there by the stretch after the
    // inventory button.
    buttons->addWidget(dia);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(planes, 1);
}
