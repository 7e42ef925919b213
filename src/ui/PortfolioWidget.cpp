#include "ui/PortfolioWidget.h"

#include "app/Core.h"
#include "ui/WidgetInteraction.h"

PortfolioWidget::PortfolioWidget(Core& core, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("portfolioWidget"));
}
