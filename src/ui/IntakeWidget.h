#pragma once

#include <QWidget>

class Core;
class IntakeSubPage;
class PageBinder;
class QTabWidget;
class QTableView;
class WidgetInteraction;

// The first page of the operation window, "*Compra con Pacto de Retroventa*": the common band, the three
// sub-pages and the client's open contracts.
class IntakeWidget : public QWidget
{
    Q_OBJECT
public:
    IntakeWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTabWidget* subPages() const { return m_subPages; }
    QTableView* contracts() const { return m_contracts; }

private:
    QWidget* buildBand();
    QWidget* buildSubPage(IntakeSubPage& page);

    Core& m_core;
    WidgetInteraction& m_ui;
    PageBinder* m_bandBinder = nullptr;
    QTabWidget* m_subPages = nullptr;
    QTableView* m_contracts = nullptr;
};
