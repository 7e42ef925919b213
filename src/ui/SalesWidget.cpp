#include "ui/SalesWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

SalesWidget::SalesWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("salesWidget"));
}
