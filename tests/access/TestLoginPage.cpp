/*
 * Qt Test cases for signing in through LoginPage and for creating the first administrator through
 * RegistroAdminPage. Each case builds a fresh TestDatabase and Core, writes USUARIO rows directly,
 * sets the page's fields and runs an action with a ScriptedInteraction. It then checks the
 * messages shown, the last field focused, the session, the role policy and the stored rows. The
 * cases pin down exact matching of names and passwords, the rejection of any empty password, the
 * first-row rule for duplicate names, the rewriting of legacy plain passwords, and the length
 * rules of the first-administrator form.
 */
#include "access/LoginPage.h"
#include "access/PasswordHasher.h"
#include "access/RolePolicy.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Hashes made with few iterations keep the fixtures quick; verification reads the count from the value.
void addUser(Database& db, const QString& cedula, const QString& user, const QString& password, const QString& role,
    bool legacy = false)
{
    // With legacy set, the password is stored as typed; otherwise its hash is stored. An empty
    // password therefore gives an empty column in one case and the hash of an empty string in the
    // other.
    Query(db,
        QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) VALUES (:c, :e, :u, :p, :r)"))
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("e"), QString(QStringLiteral("Empleado ") + cedula))
        .bind(QStringLiteral("u"), user)
        .bind(QStringLiteral("p"), legacy ? password : PasswordHasher::hash(password, 1000))
        .bind(QStringLiteral("r"), role)
        .exec();
}

// The result of next() is ignored, so for a missing row this returns the string of an invalid
// value, which is empty.
QString storedPassword(Database& db, const QString& cedula)
{
    Query q(db, QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = :c"));
    q.bind(QStringLiteral("c"), cedula).exec();
    q.next();
    return q.value(0).toString();
}

} // namespace

class TestLoginPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signIn_data();
    void signIn();
    void firstRowWithTheNameWins();
    void legacyPasswordIsRewrittenHashed();
    void firstAdministrator_data();
    void firstAdministrator();
    void firstAdministratorOnlyOnAnEmptyTable();
};

// An empty message means the sign-in should succeed. The focus column is the field the page should
// focus after a failure, and admin says whether the Reportes privilege follows.
void TestLoginPage::signIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << "gerente"
                                   << "clave123"
                                   << ""
                                   << "" << true;
    QTest::newRow("seller") << "vende1"
                            << "venta456"
                            << ""
                            << "" << false;
    // This user's stored role is "Admin", but the expected privilege is false, so only the exact
    // role "admin" grants it.
    QTest::newRow("Admin in other case is restricted") << "jefazo"
                                                       << "clave789"
                                                       << ""
                                                       << "" << false;
    QTest::newRow("unknown user") << "nadie"
                                  << "clave123"
                                  << "Error de Usuario"
                                  << "Usuario:" << false;
    // Neither trailing spaces nor a different letter case in the user name are forgiven.
    QTest::newRow("trailing space is not found") << "gerente "
                                                 << "clave123"
                                                 << "Error de Usuario"
                                                 << "Usuario:" << false;
    QTest::newRow("user name case matters") << "Gerente"
                                            << "clave123"
                                            << "Error de Usuario"
                                            << "Usuario:" << false;
    QTest::newRow("wrong password") << "gerente"
                                    << "clave124"
                                    << "Error password"
                                    << "Login:" << false;
    // A leading space is kept as part of the password, so it does not match.
    QTest::newRow("password with a space") << "gerente"
                                           << " clave123"
                                           << "Error password"
                                           << "Login:" << false;
    // Rows saved without a password: an empty box signs nobody in.
    QTest::newRow("empty stored password, empty typed") << "sinclave"
                                                        << ""
                                                        << "Error password"
                                                        << "Login:" << false;
    QTest::newRow("NULL stored password, empty typed") << "nulaclave"
                                                       << ""
                                                       << "Error password"
                                                       << "Login:" << false;
    QTest::newRow("hash of an empty password, empty typed") << "hashvacio"
                                                            << ""
                                                            << "Error password"
                                                            << "Login:" << false;
    QTest::newRow("empty typed for an administrator") << "gerente"
                                                      << ""
                                                      << "Error password"
                                                      << "Login:" << false;
}

// Every run gets the same six rows. Rows 1001 to 1003 are hashed with the admin, Vendedor and
// "Admin" roles, 1004 holds an empty plain password, and 1005 holds the hash of an empty one.
void TestLoginPage::signIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, admin);

    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    addUser(core.database(), QStringLiteral("1001"), QStringLiteral("gerente"), QStringLiteral("clave123"),
        QStringLiteral("admin"));
    addUser(core.database(), QStringLiteral("1002"), QStringLiteral("vende1"), QStringLiteral("venta456"),
        QStringLiteral("Vendedor"));
    addUser(core.database(), QStringLiteral("1003"), QStringLiteral("jefazo"), QStringLiteral("clave789"),
        QStringLiteral("Admin"));
    addUser(core.database(), QStringLiteral("1004"), QStringLiteral("sinclave"), QStringLiteral(""),
        QStringLiteral("admin"), true);
    addUser(core.database(), QStringLiteral("1005"), QStringLiteral("hashvacio"), QStringLiteral(""),
        QStringLiteral("admin"));
    // Inserted with raw SQL because addUser always binds a string and cannot store NULL.
    Query(core.database(),
        QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) "
                       "VALUES ('1006', 'Empleado 1006', 'nulaclave', NULL, 'admin')"))
        .exec();

    LoginPage& page = core.loginPage();
    QSignalSpy signedIn(&page, &LoginPage::signedIn);
    page.setField(LoginPage::kUsuario, user);
    page.setField(LoginPage::kPassword, password);
    ScriptedInteraction ui;
    // run returns true whether or not the sign-in worked, so the outcome is read from the signal,
    // the messages and the session.
    QVERIFY(page.run(LoginPage::kIngresar, ui));

    const bool expectSuccess = message.isEmpty();
    QCOMPARE(signedIn.size(), expectSuccess ? 1 : 0);
    QCOMPARE(ui.messages(), expectSuccess ? QStringList() : QStringList { message });
    QCOMPARE(ui.lastFocus(), focus);
    QCOMPARE(core.session().signedIn, expectSuccess);
    // Checked on failures as well, where Reportes must stay denied.
    QCOMPARE(core.policy().allows(Privilege::Reportes), admin);
    // After an unknown user name, the user box is emptied and the password is kept.
    if (focus == LoginPage::kUsuario) {
        QVERIFY(page.field(LoginPage::kUsuario).isEmpty());
        QCOMPARE(page.field(LoginPage::kPassword), password); // the password is not examined
    }
    // After a wrong password, the password box is emptied and the user name is kept.
    if (focus == LoginPage::kPassword) {
        QCOMPARE(page.field(LoginPage::kUsuario), user); // the user name stays
        QVERIFY(page.field(LoginPage::kPassword).isEmpty());
    }
    if (expectSuccess) {
        // Both texts come from EMPLEADO, which addUser fills as "Empleado " followed by the
        // identity.
        QVERIFY(core.session().welcomeText.startsWith(QStringLiteral("Bienvenido. Empleado ")));
        QVERIFY(core.session().userLabel.startsWith(QStringLiteral("Usuario. Empleado ")));
        QVERIFY(!core.session().userCedula.isEmpty());
    } else {
        // A failed sign-in leaves the policy refusing CrearUsuario with AccessDenied.
        QVERIFY_THROWS_EXCEPTION(AccessDenied, core.policy().require(Privilege::CrearUsuario));
    }
}

void TestLoginPage::firstRowWithTheNameWins()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    // Both rows share the name "cajero". The row inserted first (2002, Vendedor) is checked, even
    // though 1001 sorts lower, so the second row's password fails and the first row's password
    // signs in as that seller.
    addUser(core.database(), QStringLiteral("2002"), QStringLiteral("cajero"), QStringLiteral("primera1"),
        QStringLiteral("Vendedor"));
    addUser(core.database(), QStringLiteral("1001"), QStringLiteral("cajero"), QStringLiteral("segunda2"),
        QStringLiteral("admin"));
    ScriptedInteraction ui;
    LoginPage& page = core.loginPage();
    page.setField(LoginPage::kUsuario, QStringLiteral("cajero"));
    page.setField(LoginPage::kPassword, QStringLiteral("segunda2"));
    page.run(LoginPage::kIngresar, ui);
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("Error password") });
    page.setField(LoginPage::kPassword, QStringLiteral("primera1"));
    page.run(LoginPage::kIngresar, ui);
    QCOMPARE(core.session().userCedula, QStringLiteral("2002"));
    QCOMPARE(core.session().role, QStringLiteral("Vendedor"));
}

// A correct plain password is rewritten in hashed form, which must still verify against the same
// password.
void TestLoginPage::legacyPasswordIsRewrittenHashed()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    addUser(core.database(), QStringLiteral("3003"), QStringLiteral("antiguo"), QStringLiteral("plano99"),
        QStringLiteral("admin"), true);
    ScriptedInteraction ui;
    LoginPage& page = core.loginPage();
    page.setField(LoginPage::kUsuario, QStringLiteral("antiguo"));
    page.setField(LoginPage::kPassword, QStringLiteral("plano99"));
    page.run(LoginPage::kIngresar, ui);
    QVERIFY(core.session().signedIn);
    const QString stored = storedPassword(core.database(), QStringLiteral("3003"));
    QVERIFY(PasswordHasher::isHashed(stored));
    QVERIFY(PasswordHasher::verify(stored, QStringLiteral("plano99")));

    // A wrong password on a legacy row changes nothing.
    addUser(core.database(), QStringLiteral("3004"), QStringLiteral("antiguo2"), QStringLiteral("plano88"),
        QStringLiteral("admin"), true);
    page.setField(LoginPage::kUsuario, QStringLiteral("antiguo2"));
    // "plano8" is a prefix of the stored "plano88"; it is refused, and the column keeps its plain
    // value.
    page.setField(LoginPage::kPassword, QStringLiteral("plano8"));
    page.run(LoginPage::kIngresar, ui);
    QCOMPARE(storedPassword(core.database(), QStringLiteral("3004")), QStringLiteral("plano88"));
}

void TestLoginPage::firstAdministrator_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("nombres");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repita");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A saved row is reported with this message; the failure rows expect their own message and the
    // field to focus.
    const QString ok = QStringLiteral("Datos insertados correctamente.");
    // The minimums are 3 characters for the name, 5 for the user name and 6 for the password. The
    // identity "00" is accepted even though "0" is refused below, so a single zero is treated like
    // an empty identity.
    QTest::newRow("minimum lengths accepted") << "00"
                                              << "Ana"
                                              << "admin"
                                              << "123456"
                                              << "123456" << ok << "";
    QTest::newRow("empty identity") << ""
                                    << "Ana"
                                    << "admin"
                                    << "123456"
                                    << "123456"
                                    << "Ingrese su identificacion ."
                                    << "Identificacion";
    QTest::newRow("identity 0") << "0"
                                << "Ana"
                                << "admin"
                                << "123456"
                                << "123456"
                                << "Ingrese su identificacion ."
                                << "Identificacion";
    QTest::newRow("short name") << "123"
                                << "An"
                                << "admin"
                                << "123456"
                                << "123456"
                                << "Ingrese un nombre válido de al menos 3 caracteres."
                                << "Nombres y Apellidos";
    QTest::newRow("short user") << "123"
                                << "Ana"
                                << "admi"
                                << "123456"
                                << "123456"
                                << "El nombre de usuario debe tener al menos 5 caracteres."
                                << "Usuario";
    QTest::newRow("short password") << "123"
                                    << "Ana"
                                    << "admin"
                                    << "12345"
                                    << "12345"
                                    << "La clave debe tener al menos 6 caracteres."
                                    << "Password";
    // Lengths count characters: an emoji is two UTF-16 units but one character.
    QTest::newRow("name of an emoji and a letter") << "123" << QStringLiteral("\U0001F600A") << "admin"
                                                   << "123456"
                                                   << "123456"
                                                   << "Ingrese un nombre válido de al menos 3 caracteres."
                                                   << "Nombres y Apellidos";
    QTest::newRow("user of three emoji") << "123"
                                         << "Ana" << QStringLiteral("\U0001F600\U0001F600\U0001F600") << "123456"
                                         << "123456"
                                         << "El nombre de usuario debe tener al menos 5 caracteres."
                                         << "Usuario";
    QTest::newRow("password of three emoji")
        << "123"
        << "Ana"
        << "admin" << QStringLiteral("\U0001F511\U0001F511\U0001F511")
        << QStringLiteral("\U0001F511\U0001F511\U0001F511") << "La clave debe tener al menos 6 caracteres."
        << "Password";
    // Matching is exact: 123456 and 123457 are refused, and the focus goes to the repeat box.
    QTest::newRow("passwords differ") << "123"
                                      << "Ana"
                                      << "admin"
                                      << "123456"
                                      << "123457"
                                      << "La clave no son iguales."
                                      << "Repita/Password";
}

void TestLoginPage::firstAdministrator()
{
    QFETCH(QString, cedula);
    QFETCH(QString, nombres);
    QFETCH(QString, usuario);
    QFETCH(QString, password);
    QFETCH(QString, repita);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    RegistroAdminPage& page = core.registroAdminPage();
    page.setField(RegistroAdminPage::kIdentificacion, cedula);
    page.setField(RegistroAdminPage::kNombres, nombres);
    page.setField(RegistroAdminPage::kUsuario, usuario);
    page.setField(RegistroAdminPage::kPassword, password);
    page.setField(RegistroAdminPage::kRepita, repita);
    ScriptedInteraction ui;
    page.run(RegistroAdminPage::kCrear, ui);
    QCOMPARE(ui.messages(), QStringList { message });
    QCOMPARE(ui.lastFocus(), focus);

    // An empty focus marks the success row, which must leave exactly one USUARIO row.
    const bool saved = focus.isEmpty();
    QCOMPARE(countRows(core.database(), QStringLiteral("USUARIO")), saved ? 1 : 0);
    if (!saved)
        return;
    // A successful save empties every field of the form.
    for (const QString& label : page.fieldLabels())
        QVERIFY(page.field(label).isEmpty());
    Query row(core.database(), QStringLiteral("SELECT CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL FROM USUARIO"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), cedula);
    QCOMPARE(row.value(1).toString(), nombres);
    QCOMPARE(row.value(2).toString(), usuario);
    QVERIFY(PasswordHasher::verify(row.value(3).toString(), password));
    // The password column must hold a hash that verifies, never the typed text itself.
    QVERIFY(row.value(3).toString() != password);
    QCOMPARE(row.value(4).toString(), QStringLiteral("admin"));

    // The new administrator signs in.
    core.loginPage().setField(LoginPage::kUsuario, usuario);
    core.loginPage().setField(LoginPage::kPassword, password);
    core.loginPage().run(LoginPage::kIngresar, ui);
    QVERIFY(core.session().signedIn);
    QCOMPARE(core.session().role, QStringLiteral("admin"));
}

void TestLoginPage::firstAdministratorOnlyOnAnEmptyTable()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    // The existing row is a seller, not an administrator, so any row at all blocks the form.
    addUser(core.database(), QStringLiteral("1001"), QStringLiteral("gerente"), QStringLiteral("clave123"),
        QStringLiteral("Vendedor"));
    RegistroAdminPage& page = core.registroAdminPage();
    ScriptedInteraction ui;
    // Refused before the fields are even looked at.
    page.run(RegistroAdminPage::kCrear, ui);
    page.setField(RegistroAdminPage::kIdentificacion, QStringLiteral("555"));
    page.setField(RegistroAdminPage::kNombres, QStringLiteral("Otro Admin"));
    page.setField(RegistroAdminPage::kUsuario, QStringLiteral("otroadmin"));
    page.setField(RegistroAdminPage::kPassword, QStringLiteral("123456"));
    page.setField(RegistroAdminPage::kRepita, QStringLiteral("123456"));
    // The second attempt has valid fields and gets the same refusal, and the table still holds one
    // row.
    page.run(RegistroAdminPage::kCrear, ui);
    const QString refusal = QStringLiteral("Ya existe un usuario registrado. No se permite más de un usuario.");
    QCOMPARE(ui.messages(), (QStringList { refusal, refusal }));
    QCOMPARE(countRows(core.database(), QStringLiteral("USUARIO")), 1);
}

// Runs without widgets under QCoreApplication; every dialog goes through the ScriptedInteraction.
QTEST_GUILESS_MAIN(TestLoginPage)
#include "TestLoginPage.moc"
