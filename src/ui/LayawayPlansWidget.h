#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over LayawayPlansPage: every plan, and the two plan reports.
class LayawayPlansWidget : public QWidget
{
    Q_OBJECT
public:
    LayawayPlansWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);
};
