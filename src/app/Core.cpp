#include "app/Core.h"

#include "access/LoginPage.h"
#include "access/UserPages.h"
#include "app/CashBoxTimer.h"
#include "app/ExitSequence.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "cash/CashBoxPage.h"
#include "cash/ExpensesPage.h"
#include "cash/FreeIncomePage.h"
#include "cash/GeneralCashPage.h"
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
#include "credit/CashReceiptPage.h"
#include "credit/CreditListPage.h"
#include "credit/CreditSalePage.h"
#include "db/SchemaUpgrade.h"
#include "inventory/CataloguePage.h"
#include "inventory/CategoryMaintenancePage.h"
#include "inventory/LayawayPage.h"
#include "inventory/LayawayPaymentsPage.h"
#include "inventory/LayawayPlansPage.h"
#include "inventory/PurchasesPage.h"
#include "inventory/RecyclingPage.h"
#include "inventory/SalesPage.h"
#include "reports/ReportsPage.h"

#include <QFileInfo>
#include <array>
#include <functional>

namespace {

} // namespace

Core::Core(Settings& settings, Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
    , m_db(settings.database())
    , m_policy(m_session)
    , m_context { m_db, m_session, m_settings, m_clock, m_policy }
    , m_menu(std::make_unique<MenuModel>(m_context))
    , m_exit(std::make_unique<ExitSequence>(*m_menu, m_context))
    , m_loginPage(std::make_unique<LoginPage>(m_db, m_session))
    , m_registroAdminPage(std::make_unique<RegistroAdminPage>(m_db))
    , m_clientPanel(std::make_unique<ClientPanel>(m_db))
    , m_clientSearch(std::make_unique<ClientSearchPage>(m_db, *m_clientPanel))
    , m_retroventa(std::make_unique<RetroventaPage>(m_context, *m_clientPanel))
    , m_intakeOro(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Oro, *m_retroventa))
    , m_intakeArticulo(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Electrodomestico, *m_retroventa))
    , m_intakeVehiculo(std::make_unique<IntakeSubPage>(IntakeSubPage::Kind::Vehiculo, *m_retroventa))
    , m_payments(std::make_unique<PaymentsPage>(m_context, *m_clientPanel))
    , m_additions(std::make_unique<AdditionsPage>(m_context, *m_clientPanel))
    , m_custody(std::make_unique<CustodyPage>(m_context))
    , m_portfolio(std::make_unique<PortfolioPage>(m_context))
    , m_writtenOff(std::make_unique<WrittenOffPage>(m_context))
    , m_export(std::make_unique<ExportPage>(m_context))
    , m_purchases(std::make_unique<PurchasesPage>(m_context))
    , m_sales(std::make_unique<SalesPage>(m_context, *m_clientPanel))
    , m_layaway(std::make_unique<LayawayPage>(m_context))
    , m_layawayPayments(std::make_unique<LayawayPaymentsPage>(m_context))
    , m_layawayPlans(std::make_unique<LayawayPlansPage>(m_context))
    , m_recycling(std::make_unique<RecyclingPage>(m_context))
    , m_catalogue(std::make_unique<CataloguePage>(m_context))
    , m_categoryMaintenance(std::make_unique<CategoryMaintenancePage>(m_context))
    , m_expenses(std::make_unique<ExpensesPage>(m_context))
    , m_freeIncome(std::make_unique<FreeIncomePage>(m_context))
    , m_creditSale(std::make_unique<CreditSalePage>(m_context))
    , m_creditList(std::make_unique<CreditListPage>(m_context))
    , m_cashReceipt(std::make_unique<CashReceiptPage>(m_context))
    , m_cashBox(std::make_unique<CashBoxPage>(m_context))
    , m_generalCash(std::make_unique<GeneralCashPage>(m_context))
    , m_userRegistration(std::make_unique<UserRegistrationPage>(m_context))
    , m_userBrowser(std::make_unique<UserBrowserPage>(m_context))
    , m_cashBoxTimer(std::make_unique<CashBoxTimer>(*m_cashBox))
    , m_reports(std::make_unique<ReportsPage>(m_context))
{
    m_pages << m_loginPage.get() << m_registroAdminPage.get() << m_clientPanel.get() << m_clientSearch.get()
            << m_retroventa.get() << m_intakeOro.get() << m_intakeArticulo.get() << m_intakeVehiculo.get()
            << m_additions.get() << m_payments.get() << m_custody.get() << m_portfolio.get() << m_writtenOff.get()
            << m_export.get() << m_purchases.get() << m_sales.get() << m_layaway.get() << m_layawayPayments.get()
            << m_layawayPlans.get() << m_recycling.get() << m_catalogue.get() << m_categoryMaintenance.get()
            << m_expenses.get() << m_freeIncome.get() << m_creditSale.get() << m_creditList.get() << m_cashReceipt.get()
            << m_cashBox.get() << m_generalCash.get() << m_userRegistration.get() << m_userBrowser.get()
            << m_reports.get();
    // The window's activation and display steps run in the order these add them: intake, payments, portfolio,
    // inventory, layaway.
    wireClientPanel();
    wireIntake();
    wirePayments();
    wirePortfolio();
    wireInventory();
    wireMoves();
    wireLayaway();
    wireRecycling();
    wireCatalogue();
    wireCredit();
    wireInventoryLists();
    wireCash();
    m_session.refreshToday(m_clock, m_settings.shortDateFormat());
    m_session.attachUploadFlags(&m_settings);
}

Core::~Core() = default;

// What the pages do around the client panel. Qt runs the slots of one signal in the order they are connected
// here, and that order is the one the pages rely on.
void Core::wireClientPanel()
{
    ClientPanel* panel = m_clientPanel.get();
    RetroventaPage* retroventa = m_retroventa.get();
    AdditionsPage* additions = m_additions.get();
    PaymentsPage* payments = m_payments.get();

    // "Yes" to seeing the client's contracts: the intake page lists them.
    QObject::connect(panel, &ClientPanel::contractsRequested, retroventa, &RetroventaPage::listContracts);
    // The client is found: the additions page's "Consultar/Cliente", then the payments page's "Continuar".
    QObject::connect(panel, &ClientPanel::clientFound, additions,
        [additions](Interaction& ui) { additions->run(AdditionsPage::kConsultar, ui); });
    QObject::connect(panel, &ClientPanel::clientFound, payments,
        [payments](Interaction& ui) { payments->run(PaymentsPage::kContinuar, ui); });
    // Another identity in the box is another client: what the payments and additions pages list is not theirs.
    QObject::connect(panel, &ClientPanel::identityChanged, payments, &PaymentsPage::clientIdentityChanged);
    QObject::connect(panel, &ClientPanel::identityChanged, additions, &AdditionsPage::clientIdentityChanged);
    // "Limpiar": the purchases page, then the intake pages.
    QObject::connect(panel, &ClientPanel::cleared, m_purchases.get(), &PurchasesPage::clearForNewClient);
    for (IntakeSubPage* page : { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() })
        QObject::connect(panel, &ClientPanel::cleared, page, &IntakeSubPage::clearForNewClient);
    // An identity the panel does not find opens the search window in menu mode.
    ClientSearchPage* search = m_clientSearch.get();
    QObject::connect(panel, &ClientPanel::searchWindowOpening, search,
        [search]() { search->setMode(ClientSearchPage::Mode::Menu); });

    // The client of an article in custody is taken in as after a search.
    QObject::connect(m_custody.get(), &CustodyPage::clientChosen, panel, &ClientPanel::takeClient);
}

void Core::wireIntake()
{
    const std::array<IntakeSubPage*, 3> subPages { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() };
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
    // A new category refills every chooser: the window's display steps run again.
    MenuModel* menu = m_menu.get();
    for (IntakeSubPage* page : subPages)
        QObject::connect(
            page, &IntakeSubPage::categoryAdded, menu, [menu](Interaction& ui) { menu->firstDisplay(ui); });
}

void Core::wirePayments()
{
    m_menu->addActivationStep([this]() {
        m_additions->activate();
        m_payments->activate();
    });
    // A payment or an addition (or its undo) changed the client's contracts: the intake page lists them again.
    RetroventaPage* retroventa = m_retroventa.get();
    QObject::connect(m_payments.get(), &PaymentsPage::contractsChanged, retroventa, &RetroventaPage::listContracts);
    QObject::connect(m_additions.get(), &AdditionsPage::contractsChanged, retroventa, &RetroventaPage::listContracts);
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

// Every page that writes COMDIRECTA, and every list that shows it: whatever one page writes (a purchase, a sale,
// a plan, a credit sale, a write-off, an article moved in from custody or the portfolio), every other list re-runs
// its statement at once, in this order (each skips the writes of its own page).
void Core::wireInventoryLists()
{
    using View = std::function<void(const QObject*)>;
    const QList<View> views {
        [page = m_purchases.get()](const QObject* writer) { page->inventoryWrittenBy(writer); },
        [page = m_sales.get()](const QObject* writer) { page->inventoryWrittenBy(writer); },
        [page = m_layaway.get()](const QObject* writer) { page->inventoryWrittenBy(writer); },
        [page = m_creditSale.get()](const QObject* writer) { page->inventoryWrittenBy(writer); },
        // A move out of custody or the portfolio changes those lists too.
        [this](const QObject* writer) {
            QStringList lists { RecyclingPage::kCompras };
            if (writer == m_custody.get() || writer == m_portfolio.get() || writer == m_export.get())
                lists << RecyclingPage::kRetroventa;
            if (writer == m_portfolio.get() || writer == m_export.get())
                lists << RecyclingPage::kCartera;
            m_recycling->othersWrote(writer, lists);
        },
    };
    const auto tell = [&views](auto* writer, auto written) {
        QObject::connect(writer, written, writer, [views, writer]() {
            for (const View& view : views)
                view(writer);
        });
    };
    tell(m_purchases.get(), &PurchasesPage::inventoryWritten);
    tell(m_sales.get(), &SalesPage::inventoryWritten);
    tell(m_layaway.get(), &LayawayPage::inventoryWritten);
    tell(m_creditSale.get(), &CreditSalePage::inventoryWritten);
    tell(m_recycling.get(), &RecyclingPage::inventoryWritten);
    tell(m_custody.get(), &CustodyPage::articlesMoved);
    tell(m_portfolio.get(), &PortfolioPage::articlesMoved);
    tell(m_export.get(), &ExportPage::articlesMoved);
    // The write-off window also lists the contracts in custody and the portfolio.
    RecyclingPage* recycling = m_recycling.get();
    for (IntakeSubPage* page : { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() })
        QObject::connect(page, &IntakeSubPage::saved, recycling,
            [recycling, page]() { recycling->othersWrote(page, { RecyclingPage::kRetroventa }); });
    PaymentsPage* payments = m_payments.get();
    QObject::connect(payments, &PaymentsPage::contractsChanged, recycling,
        [recycling, payments]() { recycling->othersWrote(payments, { RecyclingPage::kRetroventa }); });
}

// An article that changes place (custody, portfolio, sales inventory) is shown by the lists of both places
// as soon as the move is committed, not at the next activation of the window.
void Core::wireMoves()
{
    CustodyPage* custody = m_custody.get();
    PortfolioPage* portfolio = m_portfolio.get();
    ExportPage* exportPage = m_export.get();

    // Custody page: custody → sales inventory.
    QObject::connect(custody, &CustodyPage::articlesMoved, portfolio, &PortfolioPage::refresh);
    // Portfolio page: portfolio → sales inventory, portfolio → custody, and the overdue pass custody → portfolio.
    QObject::connect(portfolio, &PortfolioPage::articlesMoved, custody, &CustodyPage::refresh);
    // Export window: custody → sales inventory.
    QObject::connect(exportPage, &ExportPage::articlesMoved, custody, &CustodyPage::refresh);
    QObject::connect(exportPage, &ExportPage::articlesMoved, portfolio, &PortfolioPage::refresh);
    // A new contract is an article in custody.
    for (IntakeSubPage* page : { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() })
        QObject::connect(page, &IntakeSubPage::saved, custody, &CustodyPage::refresh);
}

// The plan list follows every plan opened and every payment.
void Core::wireLayaway()
{
    LayawayPage* layaway = m_layaway.get();
    LayawayPlansPage* plans = m_layawayPlans.get();
    m_menu->addActivationStep([plans]() { plans->activate(); });
    QObject::connect(layaway, &LayawayPage::planSaved, plans, &LayawayPlansPage::refresh);
    QObject::connect(m_layawayPayments.get(), &LayawayPaymentsPage::paymentRecorded, plans, &LayawayPlansPage::refresh);
}

// A write-off takes the article out of custody, the portfolio or the sales inventory and adds it to the
// written-off list: each list that shows it follows at once.
void Core::wireRecycling()
{
    RecyclingPage* recycling = m_recycling.get();
    QObject::connect(recycling, &RecyclingPage::articleWrittenOff, m_writtenOff.get(), &WrittenOffPage::activate);
    QObject::connect(recycling, &RecyclingPage::custodyChanged, m_custody.get(), &CustodyPage::refresh);
    QObject::connect(recycling, &RecyclingPage::portfolioChanged, m_portfolio.get(), &PortfolioPage::refresh);
}

// A catalogue entry starts a purchase on the purchases page. A category or subcategory added in the catalogue, or
// changed in its maintenance grids, is offered at once by every category chooser and grid.
void Core::wireCatalogue()
{
    CataloguePage* catalogue = m_catalogue.get();
    CategoryMaintenancePage* maintenance = m_categoryMaintenance.get();
    PurchasesPage* purchases = m_purchases.get();
    QObject::connect(catalogue, &CataloguePage::entryHandedOff, purchases, &PurchasesPage::takeCatalogueEntry);
    const std::array<IntakeSubPage*, 3> subPages { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() };
    const auto otherChoosers = [subPages, purchases](Interaction& ui) {
        for (IntakeSubPage* page : subPages)
            page->fillCategories();
        purchases->firstDisplay(ui);
    };
    QObject::connect(
        catalogue, &CataloguePage::categoriesChanged, maintenance, [maintenance, otherChoosers](Interaction& ui) {
            maintenance->activate();
            otherChoosers(ui);
        });
    QObject::connect(maintenance, &CategoryMaintenancePage::categoriesChanged, catalogue,
        [catalogue, otherChoosers](Interaction& ui) {
            catalogue->fillCategoryPickers();
            otherChoosers(ui);
        });
}

// The credit list follows every sale and every receipt. The client search, opened by the credit sale window in credit
// mode, hands its choice back to it.
void Core::wireCredit()
{
    CreditSalePage* creditSale = m_creditSale.get();
    CreditListPage* creditList = m_creditList.get();
    m_menu->addActivationStep([creditList]() { creditList->activate(); });
    QObject::connect(creditSale, &CreditSalePage::saleSaved, creditList, &CreditListPage::refresh);
    QObject::connect(m_cashReceipt.get(), &CashReceiptPage::receiptSaved, creditList, &CreditListPage::refresh);

    ClientSearchPage* search = m_clientSearch.get();
    QObject::connect(creditSale, &CreditSalePage::searchWindowOpening, search,
        [search]() { search->setMode(ClientSearchPage::Mode::Credit); });
    QObject::connect(search, &ClientSearchPage::closeRequested, creditSale, [search, creditSale](bool accepted) {
        if (accepted && search->mode() == ClientSearchPage::Mode::Credit)
            creditSale->takeClient(search->CedulaSeleccionada());
    });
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
    // The daily box recomputes from start-up on, shown or not.
    m_cashBoxTimer->start();
}

// The daily box follows every write it sums at once, besides its 15-second pass; the general cash's transfers
// into it too.
void Core::wireCash()
{
    CashBoxPage* box = m_cashBox.get();
    auto pass = [box]() { box->RecalcularCaja(); };
    QObject::connect(m_expenses.get(), &ExpensesPage::expensesWritten, box, pass);
    QObject::connect(m_freeIncome.get(), &FreeIncomePage::incomeWritten, box, pass);
    QObject::connect(m_sales.get(), &SalesPage::inventoryWritten, box, pass);
    QObject::connect(m_purchases.get(), &PurchasesPage::inventoryWritten, box, pass);
    QObject::connect(m_layaway.get(), &LayawayPage::planSaved, box, pass);
    QObject::connect(m_layaway.get(), &LayawayPage::inventoryWritten, box, pass);
    QObject::connect(m_layawayPayments.get(), &LayawayPaymentsPage::paymentRecorded, box, pass);
    QObject::connect(m_creditSale.get(), &CreditSalePage::saleSaved, box, pass);
    QObject::connect(m_cashReceipt.get(), &CashReceiptPage::receiptSaved, box, pass);
    QObject::connect(m_payments.get(), &PaymentsPage::contractsChanged, box, pass);
    QObject::connect(m_additions.get(), &AdditionsPage::contractsChanged, box, pass);
    for (IntakeSubPage* page : { m_intakeOro.get(), m_intakeArticulo.get(), m_intakeVehiculo.get() })
        QObject::connect(page, &IntakeSubPage::saved, box, pass);
    QObject::connect(m_generalCash.get(), &GeneralCashPage::dailyBoxMoved, box, pass);
    CashBoxTimer* timer = m_cashBoxTimer.get();
    QObject::connect(box, &CashBoxPage::boxChanged, timer, [timer]() { timer->start(); });
    QObject::connect(m_userRegistration.get(), &UserRegistrationPage::usersChanged, m_userBrowser.get(), [this]() {
        if (m_policy.allows(Privilege::VerEmpleados))
            m_userBrowser->activate();
    });
}

Page* Core::page(const QString& window, const QString& caption) const
{
    for (Page* p : m_pages) {
        if (p->window() == window && p->caption() == caption)
            return p;
    }
    return nullptr;
}
