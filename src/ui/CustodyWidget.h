#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over CustodyPage.
class CustodyWidget : public QWidget
{
    Q_OBJECT
public:
    CustodyWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
