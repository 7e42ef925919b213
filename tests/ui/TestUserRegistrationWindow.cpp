/*
 * Covers the user registration window opened from the menu toolbar. An administrator session fills
 * each field through simulated typing and saves. The test then checks the stored row, the hashed
 * password, which entries are cleared, and that the employee list opened from the window shows the
 * new user with a blank password. A second case builds the window straight from Core with a
 * seller's role and checks that the list button is disabled while saving stays enabled.
 */
#include "access/PasswordHasher.h"
#include "access/UserPages.h"
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/MenuWindow.h"
#include "ui/UserBrowserWindow.h"
#include "ui/UserRegistrationWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Focuses the named line edit and selects its text so the typed text replaces it. Typing key by
// key lets the field's filtering act on each character, which the digit-only checks below rely on.
void type(QWidget* window, const char* name, const QString& text)
{
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(name));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Returns the first column of the query's first row, or an invalid QVariant when the query yields
// no row.
QVariant column(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestUserRegistrationWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registersAUserThatTheListShowsWithoutItsPassword();
    void onlyAdministratorsMayOpenTheList();
};

void TestUserRegistrationWindow::registersAUserThatTheListShowsWithoutItsPassword()
{
    TestDatabase test;
    Application application(test.settings(), test.clock());
    application.start();
    Core& core = application.core();
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    // The action is looked up by its toolbar caption; it must be enabled for the admin session set
    // just above.
    QAction* crear = application.menu().toolbarAction(QStringLiteral("Crear Usuario"));
    QVERIFY(crear->isEnabled());
    crear->trigger();
    // A window of its own, not one over the menu window: it gets its own taskbar button.
    UserRegistrationWindow* window = nullptr;
    // trigger() returns no handle to the new window, so it is found among the top-level widgets;
    // if there are several, the last match wins.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* registro = qobject_cast<UserRegistrationWindow*>(widget))
            window = registro;
    QVERIFY(window);
    // Having no parent widget is what makes it a separate top-level window.
    QVERIFY(!window->parentWidget());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Add Usuario"));

    // The roles: exactly three, none chosen; the date is today's.
    auto* rol = window->findChild<QComboBox*>(QStringLiteral("rolComboBox"));
    QCOMPARE(rol->count(), 3);
    QCOMPARE(rol->itemText(0), QStringLiteral("Vendedor"));
    QCOMPARE(rol->itemText(1), QStringLiteral("admin"));
    QCOMPARE(rol->itemText(2), QStringLiteral("almacenista"));
    // An index of -1 means no role is preselected, so the operator must pick one.
    QCOMPARE(rol->currentIndex(), -1);
    // The expected date is the test clock's day, not the system clock's.
    QCOMPARE(window->findChild<QDateEdit*>(QStringLiteral("fechaIngresoDateEdit"))->date(), QDate(2026, 12, 13));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("fotoLabel"))->size(), QSize(130, 160));
    MessageBoxAnswerer boxes;

    // Letters typed into the identification are dropped, so "10a20x30" becomes "102030".
    type(window, "identificacionLineEdit", QStringLiteral("10a20x30"));
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("identificacionLineEdit"))->text(), QStringLiteral("102030"));
    type(window, "empleadoLineEdit", QStringLiteral("MARIA LOPEZ"));
    rol->setCurrentIndex(2);
    type(window, "direccionLineEdit", QStringLiteral("Calle 10 # 4-20"));
    // The contact keeps only digits as well: "300-555 1234" becomes "3005551234".
    type(window, "contatoLineEdit", QStringLiteral("300-555 1234"));
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("contatoLineEdit"))->text(), QStringLiteral("3005551234"));
    type(window, "usuarioLineEdit", QStringLiteral("mlopez"));
    type(window, "passwordLineEdit", QStringLiteral("secreta1"));
    type(window, "repitaLineEdit", QStringLiteral("secreta1"));
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->echoMode(), QLineEdit::Password);
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("repitaLineEdit"))->echoMode(), QLineEdit::Password);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("guardarButton")), Qt::LeftButton);
    // Exactly one box, the saved confirmation, must appear; any validation message would make the
    // list longer.
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("Usuario guardado correctamente.") });

    // Each typed value must land in its own column, with the filtered digits, the chosen role and
    // the test clock's date.
    QCOMPARE(countRows(core.database(), QStringLiteral("USUARIO"),
                 QStringLiteral("CEDULA = '102030' AND EMPLEADO = 'MARIA LOPEZ' AND ROL = 'almacenista' AND USUARIO = "
                                "'mlopez' AND CONTATO = '3005551234' AND FECHAING = '2026-12-13'")),
        1);
    const QString stored
        = toText(column(core.database(), QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = '102030'")));
    // The password is stored as a hash rather than as typed, yet it still verifies against the
    // typed text.
    QVERIFY(PasswordHasher::isHashed(stored));
    QVERIFY(PasswordHasher::verify(stored, QStringLiteral("secreta1")));
    // The entries are emptied; the role stays.
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("identificacionLineEdit"))->text(), QString());
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"))->text(), QString());
    QCOMPARE(rol->currentText(), QStringLiteral("almacenista"));

    // "Ver Empleados" opens the list, where the new user shows with a blank password.
    auto* ver = window->findChild<QPushButton*>(QStringLiteral("verEmpleadosButton"));
    QVERIFY(ver->isEnabled());
    QTest::mouseClick(ver, Qt::LeftButton);
    // The browser is found as a child of the menu window, not of the registration window.
    auto* browser = application.menu().findChild<UserBrowserWindow*>();
    QTRY_VERIFY(browser->isVisible());
    auto* grid = browser->findChild<QTableView*>(QStringLiteral("usuariosTableView"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("102030"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("MARIA LOPEZ"));
    QCOMPARE(grid->model()->index(0, 4).data().toString(), QString());
    // Opening the list must add no message box to the one from saving.
    QCOMPARE(boxes.texts.size(), 1);
    browser->hide();
    window->hide();
}

void TestUserRegistrationWindow::onlyAdministratorsMayOpenTheList()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    core.session().role = QStringLiteral("Vendedor");
    core.session().signedIn = true;
    UserRegistrationWindow window(core.userRegistration());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With a non-admin role the list button is disabled, but saving stays enabled, so sellers can
    // still register users.
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("verEmpleadosButton"))->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("guardarButton"))->isEnabled());
}

QTEST_MAIN(TestUserRegistrationWindow)
#include "TestUserRegistrationWindow.moc"
