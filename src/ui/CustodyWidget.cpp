#include "ui/CustodyWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

CustodyWidget::CustodyWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("custodyWidget"));
}
