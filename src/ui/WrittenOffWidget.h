#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over WrittenOffPage.
class WrittenOffWidget : public QWidget
{
    Q_OBJECT
public:
    WrittenOffWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
