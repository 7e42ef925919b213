#include "ui/AdditionsWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

AdditionsWidget::AdditionsWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("additionsWidget"));
}
