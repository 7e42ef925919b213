#include "ui/PaymentsWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

PaymentsWidget::PaymentsWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("paymentsWidget"));
}
