#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over PaymentsPage.
class PaymentsWidget : public QWidget
{
    Q_OBJECT
public:
    PaymentsWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
