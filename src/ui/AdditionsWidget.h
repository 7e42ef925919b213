#pragma once

#include <QWidget>

class Core;
class PageBinder;
class QTableView;
class WidgetInteraction;

// The operation window's page over AdditionsPage: the client's open contracts, the addition group and the selected
// contract's additions.
class AdditionsWidget : public QWidget
{
    Q_OBJECT
public:
    AdditionsWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* contracts() const { return m_contracts; }
    QTableView* additions() const { return m_additions; }

private:
    QWidget* buildTop();
    QWidget* buildAdditionGroup();

    Core& m_core;
    WidgetInteraction& m_ui;
    PageBinder* m_binder = nullptr;
    QTableView* m_contracts = nullptr;
    QTableView* m_additions = nullptr;
};
