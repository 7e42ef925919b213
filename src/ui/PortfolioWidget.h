/*
 * Declares the portfolio page widget: a constructor that builds and binds everything, read access
 * to the table, a key filter for the search box, and references to the core, interaction and page,
 * which must outlive the widget.
 */
#pragma once

#include <QWidget>

class Core;
class PageBinder;
class PortfolioPage;
class QLineEdit;
class QTableView;
class WidgetInteraction;

// The operation window's page "Cartera/Morosos", a thin view over PortfolioPage.
class PortfolioWidget : public QWidget
{
    Q_OBJECT
public:
    PortfolioWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* portfolio() const { return m_cartera; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSalesPanel();
    QWidget* buildReturnPanel();

    Core& m_core;
    WidgetInteraction& m_ui;
    PortfolioPage& m_page;
    PageBinder* m_binder = nullptr;
    QLineEdit* m_buscar = nullptr;
    QTableView* m_cartera = nullptr;
};
