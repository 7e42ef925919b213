/*
 * Core owns every non-widget object of the program: the database, the session, the role policy,
 * the shared page context, the menu, the exit sequence and each page model. Its constructor builds
 * them in member order and then connects their signals once, so a write on one page refreshes the
 * lists on the others. After construction, openDatabase opens and checks the file and starts the
 * daily box timer. The windows and the command-line tool reach the pages through the accessors, or
 * find them in m_pages by window name and caption.
 */
#pragma once

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "app/MenuModel.h"
#include "base/Session.h"
#include "db/Database.h"

#include <QList>
#include <memory>

// These are only declared here. Core holds them through unique_ptr, so their full types are needed
// only where ~Core is defined.
class Clock;
class ExitSequence;
class Page;
class Settings;
class LoginPage;
class RegistroAdminPage;
class ClientPanel;
class ClientSearchPage;
class RetroventaPage;
class IntakeSubPage;
class PaymentsPage;
class AdditionsPage;
class CustodyPage;
class PortfolioPage;
class WrittenOffPage;
class ExportPage;
class PurchasesPage;
class SalesPage;
class LayawayPage;
class LayawayPaymentsPage;
class LayawayPlansPage;
class RecyclingPage;
class CataloguePage;
class CategoryMaintenancePage;
class ExpensesPage;
class FreeIncomePage;
class ReportsPage;
class CreditSalePage;
class CreditListPage;
class CashReceiptPage;
class CashBoxPage;
class CashBoxTimer;
class GeneralCashPage;
class UserRegistrationPage;
class UserBrowserPage;

// Everything the program holds that is not a widget, wired once at start-up:
// settings → database → session → pages. The windows and the command-line tool both build one.
class Core
{
public:
    // Builds every page and wires them, but does not open the database. The settings and clock are
    // held by reference and must outlive the Core.
    Core(Settings& settings, Clock& clock);
    // Defined in the .cpp file, where all the pointed-to types are complete, as unique_ptr needs
    // to delete them.
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Opens the database, creating the file with the schema when the configured local file does not
    // exist yet, and checks it (a shop's existing file is brought up to date first). Throws DbError.
    void openDatabase();

    // Settings and Clock belong to the caller. Everything else returned below is owned by Core and
    // lives as long as it does.
    Settings& settings() { return m_settings; }
    Clock& clock() { return m_clock; }
    Database& database() { return m_db; }
    Session& session() { return m_session; }
    const RolePolicy& policy() const { return m_policy; }
    MenuModel& menu() { return *m_menu; }
    // What closing the operation window does (the upload or the offline queue).
    ExitSequence& exitSequence() { return *m_exit; }

    // Each page accessor dereferences its unique_ptr. Every pointer is set in the constructor and
    // is never reset, so these references are always valid.
    LoginPage& loginPage() { return *m_loginPage; }
    RegistroAdminPage& registroAdminPage() { return *m_registroAdminPage; }
    ClientPanel& clientPanel() { return *m_clientPanel; }
    ClientSearchPage& clientSearch() { return *m_clientSearch; }
    RetroventaPage& retroventa() { return *m_retroventa; }
    IntakeSubPage& intakeOro() { return *m_intakeOro; }
    IntakeSubPage& intakeArticulo() { return *m_intakeArticulo; }
    IntakeSubPage& intakeVehiculo() { return *m_intakeVehiculo; }
    PaymentsPage& payments() { return *m_payments; }
    AdditionsPage& additions() { return *m_additions; }
    CustodyPage& custody() { return *m_custody; }
    PortfolioPage& portfolio() { return *m_portfolio; }
    WrittenOffPage& writtenOff() { return *m_writtenOff; }
    ExportPage& exportPage() { return *m_export; }
    PurchasesPage& purchases() { return *m_purchases; }
    SalesPage& sales() { return *m_sales; }
    LayawayPage& layaway() { return *m_layaway; }
    LayawayPaymentsPage& layawayPayments() { return *m_layawayPayments; }
    LayawayPlansPage& layawayPlans() { return *m_layawayPlans; }
    RecyclingPage& recycling() { return *m_recycling; }
    CataloguePage& catalogue() { return *m_catalogue; }
    CategoryMaintenancePage& categoryMaintenance() { return *m_categoryMaintenance; }
    ExpensesPage& expenses() { return *m_expenses; }
    FreeIncomePage& freeIncome() { return *m_freeIncome; }
    ReportsPage& reports() { return *m_reports; }
    CreditSalePage& creditSale() { return *m_creditSale; }
    CreditListPage& creditList() { return *m_creditList; }
    CashReceiptPage& cashReceipt() { return *m_cashReceipt; }
    CashBoxPage& cashBox() { return *m_cashBox; }
    GeneralCashPage& generalCash() { return *m_generalCash; }
    UserRegistrationPage& userRegistration() { return *m_userRegistration; }
    UserBrowserPage& userBrowser() { return *m_userBrowser; }
    CashBoxTimer& cashBoxTimer() { return *m_cashBoxTimer; }

    // Every page model, for the command-line tool: found by window name and page caption.
    QList<Page*> pages() const { return m_pages; }
    // Returns the first page in m_pages whose window and caption both match exactly, or nullptr
    // when there is none.
    Page* page(const QString& window, const QString& caption) const;

private:
    void wireClientPanel();
    void wireIntake();
    void wirePayments();
    void wirePortfolio();
    void wireInventory();
    void wireMoves();
    void wireLayaway();
    void wireRecycling();
    void wireCatalogue();
    void wireCredit();
    void wireInventoryLists();
    void wireCash();

    // Members are initialised in the order declared here, not the order of the constructor's list.
    // Each one must come after everything it is built from.
    Settings& m_settings;
    Clock& m_clock;
    // Built from the settings' database description. It stays closed until openDatabase.
    Database m_db;
    // The constructor sets today's date in the short-date format of the settings and attaches the
    // settings for the upload flags.
    Session m_session;
    // Built on m_session, so it must be declared after it.
    RolePolicy m_policy;
    // Bundles the five members above and is handed to most pages. It therefore comes after all
    // five.
    PageContext m_context;
    std::unique_ptr<MenuModel> m_menu;
    // Built from *m_menu and m_context, so it must follow both.
    std::unique_ptr<ExitSequence> m_exit;
    std::unique_ptr<LoginPage> m_loginPage;
    std::unique_ptr<RegistroAdminPage> m_registroAdminPage;
    // Comes before every page constructed with it: the search, retroventa, payments, additions and
    // sales pages.
    std::unique_ptr<ClientPanel> m_clientPanel;
    std::unique_ptr<ClientSearchPage> m_clientSearch;
    // Precedes the three intake sub-pages, which are built on it.
    std::unique_ptr<RetroventaPage> m_retroventa;
    std::unique_ptr<IntakeSubPage> m_intakeOro;
    std::unique_ptr<IntakeSubPage> m_intakeArticulo;
    std::unique_ptr<IntakeSubPage> m_intakeVehiculo;
    std::unique_ptr<PaymentsPage> m_payments;
    std::unique_ptr<AdditionsPage> m_additions;
    std::unique_ptr<CustodyPage> m_custody;
    std::unique_ptr<PortfolioPage> m_portfolio;
    std::unique_ptr<WrittenOffPage> m_writtenOff;
    std::unique_ptr<ExportPage> m_export;
    std::unique_ptr<PurchasesPage> m_purchases;
    std::unique_ptr<SalesPage> m_sales;
    std::unique_ptr<LayawayPage> m_layaway;
    std::unique_ptr<LayawayPaymentsPage> m_layawayPayments;
    std::unique_ptr<LayawayPlansPage> m_layawayPlans;
    std::unique_ptr<RecyclingPage> m_recycling;
    std::unique_ptr<CataloguePage> m_catalogue;
    std::unique_ptr<CategoryMaintenancePage> m_categoryMaintenance;
    std::unique_ptr<ExpensesPage> m_expenses;
    std::unique_ptr<FreeIncomePage> m_freeIncome;
    std::unique_ptr<CreditSalePage> m_creditSale;
    std::unique_ptr<CreditListPage> m_creditList;
    std::unique_ptr<CashReceiptPage> m_cashReceipt;
    std::unique_ptr<CashBoxPage> m_cashBox;
    std::unique_ptr<GeneralCashPage> m_generalCash;
    std::unique_ptr<UserRegistrationPage> m_userRegistration;
    std::unique_ptr<UserBrowserPage> m_userBrowser;
    // Holds a reference to *m_cashBox. Declaring it after m_cashBox means it is destroyed first,
    // while that page still exists.
    std::unique_ptr<CashBoxTimer> m_cashBoxTimer;
    std::unique_ptr<ReportsPage> m_reports;
    // Non-owning pointers to the pages above, appended in the constructor in a fixed order. page()
    // searches them in that order.
    QList<Page*> m_pages;
};
