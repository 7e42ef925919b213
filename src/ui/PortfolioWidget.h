#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over PortfolioPage.
class PortfolioWidget : public QWidget
{
    Q_OBJECT
public:
    PortfolioWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
