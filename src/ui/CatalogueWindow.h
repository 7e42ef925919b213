#pragma once

#include <QDialog>
#include <memory>

class CataloguePage;
class CategoryMaintenancePage;
class PageBinder;
class QTabWidget;
class WidgetInteraction;

// TFcata, "Catalogo": the catalogue entries with their photos, the category and subcategory maintenance, and the
// contracts by category with their prints; a thin view over CataloguePage and CategoryMaintenancePage. Created
// once at start-up, shown not modally.
class CatalogueWindow : public QDialog
{
    Q_OBJECT
public:
    CatalogueWindow(CataloguePage& page, CategoryMaintenancePage& maintenance, QWidget* parent = nullptr);
    ~CatalogueWindow() override;

    // Shows it centred on the desktop on its first tab (filling its pickers), or raises it when it is open.
    void showCentred();

    WidgetInteraction& interaction() { return *m_ui; }

protected:
    // Esc asks before it closes the window over an entry typed and not saved.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* registerTab();
    QWidget* catalogueTab();
    QWidget* maintenanceTab();
    QWidget* inventoryTab();
    void run(const QString& operation);
    void runMaintenance(const QString& operation);

    CataloguePage& m_page;
    CategoryMaintenancePage& m_maintenance;
    std::unique_ptr<WidgetInteraction> m_ui;
    PageBinder* m_binder = nullptr;
    PageBinder* m_maintenanceBinder = nullptr;
    QTabWidget* m_tabs = nullptr;
};
