#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over SalesPage.
class SalesWidget : public QWidget
{
    Q_OBJECT
public:
    SalesWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
