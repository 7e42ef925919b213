/*
 * Tests the general cash window, which opens only once an administrator's password is checked,
 * along with its recharge, transfer and monthly print actions. The first test starts the full
 * Application, triggers the menu's toolbar action and answers the password dialog from
 * timer-driven watchers, which run inside the modal loops that the action starts. The second
 * unlocks the page directly through a ScriptedInteraction, types into the window, and checks the
 * balance, the CAJA and MOVCAJAMAYOR rows, the print preview, and the lock that closing the window
 * sets back.
 */
#include "access/AdminCheck.h"
#include "access/PasswordHasher.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/GeneralCashPage.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/GeneralCashWindow.h"
#include "ui/MenuWindow.h"
#include "ui/PasswordDialog.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

void addUser(Database& db, const QString& cedula, const QString& usuario, const QString& password, const QString& rol)
{
    // The password is stored only as PasswordHasher::hash output, so the login under test has to
    // check against a hash, not the plain text.
    Query(db,
        QStringLiteral(
            "INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) VALUES (:c, 'EMPLEADO', :u, :p, :r)"))
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("u"), usuario)
        .bind(QStringLiteral("p"), PasswordHasher::hash(password, 1000))
        .bind(QStringLiteral("r"), rol)
        .exec();
}

// Runs `act` on the first visible top-level window of type T, once it shows (inside the loop of whatever modal
// window is running then).
template <typename T> void whenShown(QObject* owner, std::function<void(T*)> act)
{
    // The timer is parented to owner, so one whose window never appears is deleted with owner
    // instead of outliving the test.
    auto* poll = new QTimer(owner);
    // Using owner as the context object ends the connection when owner is destroyed.
    QObject::connect(poll, &QTimer::timeout, owner, [poll, act]() {
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (auto* shown = qobject_cast<T*>(window); shown && shown->isVisible()) {
                // The timer is stopped before act runs, so a modal loop started from act, or a
                // window that stays visible, cannot make it fire a second time.
                poll->stop();
                act(shown);
                return;
            }
        }
    });
    // Polls every 5 ms. Qt timers also fire inside nested event loops such as a dialog's exec,
    // which is how act reaches a modal window.
    poll->start(5);
}

void type(QWidget* window, const char* name, const QString& text)
{
    // The name has to exist; a null edit is dereferenced on the next line.
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(name));
    edit->setFocus();
    // Selecting everything first makes the typed text replace the field's contents instead of
    // joining them.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestGeneralCashWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theToolbarAsksForAnAdministrator_data();
    void theToolbarAsksForAnAdministrator();
    void rechargesTransfersAndPrintsTheMonth();
};

void TestGeneralCashWindow::theToolbarAsksForAnAdministrator_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opens");
    // Spaces around the right password are accepted: the administrator gets in with no message.
    QTest::newRow("administrator, spaces around the password")
        << QStringLiteral("gerente") << QStringLiteral(" clave123 ") << true << QStringList() << true;
    QTest::newRow("wrong password") << QStringLiteral("gerente") << QStringLiteral("clave124") << true
                                    << QStringList { AdminCheck::kWrong } << false;
    QTest::newRow("unknown user") << QStringLiteral("nadie") << QStringLiteral("clave123") << true
                                  << QStringList { AdminCheck::kNotFound } << false;
    // A user who exists but holds the Vendedor role gets the same not-found message as an unknown
    // name.
    QTest::newRow("a cashier is no administrator") << QStringLiteral("cajero") << QStringLiteral("clave456") << true
                                                   << QStringList { AdminCheck::kNotFound } << false;
    // Cancel shows no message and opens nothing, even with the right credentials.
    QTest::newRow("cancel") << QStringLiteral("gerente") << QStringLiteral("clave123") << false << QStringList()
                            << false;
}

void TestGeneralCashWindow::theToolbarAsksForAnAdministrator()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accept);
    QFETCH(QStringList, messages);
    QFETCH(bool, opens);
    TestDatabase test;
    Application application(test.settings(), test.clock());
    // start() is what builds the menu that the toolbar action is taken from.
    application.start();
    Core& core = application.core();
    addUser(core.database(), QStringLiteral("20"), QStringLiteral("gerente"), QStringLiteral("clave123"),
        QStringLiteral("admin"));
    addUser(core.database(), QStringLiteral("30"), QStringLiteral("cajero"), QStringLiteral("clave456"),
        QStringLiteral("Vendedor"));
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    MessageBoxAnswerer boxes;
    QObject watchers; // the watchers that never saw their window end with the test

    QStringList dialogTexts;
    // The watcher is registered before the trigger because the dialog runs modally, and the test
    // cannot go on until the dialog closes.
    whenShown<PasswordDialog>(&watchers, [&](PasswordDialog* dialog) {
        dialogTexts << dialog->windowTitle() << dialog->findChild<QLabel*>(QStringLiteral("usuarioLabel"))->text()
                    << dialog->findChild<QLabel*>(QStringLiteral("passwordLabel"))->text()
                    << dialog->findChild<QLineEdit*>(QStringLiteral("usuarioLineEdit"))->placeholderText()
                    << dialog->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->placeholderText();
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->echoMode(), QLineEdit::Password);
        type(dialog, "usuarioLineEdit", user);
        type(dialog, "passwordLineEdit", password);
        // accept picks which of the two buttons closes the dialog.
        dialog->findChild<QPushButton*>(QLatin1String(accept ? "aceptarButton" : "cancelarButton"))->click();
    });
    bool opened = false;
    bool modal = false;
    // Closes the cash window at once, so its modal run ends and trigger() can return.
    whenShown<GeneralCashWindow>(&watchers, [&](GeneralCashWindow* window) {
        opened = true;
        modal = window->isModal();
        window->findChild<QToolButton*>(QStringLiteral("cerrarButton"))->click();
    });
    QAction* action = application.menu().toolbarAction(GeneralCashPage::kIngresar);
    QVERIFY(action->isEnabled());
    // trigger() runs synchronously through the dialog and any window it opens, both of which the
    // watchers answer.
    action->trigger();

    QCOMPARE(dialogTexts,
        (QStringList { QStringLiteral("Login"), QStringLiteral("Usuario:"),
            QStringLiteral("Ingrese la contraseña de administrador:"), QStringLiteral("USUARIO"),
            QStringLiteral("PASSWORD") }));
    QCOMPARE(boxes.texts, messages);
    QCOMPARE(opened, opens);
    // modal has to match opens: when the window opens it must be modal, and otherwise the flag
    // stays false.
    QCOMPARE(modal, opens);
    // Closed, it asks again next time; the dialog is gone.
    QVERIFY(!core.generalCash().isUnlocked());
    // Polls until no PasswordDialog is left among the menu's children.
    QTRY_VERIFY(application.menu().findChildren<PasswordDialog*>().isEmpty());
}

void TestGeneralCashWindow::rechargesTransfersAndPrintsTheMonth()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    addUser(core.database(), QStringLiteral("20"), QStringLiteral("gerente"), QStringLiteral("clave123"),
        QStringLiteral("admin"));
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    // The page is unlocked without the dialog: the credentials are set as fields and kIngresar
    // runs with a ScriptedInteraction, so the window opens already unlocked.
    GeneralCashPage& page = core.generalCash();
    page.setField(GeneralCashPage::kLoginUsuario, QStringLiteral("gerente"));
    page.setField(GeneralCashPage::kLoginPassword, QStringLiteral("clave123"));
    ScriptedInteraction script;
    QVERIFY(page.run(GeneralCashPage::kIngresar, script));
    QVERIFY(page.isUnlocked());

    GeneralCashWindow window(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The date label shows the test clock's day, 13/12/2026.
    QTRY_COMPARE(window.findChild<QLabel*>(QStringLiteral("fechaLabel"))->text(), QStringLiteral("13/12/2026"));
    auto* saldo = window.findChild<QLineEdit*>(QStringLiteral("saldoLineEdit"));
    QCOMPARE(saldo->text(), QStringLiteral("0"));
    QVERIFY(saldo->isReadOnly());
    MessageBoxAnswerer boxes;

    // The observation takes capitals, digits, spaces, "Ñ" and a single ".".
    type(&window, "recargaValorLineEdit", QStringLiteral("250000"));
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("recargaValorLineEdit"))->text(), QStringLiteral("250.000"));
    // Typing "a" gives "A", the inserted "ñ" gives "Ñ", and "o #1. sem.2" loses the "#" and the
    // second ".", which leaves "AÑO 1. SEM2".
    type(&window, "recargaObsLineEdit", QStringLiteral("a"));
    auto* obs = window.findChild<QLineEdit*>(QStringLiteral("recargaObsLineEdit"));
    obs->insert(QStringLiteral("ñ"));
    QTest::keyClicks(obs, QStringLiteral("o #1. sem.2"));
    QCOMPARE(obs->text(), QStringLiteral("AÑO 1. SEM2"));
    QCOMPARE(obs->placeholderText(), QStringLiteral("Observaccion"));
    // The option, once set, stays set until the recharge clears it.
    auto* desdeCaja = window.findChild<QRadioButton*>(QStringLiteral("desdeCajaRadioButton"));
    QCOMPARE(desdeCaja->text(), QStringLiteral("CAJA DE OPERACIÓN DIARIA "));
    // Both clicks land at the same point near the left edge, at mid-height; the second click on a
    // radio that is already checked leaves it checked.
    const QPoint indicator(8, desdeCaja->height() / 2);
    QTest::mouseClick(desdeCaja, Qt::LeftButton, {}, indicator);
    QVERIFY(desdeCaja->isChecked());
    QTest::mouseClick(desdeCaja, Qt::LeftButton, {}, indicator);
    QVERIFY(desdeCaja->isChecked());
    // The page's field follows the option as "1".
    QCOMPARE(page.field(GeneralCashPage::kDesdeCaja), QStringLiteral("1"));
    auto* recargar = window.findChild<QToolButton*>(QStringLiteral("recargarButton"));
    QCOMPARE(recargar->toolTip(), QStringLiteral("Guardar / Recarga"));
    QTest::mouseClick(recargar, Qt::LeftButton);
    // A recharge from the daily cash shows three messages in this order.
    QTRY_COMPARE(boxes.texts,
        (QStringList { QStringLiteral("Saldo insertado correctamente."),
            QStringLiteral("Registro insertado con saldo actualizado."),
            QStringLiteral("Saldo e historial actualizados.") }));
    // The balance goes from 0 to 250.000, and the recharge clears the option and the observation.
    QCOMPARE(saldo->text(), QStringLiteral("250.000"));
    QVERIFY(!desdeCaja->isChecked());
    QCOMPARE(obs->text(), QString());
    // Because the recharge came from the daily cash, a CAJA row records 250000.
    QCOMPARE(countRows(core.database(), QStringLiteral("CAJA"), QStringLiteral("RET = 250000")), 1);

    // A transfer elsewhere.
    boxes.texts.clear();
    // The messages were cleared just before, so the comparison below sees only the transfer's
    // message.
    type(&window, "transferValorLineEdit", QStringLiteral("50000"));
    type(&window, "transferObsLineEdit", QStringLiteral("pago arriendo"));
    QTest::mouseClick(window.findChild<QRadioButton*>(QStringLiteral("otrosRadioButton")), Qt::LeftButton);
    auto* transferir = window.findChild<QToolButton*>(QStringLiteral("transferirButton"));
    QCOMPARE(transferir->toolTip(), QStringLiteral(" Tranferir"));
    QTest::mouseClick(transferir, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Registro insertado con saldo actualizado.") });
    // 250.000 − 50.000 leaves 200.000.
    QCOMPARE(saldo->text(), QStringLiteral("200.000"));
    // The observation is saved in capitals, "PAGO ARRIENDO".
    QCOMPARE(countRows(core.database(), QStringLiteral("MOVCAJAMAYOR"),
                 QStringLiteral("VALORCAJA = 50000 AND SALDOCAJAMAYOR = 200000 AND OBS = 'PAGO ARRIENDO'")),
        1);

    // The month's movements, previewed.
    auto* mes = window.findChild<QDateEdit*>(QStringLiteral("mesDateEdit"));
    QCOMPARE(mes->displayFormat(), QStringLiteral("d/MM/yyyy"));
    // The month picker starts on the test clock's date.
    QCOMPARE(mes->date(), QDate(2026, 12, 13));
    QString previewed;
    QObject watchers;
    whenShown<QPrintPreviewDialog>(&watchers, [&](QPrintPreviewDialog* preview) {
        previewed = preview->windowTitle();
        // Rejecting the preview closes it, so the print click can return.
        preview->reject();
    });
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("imprimirButton")), Qt::LeftButton);
    QTRY_COMPARE(previewed, QStringLiteral("Movimiento de Caja Mayor por mes"));
    // Printing leaves one AUX row for month 12 of 2026.
    QCOMPARE(countRows(core.database(), QStringLiteral("AUX"), QStringLiteral("MES = 12 AND ANO = 2026")), 1);

    // Closed, it is locked: the next time asks for the password again.
    window.findChild<QToolButton*>(QStringLiteral("cerrarButton"))->click();
    QVERIFY(!window.isVisible());
    // Closing the window locks the page again.
    QVERIFY(!page.isUnlocked());
}

QTEST_MAIN(TestGeneralCashWindow)
#include "TestGeneralCashWindow.moc"
