/*
 * Builds the page of the operation window that shows core's WrittenOffPage. A table of written-off
 * items and a print button are bound to the page through a PageBinder, which uses the shared
 * WidgetInteraction for the page's dialogs.
 */
#include "ui/WrittenOffWidget.h"

#include "app/Core.h"
#include "contracts/WrittenOffPage.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

WrittenOffWidget::WrittenOffWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("writtenOffWidget"));
    // The binder is parented to this widget, so it lives exactly as long as the widget.
    auto* binder = new PageBinder(core.writtenOff(), ui, this);

    auto* desechos = new QTableView;
    desechos->setObjectName(QStringLiteral("desechosTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("ID"), QStringLiteral("ID"), false },
                                      { QStringLiteral("FECHA"), QStringLiteral("FECHA"), false },
                                      { QStringLiteral("PRODUCTO"), QStringLiteral("ARTICULOS"), false },
                                      { QStringLiteral("VALOR"), QStringLiteral("VALOR"), true } },
        this);
    binder->bindTable(WrittenOffPage::kDesechos, desechos, model);
    desechos->verticalHeader()->hide();
    // Turning off last-section stretch lets PRODUCTO take the spare width. ID, FECHA and VALOR
    // start at 70, 100 and 140 pixels.
    desechos->horizontalHeader()->setStretchLastSection(false);
    desechos->horizontalHeader()->resizeSection(0, 70);
    desechos->horizontalHeader()->resizeSection(1, 100);
    desechos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    desechos->horizontalHeader()->resizeSection(3, 140);

    auto* imprimir = new QPushButton(QStringLiteral("Cartera castigada del Mes"));
    imprimir->setObjectName(QStringLiteral("imprimirCastigadaButton"));
    // The caption is longer text, while the tool tip shows the action's page label.
    imprimir->setToolTip(WrittenOffPage::kImprimir);
    binder->bindButton(WrittenOffPage::kImprimir, imprimir);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    // Stretch 1 gives the table all the extra height under the right-aligned button row.
    layout->addWidget(desechos, 1);
}
