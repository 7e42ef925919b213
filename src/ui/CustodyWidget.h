/*
 * Declares the widget that shows a CustodyPage through a PageBinder. The CustodyPage, Core and
 * WidgetInteraction are all held by reference, so each must outlive the widget. The articles table
 * can be reached from outside through articles().
 */
#pragma once

#include <QWidget>

class Core;
class CustodyPage;
class PageBinder;
class QLineEdit;
class QTableView;
class WidgetInteraction;

// The operation window's page "Invenatrio/Retroventa/Art. en custodia", a thin view over CustodyPage.
class CustodyWidget : public QWidget
{
    Q_OBJECT
public:
    CustodyWidget(Core& core, WidgetInteraction& ui, QWidget* parent = nullptr);

    QTableView* articles() const { return m_articles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildExportPanel();

    Core& m_core;
    WidgetInteraction& m_ui;
    CustodyPage& m_page;
    PageBinder* m_binder = nullptr;
    QLineEdit* m_buscarCliente = nullptr;
    QLineEdit* m_buscarRegistro = nullptr;
    QTableView* m_articles = nullptr;
};
