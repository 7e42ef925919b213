/*
 * Builds a window with two tabs, sign-in and first-administrator registration, each bound to its
 * own page through its own PageBinder while both share one WidgetInteraction for messages. Each
 * show reopens the database, returns to the sign-in tab, centres the window and focuses the user
 * field. Each activation outside a dialog only opens the database, and a database error becomes an
 * error message instead of stopping the window. Closing this window quits the application, and
 * checkForUpdate runs a one-off update check built from the core's settings.
 */
#include "ui/LoginWindow.h"

#include "access/LoginPage.h"
#include "app/Core.h"
#include "db/DbError.h"
#include "sync/CloudClient.h"
#include "sync/Update.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The hint serves as both tooltip and placeholder; a masked field hides what is typed.
QLineEdit* makeEdit(const QString& objectName, const QString& hint, bool masked = false)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setToolTip(hint);
    edit->setPlaceholderText(hint);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

LoginWindow::LoginWindow(Core& core, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_ui(std::make_unique<WidgetInteraction>(this))
{
    setObjectName(QStringLiteral("Tflogin"));
    setWindowTitle(QStringLiteral("Valmora/Login/"));
    // Both binders must exist before the tabs are built, because buildLoginPage and
    // buildRegistroPage bind their widgets through them; parenting them to this window ties their
    // lifetime to it.
    m_loginBinder = new PageBinder(m_core.loginPage(), *m_ui, this);
    m_registroBinder = new PageBinder(m_core.registroAdminPage(), *m_ui, this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("loginTabWidget"));
    m_tabs->addTab(buildLoginPage(), QStringLiteral("Login"));
    m_tabs->addTab(buildRegistroPage(), QStringLiteral("Registro de Usuario/ Administrador"));

    auto* title = new QLabel(QStringLiteral("Valmora"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 8);
    font.setBold(true);
    title->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_tabs);
    resize(460, 380);
}

LoginWindow::~LoginWindow() = default;

QWidget* LoginWindow::buildLoginPage()
{
    auto* page = new QWidget;
    auto* user = makeEdit(QStringLiteral("usuarioLineEdit"), LoginPage::kUsuario);
    auto* password = makeEdit(QStringLiteral("passwordLineEdit"), LoginPage::kPassword, true);
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("ingresarButton"));
    button->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(QStringLiteral("Ingresar"));
    button->setDefault(true);
    button->setAutoDefault(true);

    m_loginBinder->bindLineEdit(LoginPage::kUsuario, user);
    m_loginBinder->bindLineEdit(LoginPage::kPassword, password);
    m_loginBinder->bindButton(LoginPage::kIngresar, button);
    enterMovesOn({ user, password }, button);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario:"), user);
    form->addRow(QStringLiteral("Login:"), password);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addLayout(form);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* LoginWindow::buildRegistroPage()
{
    auto* page = new QWidget;
    auto* identificacion = makeEdit(QStringLiteral("identificacionLineEdit"), RegistroAdminPage::kIdentificacion);
    // Only digits can be entered, and an empty field is accepted; for example "12a" cannot be
    // typed past "12". The validator is parented to the edit and is deleted with it.
    identificacion->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), identificacion));
    auto* nombres = makeEdit(QStringLiteral("nombresLineEdit"), RegistroAdminPage::kNombres);
    auto* usuario = makeEdit(QStringLiteral("registroUsuarioLineEdit"), RegistroAdminPage::kUsuario);
    auto* password = makeEdit(QStringLiteral("registroPasswordLineEdit"), RegistroAdminPage::kPassword, true);
    auto* repita = makeEdit(QStringLiteral("repitaPasswordLineEdit"), RegistroAdminPage::kRepita, true);
    auto* button = new QPushButton(RegistroAdminPage::kCrear);
    button->setObjectName(QStringLiteral("crearAdminButton"));

    m_registroBinder->bindLineEdit(RegistroAdminPage::kIdentificacion, identificacion);
    m_registroBinder->bindLineEdit(RegistroAdminPage::kNombres, nombres);
    m_registroBinder->bindLineEdit(RegistroAdminPage::kUsuario, usuario);
    m_registroBinder->bindLineEdit(RegistroAdminPage::kPassword, password);
    m_registroBinder->bindLineEdit(RegistroAdminPage::kRepita, repita);
    m_registroBinder->bindButton(RegistroAdminPage::kCrear, button);
    enterMovesOn({ identificacion, nombres, usuario, password, repita }, button);
    // Back to "Login" once the administrator exists, so that they can sign in at once. (Not on every
    // activation: a validation message would otherwise throw the operator off this page.)
    connect(
        &m_core.registroAdminPage(), &RegistroAdminPage::adminCreated, this, [this]() { m_tabs->setCurrentIndex(0); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Identificacion"), identificacion);
    form->addRow(QStringLiteral("Nombres y Apellidos"), nombres);
    form->addRow(QStringLiteral("Usuario"), usuario);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(QStringLiteral("Repita/Password"), repita);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(button, 0, Qt::AlignRight);
    layout->addStretch();
    return page;
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the window is shown the connection starts afresh.
    try {
        // Every show starts a fresh connection; a DbError is reported through m_ui and the window
        // is still shown.
        m_core.database().reopen();
    } catch (const DbError& e) {
        m_ui->error(e.text());
    }
    // Every show starts on the sign-in tab, whichever tab was left open before.
    m_tabs->setCurrentIndex(0);
    // screen() can be null, and then the window keeps its position. Example: an available area of
    // 1920 × 1040 at the origin has centre (959, 519), and a 460 × 380 window has rect centre
    // (229, 189), so it moves to (730, 330).
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // Found by the object name set in buildLoginPage; if that name changed, focus would simply not
    // move.
    if (auto* user = findChild<QLineEdit*>(QStringLiteral("usuarioLineEdit")))
        user->setFocus(Qt::OtherFocusReason);
}

bool LoginWindow::checkForUpdate(InstallerLauncher& launcher)
{
    // The client and the check are built from the current settings on each call and exist only
    // during it.
    CloudClient client(CloudConfig::fromSettings(m_core.settings()));
    UpdateCheck check(client, UpdateConfig::fromSettings(m_core.settings()), launcher, *m_ui);
    // The caller gets true only when endsProgram judges the outcome of run to end the program.
    return check.endsProgram(check.run());
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // The main window: closing it before anyone signs in ends the program.
    QWidget::closeEvent(event);
    // The base handler runs first; quit then ends the application's event loop even if other
    // windows are still open.
    QCoreApplication::quit();
}

void LoginWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the change that makes this window active counts, and not while m_ui has a dialog open,
    // so focus moves caused by its own message boxes do not start another open attempt.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_ui->inDialog())
        return;
    try {
        // Activation calls open where showEvent calls reopen; failures become an error message.
        m_core.database().open();
    } catch (const DbError& e) {
        m_ui->error(e.text());
    }
}
