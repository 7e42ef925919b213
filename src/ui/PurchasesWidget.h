#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over PurchasesPage.
class PurchasesWidget : public QWidget
{
    Q_OBJECT
public:
    PurchasesWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

private:
    Core& m_core;
    WidgetInteraction& m_ui;
};
