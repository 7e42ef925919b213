#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over AdditionsPage.
class AdditionsWidget : public QWidget
{
    Q_OBJECT
public:
    AdditionsWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
