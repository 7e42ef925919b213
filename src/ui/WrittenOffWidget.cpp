#include "ui/WrittenOffWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

WrittenOffWidget::WrittenOffWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("writtenOffWidget"));
}
