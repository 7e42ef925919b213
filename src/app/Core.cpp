#include "app/Core.h"

#include "access/LoginPage.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "contracts/AdditionsPage.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"
#include "contracts/CustodyPage.h"
#include "contracts/ExportPage.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/PaymentsPage.h"
#include "contracts/PortfolioPage.h"
#include "contracts/RetroventaPage.h"
#include "contracts/WrittenOffPage.h"
#include "db/SchemaUpgrade.h"
#include "inventory/InventoryEvents.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"

#include <QFileInfo>
#include <array>

Core::Core(Settings& settings, Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
    , m_db(settings.database())
    , m_policy(m_session)
    , m_menu(std::make_unique<MenuModel>(m_db, m_session, m_settings, m_clock))
    , m_loginPage(std::make_unique<LoginPage>(m_db, m_session))
    , m_registroAdminPage(std::make_unique<RegistroAdminPage>(m_db))
    , m_clientPanel(std::make_unique<ClientPanel>(m_db))
    , m_clientSearch(std::make_unique<ClientSearchPage>(m_db, *m_clientPanel))
    , m_retroventa(std::make_unique<RetroventaPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_intakeOro(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Oro, *m_retroventa))
    , m_intakeArticulo(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Electrodomestico, *m_retroventa))
    , m_intakeVehiculo(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Vehiculo, *m_retroventa))
    , m_payments(std::make_unique<PaymentsPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_additions(std::make_unique<AdditionsPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_custody(std::make_unique<CustodyPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_portfolio(std::make_unique<PortfolioPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_writtenOff(std::make_unique<WrittenOffPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_export(std::make_unique<ExportPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel))
    , m_purchases(std::make_unique<PurchasesPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel, m_policy))
    , m_sales(std::make_unique<SalesPage>(m_db, m_session, m_settings, m_clock, *m_clientPanel, m_policy))
{
    m_pages << m_loginPage.get() << m_registroAdminPage.get() << m_clientPanel.get() << m_clientSearch.get()
            << m_retroventa.get() << m_intakeOro.get() << m_intakeArticulo.get() << m_intakeVehiculo.get()
            << m_additions.get() << m_payments.get() << m_custody.get() << m_portfolio.get() << m_writtenOff.get()
            << m_export.get() << m_purchases.get() << m_sales.get();
    wireIntake();
    wirePayments();
    wirePortfolio();
    wireInventory();
    wireMoves();
    m_session.refreshToday(m_clock, m_settings.shortDateFormat());
}

Core::~Core() = default;

void Core::wirePayments()
{
    m_menu->addActivationStep([this]() {
        m_additions->activate();
        m_payments->activate();
    });
}

void Core::wirePortfolio()
{
    m_menu->addActivationStep([this]() {
        m_custody->activate();
        m_portfolio->activate();
        m_writtenOff->activate();
    });
}

void Core::wireInventory()
{
    m_menu->addActivationStep([this]() {
        m_purchases->activate();
        m_sales->activate();
    });
    m_menu->addDisplayStep([this](Interaction& ui) {
        m_purchases->firstDisplay(ui);
        m_sales->firstDisplay(ui);
    });
}

// An article that changes place (custody, portfolio, sales inventory) is shown by the lists of both places
// as soon as the move is committed, not at the next activation of the window.
void Core::wireMoves()
{
    CustodyPage* custody = m_custody.get();
    PortfolioPage* portfolio = m_portfolio.get();
    ExportPage* exportPage = m_export.get();
    InventoryEvents* inventory = &InventoryEvents::of(*m_clientPanel);
    // The purchases and sales lists re-run their statements when another page wrote the inventory.
    auto stockFrom
        = [inventory](QObject* source) { return [inventory, source]() { Q_EMIT inventory->changed(source); }; };

    // Custody page: custody → sales inventory.
    QObject::connect(custody, &CustodyPage::articlesMoved, portfolio, &PortfolioPage::refresh);
    QObject::connect(custody, &CustodyPage::articlesMoved, inventory, stockFrom(custody));
    // Portfolio page: portfolio → sales inventory, portfolio → custody, and the overdue pass custody → portfolio.
    QObject::connect(portfolio, &PortfolioPage::articlesMoved, custody, &CustodyPage::refresh);
    QObject::connect(portfolio, &PortfolioPage::articlesMoved, inventory, stockFrom(portfolio));
    // Export window: custody → sales inventory.
    QObject::connect(exportPage, &ExportPage::articlesMoved, custody, &CustodyPage::refresh);
    QObject::connect(exportPage, &ExportPage::articlesMoved, portfolio, &PortfolioPage::refresh);
    QObject::connect(exportPage, &ExportPage::articlesMoved, inventory, stockFrom(exportPage));
    // A new contract is an article in custody.
    for (IntakeSubPage* page : { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() })
        page->onSaved = [custody]() { custody->refresh(); };
}

void Core::wireIntake()
{
    const std::array<IntakeSubPage*, 3> subPages { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() };
    m_clientPanel->showContracts.push_back([this](const QString& cedula) { m_retroventa->listContracts(cedula); });
    m_clientPanel->onClear.push_back([subPages]() {
        for (IntakeSubPage* page : subPages)
            page->clearForNewClient();
    });
    m_menu->addActivationStep([this]() {
        m_retroventa->refreshRegistro();
        m_retroventa->resetDayPicker();
    });
    m_menu->addDisplayStep([subPages](Interaction& ui) {
        for (IntakeSubPage* page : subPages) {
            try {
                page->fillCategories();
            } catch (const std::exception& e) {
                // Only the gold and appliance choosers report their failure; the display goes on.
                if (page->kind() != IntakeSubPage::Kind::Vehiculo)
                    ui.message(QStringLiteral("Error al actualizar categorías: ") + QString::fromStdString(e.what()));
            }
        }
    });
    for (IntakeSubPage* page : subPages)
        page->refreshChoosers = [this](Interaction& ui) { m_menu->firstDisplay(ui); };
}

void Core::openDatabase()
{
    const DatabaseSettings db = m_settings.database();
    if (Database::isLocal(db.path) && !QFileInfo::exists(db.path))
        Database::createFile(db);
    m_db.open();
    try {
        SchemaUpgrade::prepare(m_db);
    } catch (...) {
        m_db.close(); // a file that cannot be used is never left open for the pages
        throw;
    }
    // One attachment for the whole start: the check's statements are done, no cursor is left open.
    m_db.markFresh();
}

Page* Core::page(const QString& window, const QString& caption) const
{
    for (Page* p : m_pages) {
        if (p->window() == window && p->caption() == caption)
            return p;
    }
    return nullptr;
}
