/*
 * Runs the whole Application from its login window, once through registration and once as a seeded
 * employee. The first test fills the registration tab and walks it with Enter. It signs in with
 * the new account, then checks the menu's greeting, identity, date and every tab. The second test
 * seeds a seller whose password is stored through PasswordHasher, signs in by clicking, and lists
 * the tabs and toolbar entries the role hides. Each test has its own TestDatabase, and the
 * Application opens it on start().
 */
#include "access/PasswordHasher.h"
#include "app/Core.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/LoginWindow.h"
#include "ui/MenuWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestLoginWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Registers the first user through the form and then signs in with that account, checking what
    // the menu shows afterwards.
    void registersTheAdministratorThenSignsIn();
    void employeeGetsTheRestrictedView();
};

void TestLoginWindow::registersTheAdministratorThenSignsIn()
{
    TestDatabase test;
    Application app(test.settings(), test.clock());
    app.start();
    app.show();
    LoginWindow& login = app.login();
    QVERIFY(QTest::qWaitForWindowExposed(&login));

    // Tab index 1 holds the registration form.
    login.tabs()->setCurrentIndex(1);
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("identificacionLineEdit")), QStringLiteral("12a34"));
    // The identification box drops non-digit keys, so typing 12a34 leaves 1234.
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("identificacionLineEdit"))->text(), QStringLiteral("1234"));
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("nombresLineEdit")), QStringLiteral("Ana Gomez"));
    QTest::keyClicks(
        login.findChild<QLineEdit*>(QStringLiteral("registroUsuarioLineEdit")), QStringLiteral("anagomez"));
    QTest::keyClicks(
        login.findChild<QLineEdit*>(QStringLiteral("registroPasswordLineEdit")), QStringLiteral("secreto1"));
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("repitaPasswordLineEdit")), QStringLiteral("secreto1"));
    // From here every message box is answered and its text recorded, so the Enter that creates the
    // user cannot block the test.
    MessageBoxAnswerer boxes;
    // Enter moves from box to box and, in the last, presses "Crear".
    auto* nombres = login.findChild<QLineEdit*>(QStringLiteral("nombresLineEdit"));
    QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("identificacionLineEdit")), Qt::Key_Return);
    QCOMPARE(login.focusWidget(), nombres);
    // Enter in the last registration box submits the form instead of moving focus.
    QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("repitaPasswordLineEdit")), Qt::Key_Return);
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Datos insertados correctamente.") });
    // A successful registration returns the window to the sign-in tab.
    QCOMPARE(login.tabs()->currentIndex(), 0);

    // Enter in the user's box moves on to the password; there it signs in.
    auto* usuario = login.findChild<QLineEdit*>(QStringLiteral("usuarioLineEdit"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"));
    QTest::keyClicks(usuario, QStringLiteral("anagomez"));
    QTest::keyClick(usuario, Qt::Key_Return);
    QCOMPARE(login.focusWidget(), password);
    // Enter in the user box only moves focus; the window stays open until Enter is pressed in the
    // password box.
    QVERIFY(login.isVisible());
    QTest::keyClicks(password, QStringLiteral("secreto1"));
    QTest::keyClick(password, Qt::Key_Return);

    MenuWindow& menu = app.menu();
    // QTRY_VERIFY waits, because the switch from login to menu may happen on later event-loop
    // turns.
    QTRY_VERIFY(menu.isVisible());
    QVERIFY(!login.isVisible());
    QCOMPARE(menu.windowTitle(), QStringLiteral("Valmora"));
    QCOMPARE(
        menu.findChild<QLabel*>(QStringLiteral("bienvenidoLabel"))->text(), QStringLiteral("Bienvenido. Ana Gomez"));
    QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("idUsuarioLabel"))->text(), QStringLiteral("1234"));
    // The date label shows the test clock's day, not the machine's.
    QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("fechaLabel"))->text(), QStringLiteral("13/12/2026"));
    QTabWidget* tabs = menu.tabs();
    // This account sees all ten tabs, each titled as MenuWindow::pageCaptions() lists them, in the
    // same order.
    QCOMPARE(tabs->count(), 10);
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), MenuWindow::pageCaptions().at(i));
        QVERIFY(tabs->isTabVisible(i));
    }
}

void TestLoginWindow::employeeGetsTheRestrictedView()
{
    // The user row is written before the Application exists, so the sign-in reads it from the
    // database.
    TestDatabase test;
    {
        Database& db = test.db();
        Query(db,
            QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) VALUES ('77', 'Luis', "
                           "'luisv', :p, 'Vendedor')"))
            .bind(QStringLiteral("p"), PasswordHasher::hash(QStringLiteral("venta12"), 1000))
            .exec();
        // The seeding connection is closed before the Application opens the same database.
        db.close();
    }
    Application app(test.settings(), test.clock());
    app.start();
    app.show();
    LoginWindow& login = app.login();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("usuarioLineEdit")), QStringLiteral("luisv"));
    QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("passwordLineEdit")), QStringLiteral("venta12"));
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("ingresarButton")), Qt::LeftButton);

    MenuWindow& menu = app.menu();
    QTRY_VERIFY(menu.isVisible());
    // Collects the caption of every tab hidden for this role, in tab order.
    QStringList hidden;
    for (int i = 0; i < menu.tabs()->count(); ++i) {
        if (!menu.tabs()->isTabVisible(i))
            hidden << menu.tabs()->tabText(i);
    }
    // A seller loses exactly these four tabs; every other tab stays visible.
    QCOMPARE(hidden,
        (QStringList { QStringLiteral("Invenatrio/Retroventa/Art. en custodia"),
            QStringLiteral("Inventario/Plan Separe"), QStringLiteral("Ventas/Credito"),
            QStringLiteral("Cartera /castigada") }));
    // These toolbar entries are hidden for the role; QVERIFY2 prints the failing entry's name.
    for (const char* hint :
        { "Crear Usuario", "Inventario/Categoria", "Exportacion/Cartera Castigada", "Reportes", "Login/CajaM" })
        QVERIFY2(!menu.toolbarAction(QString::fromUtf8(hint))->isVisible(), hint);
    // Expenses stays available to a seller.
    QVERIFY(menu.toolbarAction(QStringLiteral("Gastos"))->isVisible());
}

QTEST_MAIN(TestLoginWindow)
#include "TestLoginWindow.moc"
