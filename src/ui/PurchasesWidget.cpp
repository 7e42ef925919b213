#include "ui/PurchasesWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

PurchasesWidget::PurchasesWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("purchasesWidget"));
}
