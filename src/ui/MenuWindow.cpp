/*
 * Builds the main operating window: a toolbar of actions keyed by their hint, a client panel, ten
 * tabbed pages each holding one operation widget, and a status line for the user, notices and a
 * closed-cash-box warning. applySignIn reads the session and the role policy to hide restricted
 * actions and tabs, matching them by hint and caption text. Activation refreshes the box warning
 * and the menu model unless a dialog is open, and a program-driven show also queues the
 * first-display warnings. Closing runs the exit sequence, loops over failed uploads until the
 * operator retries, leaves or stays, and accepts any later close at once.
 */
#include "ui/MenuWindow.h"

#include "access/RolePolicy.h"
#include "app/Core.h"
#include "app/ExitSequence.h"
#include "app/Scaling.h"
#include "app/TerminationSignals.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "contracts/IntakeSubPage.h"
#include "inventory/PurchasesPage.h"
#include "ui/AdditionsWidget.h"
#include "ui/CreditListWidget.h"
#include "ui/CustodyWidget.h"
#include "ui/IntakeWidget.h"
#include "ui/LayawayPlansWidget.h"
#include "ui/PaymentsWidget.h"
#include "ui/PortfolioWidget.h"
#include "ui/PurchasesWidget.h"
#include "ui/SalesWidget.h"
#include "ui/UploadProgressWindow.h"
#include "ui/WidgetInteraction.h"
#include "ui/WrittenOffWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One toolbar button; the hint becomes its tooltip and is also the key under which buildToolbar
// stores the action.
struct ToolbarEntry
{
    const char* hint;
    const char* label; // the short text under the icon
    const char* objectName;
    const char* themeIcon; // a freedesktop standard name
    QStyle::StandardPixmap fallback; // where no icon theme is installed
};

// In their order on the toolbar; each opens a window of its own once that window exists.
const ToolbarEntry kToolbar[] = {
    { "Exportacion/Articulos/retroventa", "Exportar", "exportarAction", "document-send", QStyle::SP_ArrowRight },
    { "Plan Separe", "Plan Separe", "planSepareAction", "appointment-new", QStyle::SP_FileDialogDetailedView },
    { "Recibo  Caja Plan Separe", "Abono Plan", "reciboPlanAction", "appointment-soon",
        QStyle::SP_FileDialogContentsView },
    { "Inventario/Categoria", "Catálogo", "catalogoAction", "system-file-manager", QStyle::SP_DirIcon },
    { "Ingreso Libre", "Ingreso", "ingresoLibreAction", "go-down", QStyle::SP_ArrowDown },
    { "CAJA DE OPERACIÓN DIARIA ", "Caja", "cajaAction", "accessories-calculator", QStyle::SP_DriveHDIcon },
    { "Crear Usuario", "Usuarios", "crearUsuarioAction", "contact-new", QStyle::SP_FileDialogNewFolder },
    { "Gastos", "Gastos", "gastosAction", "go-up", QStyle::SP_ArrowUp },
    { "vender a crédito\"", "Crédito", "creditoAction", "emblem-package", QStyle::SP_FileIcon },
    { "Recibo/Caja/Ventas a Credito", "Abono Créd.", "reciboCajaAction", "emblem-documents", QStyle::SP_FileLinkIcon },
    { "Exportacion/Cartera Castigada", "Desechos", "desechoAction", "user-trash", QStyle::SP_TrashIcon },
    { "Reportes", "Reportes", "reportesAction", "document-print-preview", QStyle::SP_FileDialogListView },
    { "Login/CajaM", "Caja Mayor", "cajaMayorAction", "security-high", QStyle::SP_DialogSaveButton },
    { "Movimiento de Caja", "Mov. Caja", "movimientoCajaAction", "x-office-spreadsheet",
        QStyle::SP_FileDialogInfoView },
};

struct Restriction
{
    const char* hint;
    Privilege privilege;
};

// Each hint must equal a kToolbar hint character for character, because applySignIn looks the
// action up by that text; a hint with no action is skipped.
const Restriction kRestrictedActions[] = {
    { "Crear Usuario", Privilege::CrearUsuario },
    { "Inventario/Categoria", Privilege::Catalogo },
    { "Exportacion/Cartera Castigada", Privilege::Reciclaje },
    { "Reportes", Privilege::Reportes },
    { "Login/CajaM", Privilege::CajaMayor },
};

// Each hint must equal a caption in pageCaptions exactly, spelling and spacing included; an
// unmatched one yields a null frame, indexOf returns -1 and that tab is left as it is.
const Restriction kRestrictedPages[] = {
    { "Invenatrio/Retroventa/Art. en custodia", Privilege::PaginaCustodia },
    { "Inventario/Plan Separe", Privilege::PaginaPlanSepare },
    { "Ventas/Credito", Privilege::PaginaCredito },
    { "Cartera /castigada", Privilege::PaginaCastigada },
};

} // namespace

const QString MenuWindow::kBoxClosedWarning = QStringLiteral("Caja cerrada: ábrala en CAJA DE OPERACIÓN DIARIA");

// Built once on the first call. The order is the tab order, and the constructor fills the pages by
// index 0 to 9, so inserting or moving a caption changes which widget lands under which tab.
const QStringList& MenuWindow::pageCaptions()
{
    static const QStringList captions = {
        QStringLiteral("*Compra con Pacto de Retroventa*"),
        QStringLiteral("Adicion al Precio de Compra"),
        QStringLiteral("Compras /Directas"),
        QStringLiteral("Pago Mensual  de Prorroga/Capital"),
        QStringLiteral("Inventario/Compra Directa/Articulos en venta"),
        QStringLiteral("Invenatrio/Retroventa/Art. en custodia"),
        QStringLiteral("Cartera/Morosos"),
        QStringLiteral("Inventario/Plan Separe"),
        QStringLiteral("Ventas/Credito"),
        QStringLiteral("Cartera /castigada"),
    };
    return captions;
}

MenuWindow::MenuWindow(Core& core, QWidget* parent)
    : QMainWindow(parent)
    , m_core(core)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_progress(std::make_unique<UploadProgressWindow>())
{
    // The progress window has no parent and is owned by m_progress; the exit sequence's signals
    // show it when an upload starts and dismiss it when it ends.
    connect(&m_core.exitSequence(), &ExitSequence::uploadStarted, m_progress.get(), &UploadProgressWindow::showNow);
    connect(&m_core.exitSequence(), &ExitSequence::uploadFinished, m_progress.get(), &UploadProgressWindow::dismiss);
    setObjectName(QStringLiteral("Tfmenu"));
    setWindowTitle(QStringLiteral("Valmora"));
    buildToolbar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    m_clientPanel = new QFrame(central);
    m_clientPanel->setObjectName(QStringLiteral("clientPanelFrame"));
    m_clientPanel->setFrameShape(QFrame::StyledPanel);
    m_clientPanel->setLayout(new QHBoxLayout);
    m_clientPanel->setMinimumHeight(40);
    layout->addWidget(m_clientPanel);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("menuTabWidget"));
    m_tabs->setUsesScrollButtons(true);
    // Each frame is keyed by its caption, so two equal captions would leave one tab without an
    // entry in m_pageFrames.
    for (const QString& caption : pageCaptions()) {
        auto* frame = new QWidget;
        frame->setLayout(new QVBoxLayout);
        m_pageFrames.insert(caption, frame);
        m_tabs->addTab(frame, caption);
    }
    layout->addWidget(m_tabs, 1);
    setCentralWidget(central);
    m_pageFrames.value(pageCaptions().at(0))->layout()->addWidget(new IntakeWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(1))->layout()->addWidget(new AdditionsWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(2))->layout()->addWidget(new PurchasesWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(3))->layout()->addWidget(new PaymentsWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(4))->layout()->addWidget(new SalesWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(5))->layout()->addWidget(new CustodyWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(6))->layout()->addWidget(new PortfolioWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(7))->layout()->addWidget(new LayawayPlansWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(8))->layout()->addWidget(new CreditListWidget(m_core, *m_ui));
    m_pageFrames.value(pageCaptions().at(9))->layout()->addWidget(new WrittenOffWidget(m_core, *m_ui));
    buildStatusLine();

    resize(1024, 740);
    // m_dateLabel already exists here because buildToolbar ran earlier in this constructor.
    connect(&m_core.menu(), &MenuModel::dateTextChanged, m_dateLabel, &QLabel::setText);
    // A catalogue entry handed to the purchase page shows that page.
    QWidget* purchasesFrame = m_pageFrames.value(pageCaptions().at(2));
    connect(&m_core.purchases(), &PurchasesPage::showRequested, m_tabs,
        [this, purchasesFrame]() { m_tabs->setCurrentWidget(purchasesFrame); });
    // Saves that show no message of their own say so on the status line.
    for (IntakeSubPage* intake : { &m_core.intakeOro(), &m_core.intakeArticulo(), &m_core.intakeVehiculo() }) {
        // The contract number is read from the session at the moment the signal arrives.
        connect(intake, &IntakeSubPage::saved, this,
            [this]() { showNotice(QStringLiteral("Guardado: contrato %1").arg(m_core.session().lastSaved.id)); });
    }
    connect(&m_core.purchases(), &PurchasesPage::saved, this, &MenuWindow::showNotice);
    // Each change of the box updates the warning at once, not only on the next activation.
    connect(&m_core.cashBox(), &CashBoxPage::boxChanged, this, &MenuWindow::showBoxState);
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::buildToolbar()
{
    auto* toolbar = addToolBar(QStringLiteral("Herramientas"));
    toolbar->setObjectName(QStringLiteral("menuToolBar"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(28, 28));
    // Fourteen pictures alone are a guessing game: each carries a short name under it, the hint stays.
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A point smaller and packed close, so that all of them fit beside the date at 1024 × 768.
    QFont labels = toolbar->font();
    labels.setPointSizeF(labels.pointSizeF() - 1);
    toolbar->setFont(labels);
    toolbar->layout()->setSpacing(0);
    for (const ToolbarEntry& entry : kToolbar) {
        const QString hint = QString::fromUtf8(entry.hint);
        const QIcon icon
            = QIcon::fromTheme(QString::fromLatin1(entry.themeIcon), style()->standardIcon(entry.fallback));
        auto* action = toolbar->addAction(icon, QString::fromUtf8(entry.label));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setToolTip(hint);
        action->setEnabled(false); // enabled by the window it opens, once that window exists
        // Keyed by hint: a second entry with the same hint would replace the first in the map, and
        // applySignIn would then miss the earlier button.
        m_actions.insert(hint, action);
    }
    // The expanding spacer pushes the date label to the right end of the toolbar.
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_dateLabel = new QLabel(toolbar);
    m_dateLabel->setObjectName(QStringLiteral("fechaLabel"));
    QFont font = m_dateLabel->font();
    font.setBold(true);
    m_dateLabel->setFont(font);
    // Starting text only; afterwards the menu model's dateTextChanged signal keeps it current.
    m_dateLabel->setText(m_core.session().dateText);
    toolbar->addWidget(m_dateLabel);
}

void MenuWindow::buildStatusLine()
{
    m_welcomeLabel = new QLabel(this);
    m_welcomeLabel->setObjectName(QStringLiteral("bienvenidoLabel"));
    auto* idCaption = new QLabel(QStringLiteral("IdUsuario"), this);
    m_userIdLabel = new QLabel(this);
    m_userIdLabel->setObjectName(QStringLiteral("idUsuarioLabel"));
    // The welcome text takes the stretchable left part; permanent widgets sit at the right in the
    // order added: warning, caption, user id.
    statusBar()->addWidget(m_welcomeLabel, 1);
    m_boxClosedLabel = new QLabel(kBoxClosedWarning, this);
    m_boxClosedLabel->setObjectName(QStringLiteral("cajaCerradaLabel"));
    m_boxClosedLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // Stays hidden until showBoxState finds no open box.
    m_boxClosedLabel->hide();
    statusBar()->addPermanentWidget(m_boxClosedLabel);
    statusBar()->addPermanentWidget(idCaption);
    statusBar()->addPermanentWidget(m_userIdLabel);
}

// 15000 ms: each notice stays 15 seconds unless a newer status message replaces it.
void MenuWindow::showNotice(const QString& text) { statusBar()->showMessage(text, 15000); }

void MenuWindow::showBoxState()
{
    // Starting at true means a failing query hides the warning instead of showing it.
    bool open = true;
    try {
        open = CashBoxPage::HayCajaAbierta(m_core.database());
    } catch (const std::exception&) {
        // Without the database there is nothing to warn about here; the operations say what failed.
    }
    m_boxClosedLabel->setVisible(!open);
}

QWidget* MenuWindow::pageFrame(const QString& caption) const { return m_pageFrames.value(caption); }

void MenuWindow::applySignIn()
{
    const Session& session = m_core.session();
    m_welcomeLabel->setText(session.welcomeText);
    m_userIdLabel->setText(session.userCedula);
    const RolePolicy& policy = m_core.policy();
    // Restricted actions are hidden, not disabled, when the policy refuses the privilege; a failed
    // lookup skips the entry.
    for (const Restriction& r : kRestrictedActions) {
        if (QAction* action = m_actions.value(QString::fromUtf8(r.hint)))
            action->setVisible(policy.allows(r.privilege));
    }
    for (const Restriction& r : kRestrictedPages) {
        // setTabVisible hides a refused tab while its frame and widget stay inside the tab widget.
        const int index = m_tabs->indexOf(m_pageFrames.value(QString::fromUtf8(r.hint)));
        if (index >= 0)
            m_tabs->setTabVisible(index, policy.allows(r.privilege));
    }
}

void MenuWindow::AjustarFormulario(const QSize& screen)
{
    // Factors of exactly 1 in both directions leave nothing to scale, so the window is left
    // untouched.
    const ScaleFactors factors = scaleFactorsFor(screen);
    if (factors.x == 1.0 && factors.y == 1.0)
        return;
    resize(scaleSize(size(), factors));
    // Only direct children are moved and resized with the window's factors; deeper widgets are not
    // touched here.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        child->setGeometry(scaleRect(child->geometry(), factors));
}

void MenuWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Only the change that makes the window active refreshes the model, and never while m_ui has a
    // dialog open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ui->inDialog())
        activateModel();
}

void MenuWindow::activateModel()
{
    // The box warning is refreshed even if menu activation then throws; that error is shown
    // through m_ui.
    showBoxState();
    try {
        m_core.menu().activate();
    } catch (const std::exception& e) {
        m_ui->error(QString::fromStdString(e.what()));
    }
}

void MenuWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows that come from the window system skip the refresh; only shows requested by the program
    // activate the model.
    if (event->spontaneous())
        return;
    activateModel();
    // The warnings of the first display wait until the window is on screen.
    QTimer::singleShot(0, this, [this]() {
        try {
            m_core.menu().firstDisplay(*m_ui);
        } catch (const std::exception& e) {
            m_ui->error(QString::fromStdString(e.what()));
        }
    });
}

void MenuWindow::closeEvent(QCloseEvent* event)
{
    // After a termination signal the engine is already down: the exit work waits for the next normal exit.
    if (terminationRequested()) {
        event->accept();
        // closed is emitted only on this path.
        Q_EMIT closed();
        return;
    }
    // Set below once a close is accepted; a repeated close then passes straight through without
    // asking the exit sequence again.
    if (m_closing) {
        event->accept();
        return;
    }
    ExitSequence& exit = m_core.exitSequence();
    ExitSequence::Answer answer = exit.requestClose(*m_ui);
    // A failed upload never keeps the operator in: try again, or leave with the day queued for later.
    while (answer == ExitSequence::Answer::Failed) {
        // The box has only the two added buttons; closing it any other way leaves clickedButton
        // matching neither, and the answer becomes Stay.
        QMessageBox box(
            QMessageBox::Warning, QApplication::applicationName(), exit.failure(), QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("subidaFallidaBox"));
        QPushButton* retry = box.addButton(QStringLiteral("Reintentar"), QMessageBox::AcceptRole);
        QPushButton* leave = box.addButton(QStringLiteral("Salir sin subir"), QMessageBox::DestructiveRole);
        box.setDefaultButton(retry);
        box.exec();
        // Leaving calls leaveWithoutUpload and ends the loop with Close; after a retry, its own
        // answer decides whether the loop goes round again.
        if (box.clickedButton() == leave) {
            exit.leaveWithoutUpload(*m_ui);
            answer = ExitSequence::Answer::Close;
        } else if (box.clickedButton() == retry) {
            answer = exit.retryUpload(*m_ui);
        } else {
            answer = ExitSequence::Answer::Stay;
        }
    }
    // Stay ignores the event, so the window remains open and the exit sequence is asked again on
    // the next close.
    if (answer == ExitSequence::Answer::Stay) {
        event->ignore();
        return;
    }
    // The program ends when the exit sequence says so; until then the progress window is the only one left.
    m_closing = true;
    event->accept();
}
