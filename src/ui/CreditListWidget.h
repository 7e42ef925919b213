#pragma once

#include <QWidget>

class Core;
class WidgetInteraction;

// The operation window's page over CreditListPage: the credit sales still owed, a client's receipts, and the two
// credit reports.
class CreditListWidget : public QWidget
{
    Q_OBJECT
public:
    CreditListWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);
};
