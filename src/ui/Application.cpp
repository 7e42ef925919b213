#include "ui/Application.h"

#include "access/LoginPage.h"
#include "access/UserPages.h"
#include "app/Core.h"
#include "app/ExitSequence.h"
#include "app/InstanceGuard.h"
#include "app/TerminationSignals.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "cash/CashBoxPage.h"
#include "cash/GeneralCashPage.h"
#include "contracts/ClientPanel.h"
#include "contracts/ExportPage.h"
#include "contracts/PortfolioPage.h"
#include "db/DbError.h"
#include "reports/ReportsPage.h"
#include "sync/Update.h"
#include "ui/BuscarWindow.h"
#include "ui/CashBoxWindow.h"
#include "ui/CashReceiptWindow.h"
#include "ui/CatalogueWindow.h"
#include "ui/ClientPanelWidget.h"
#include "ui/CreditSaleWindow.h"
#include "ui/ExpensesWindow.h"
#include "ui/ExportWindow.h"
#include "ui/FreeIncomeWindow.h"
#include "ui/GeneralCashWindow.h"
#include "ui/LayawayPaymentsWindow.h"
#include "ui/LayawayWindow.h"
#include "ui/LoginWindow.h"
#include "ui/MenuWindow.h"
#include "ui/OverdueTimers.h"
#include "ui/RecyclingWindow.h"
#include "ui/ReportsWindow.h"
#include "ui/Style.h"
#include "ui/Translations.h"
#include "ui/UserBrowserWindow.h"
#include "ui/UserRegistrationWindow.h"
#include "ui/WidgetInteraction.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <unistd.h>

ValmoraApplication::ValmoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

QString ValmoraApplication::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Error inesperado: la operación se detuvo sin terminar.");
    }
}

bool ValmoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = describe(std::current_exception());
        // Shown once the event that failed has unwound; the message box runs its own loop.
        QMetaObject::invokeMethod(
            this, [text]() { QMessageBox::critical(nullptr, QStringLiteral("Valmora"), text); }, Qt::QueuedConnection);
        return false;
    }
}

Application::Application(Settings& settings, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_core(std::make_unique<Core>(settings, clock))
{
}

Application::~Application()
{
    WidgetInteraction::setWindowOpener({});
    // Windows go before the core they show.
    m_menu.reset();
    m_login.reset();
}

void Application::start()
{
    // 1. The login window: it must not touch the database while it is being created.
    m_login = std::make_unique<LoginWindow>(*m_core);
    // 2. The data module: the one connection.
    m_core->openDatabase();
    // 3. The operation window, created hidden and rescaled to the screen.
    m_menu = std::make_unique<MenuWindow>(*m_core);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_menu->AjustarFormulario(screen->size());
    // A setting refused for this run (one that would store wrong dates, say) is said before anyone signs in.
    for (const QString& problem : m_core->settings().problems())
        m_menu->interaction().message(problem);
    // Its client panel, and the client search window it opens.
    auto* panel = new ClientPanelWidget(m_core->clientPanel(), m_menu->interaction(), m_menu->clientPanel());
    m_menu->clientPanel()->layout()->addWidget(panel);
    auto* buscar = new BuscarWindow(m_core->clientSearch(), m_menu.get());
    buscar->interaction().addField(ClientPanel::kIdentificacion, panel->identificacionEdit());
    // The export window, opened from the toolbar.
    auto* expor = new ExportWindow(m_core->exportPage(), m_menu.get());
    if (QAction* exportar = m_menu->toolbarAction(ExportPage::kCaption)) {
        exportar->setEnabled(true);
        connect(exportar, &QAction::triggered, expor, &ExportWindow::showCentred);
    }
    // The layaway window, opened from the toolbar.
    auto* plan = new LayawayWindow(m_core->layaway(), m_menu.get());
    if (QAction* planSepare = m_menu->toolbarAction(QStringLiteral("Plan Separe"))) {
        planSepare->setEnabled(true);
        connect(planSepare, &QAction::triggered, plan, &LayawayWindow::showCentred);
    }
    auto* recibo = new LayawayPaymentsWindow(m_core->layawayPayments(), m_menu.get());
    if (QAction* reciboPlan = m_menu->toolbarAction(QStringLiteral("Recibo  Caja Plan Separe"))) {
        reciboPlan->setEnabled(true);
        connect(reciboPlan, &QAction::triggered, recibo, &LayawayPaymentsWindow::showCentred);
    }
    // The recycling and catalogue windows, opened from the toolbar (administrators only).
    auto* desecho = new RecyclingWindow(m_core->recycling(), m_menu.get());
    if (QAction* desechoAction = m_menu->toolbarAction(QStringLiteral("Exportacion/Cartera Castigada"))) {
        desechoAction->setEnabled(true);
        connect(desechoAction, &QAction::triggered, desecho, &RecyclingWindow::showCentred);
    }
    auto* catalogo = new CatalogueWindow(m_core->catalogue(), m_core->categoryMaintenance(), m_menu.get());
    if (QAction* catalogoAction = m_menu->toolbarAction(QStringLiteral("Inventario/Categoria"))) {
        catalogoAction->setEnabled(true);
        connect(catalogoAction, &QAction::triggered, catalogo, &CatalogueWindow::showCentred);
    }
    // The credit sale and cash receipt windows, opened from the toolbar.
    auto* credito = new CreditSaleWindow(m_core->creditSale(), m_menu.get());
    if (QAction* vender = m_menu->toolbarAction(QStringLiteral("vender a crédito\""))) {
        vender->setEnabled(true);
        connect(vender, &QAction::triggered, credito, &CreditSaleWindow::showCentred);
    }
    auto* reciboCaja = new CashReceiptWindow(m_core->cashReceipt(), m_menu.get());
    if (QAction* recibos = m_menu->toolbarAction(QStringLiteral("Recibo/Caja/Ventas a Credito"))) {
        recibos->setEnabled(true);
        connect(recibos, &QAction::triggered, reciboCaja, &CashReceiptWindow::showCentred);
    }
    // The expenses and free income windows, opened from the toolbar.
    auto* gastos = new ExpensesWindow(m_core->expenses(), m_menu.get());
    if (QAction* action = m_menu->toolbarAction(QStringLiteral("Gastos"))) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, gastos, &ExpensesWindow::showCentred);
    }
    auto* libre = new FreeIncomeWindow(m_core->freeIncome(), m_menu.get());
    if (QAction* action = m_menu->toolbarAction(QStringLiteral("Ingreso Libre"))) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, libre, &FreeIncomeWindow::showCentred);
    }
    // The reports window, and the cash-box history of the month from the toolbar.
    auto* reportes = new ReportsWindow(m_core->reports(), m_menu.get());
    if (QAction* action = m_menu->toolbarAction(ReportsPage::kCaption)) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, reportes, &ReportsWindow::showCentred);
    }
    if (QAction* action = m_menu->toolbarAction(ReportsPage::kMovimientoCaja)) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this,
            [this]() { m_core->reports().run(ReportsPage::kMovimientoCaja, m_menu->interaction()); });
    }
    // The daily cash box; its pass runs in the core from start-up on, shown or not.
    auto* caja = new CashBoxWindow(m_core->cashBox(), m_menu.get());
    if (QAction* action = m_menu->toolbarAction(QStringLiteral("CAJA DE OPERACIÓN DIARIA "))) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, caja, &CashBoxWindow::showCentred);
    }
    // A pass that fails is told once, in a box that does not stop the program, until a pass succeeds again.
    connect(&m_core->cashBox(), &CashBoxPage::passFailed, this, [this](const QString& message) {
        if (!m_passFailure) {
            m_passFailure = new QMessageBox(
                QMessageBox::Warning, CashBoxPage::kCaption, QString(), QMessageBox::Ok, m_menu.get());
            m_passFailure->setObjectName(QStringLiteral("cajaFallaMessageBox"));
            m_passFailure->setAttribute(Qt::WA_DeleteOnClose);
        }
        m_passFailure->setText(message
            + QStringLiteral("\n\nLa caja se volverá a calcular sola; si el error sigue, avise al administrador."));
        m_passFailure->open();
    });
    // The general cash, behind an administrator's user name and password.
    auto* cajaMayor = new GeneralCashWindow(m_core->generalCash(), m_menu.get());
    if (QAction* action = m_menu->toolbarAction(GeneralCashPage::kIngresar)) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this,
            [this]() { GeneralCashWindow::logIn(m_core->generalCash(), m_menu->interaction(), m_menu.get()); });
    }
    // The user registration window (administrators only) and the user list it opens.
    // It has no parent window, so that it gets a taskbar button of its own; it goes with the menu window.
    auto* registro = new UserRegistrationWindow(m_core->userRegistration());
    connect(m_menu.get(), &QObject::destroyed, registro, [registro]() { delete registro; });
    if (QAction* action = m_menu->toolbarAction(QStringLiteral("Crear Usuario"))) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, registro, &UserRegistrationWindow::showCentred);
    }
    auto* consulta = new UserBrowserWindow(m_core->userBrowser(), m_menu.get());

    // Overdue contracts: moved to the portfolio half a second after start-up; notices fifteen seconds after
    // the client panel's "Notificaciones".
    auto* overdue = new OverdueTimers(m_core->portfolio(), m_menu->interaction(), m_menu.get());
    overdue->armTransfer();
    if (auto* notices = m_menu->clientPanel()->findChild<QPushButton*>(QStringLiteral("notificacionesButton"))) {
        notices->setEnabled(true);
        connect(notices, &QPushButton::clicked, overdue, &OverdueTimers::armNotices);
    }

    // The windows an operation may open by name; each knows how to show itself.
    QHash<QString, std::function<void(bool)>> windows;
    windows.insert(QStringLiteral("Tfbuscar"), [buscar](bool modal) {
        if (buscar->isVisible())
            buscar->raise();
        else if (modal)
            buscar->exec();
        else
            buscar->show();
    });
    windows.insert(QStringLiteral("Tfexpor"), [expor](bool) { expor->showCentred(); });
    windows.insert(GeneralCashPage::kWindow, [cajaMayor](bool) { cajaMayor->openModal(); });
    windows.insert(UserBrowserPage::kWindow, [consulta](bool) { consulta->showCentred(); });
    WidgetInteraction::setWindowOpener([windows](const QString& window, bool modal) {
        if (const auto open = windows.constFind(window); open != windows.constEnd())
            (*open)(modal);
    });

    // The windows loaded their lists in full: no cursor is left open, so the login window's first show
    // keeps this connection instead of attaching a second time.
    m_core->database().markFresh();

    connect(&m_core->loginPage(), &LoginPage::signedIn, this, &Application::onSignedIn);
    connect(m_menu.get(), &MenuWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(&m_core->exitSequence(), &ExitSequence::programEnds, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::show()
{
    m_login->show();
    // Once the window is on the screen: the check may ask a question and download for a while.
    QTimer::singleShot(0, m_login.get(), [this] {
        SystemInstallerLauncher launcher;
        if (m_login->checkForUpdate(launcher))
            QCoreApplication::quit();
    });
}

void Application::onSignedIn()
{
    m_menu->applySignIn();
    m_login->hide();
    m_menu->showMaximized();
}

int runValmora(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Valmora"));
    app.setOrganizationName(QStringLiteral("Valmora"));
    // Before the first dialog: even the "already running" warning has Spanish buttons.
    installSpanishTranslations(app);

    InstanceGuard guard;
    if (!guard.tryAcquire()) {
        QMessageBox::warning(
            nullptr, QStringLiteral("Atención"), QStringLiteral("La aplicación ya se está ejecutando."));
        return 0;
    }
    applyAmethystStyle(app);
    applyIconTheme();
    // The login window is hidden after sign-in; the operation window's close ends the program.
    app.setQuitOnLastWindowClosed(false);

    Settings settings;
    SystemClock clock;
    Application application(settings, clock);
    try {
        application.start();
    } catch (...) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Valmora"), ValmoraApplication::describe(std::current_exception()));
        return 1;
    }
    application.show();
    const int code = app.exec();
    // Ended by a termination signal, between two operations: every save is committed, and closing windows
    // or the connection now would only add ways to hang (the engine's detach spins while it holds off its own
    // shutdown). Leave at once; the exit work waits for the next normal exit.
    if (terminationRequested()) {
        guard.release();
        ::_exit(code);
    }
    guard.release();
    return code;
}
