/*
 * Drives the user registration page, the user browser page and the login page through Core with a
 * scripted interaction. The tests check that passwords are stored hashed and can sign in, that
 * registration refuses bad input with one message and writes nothing, and that photos over the
 * size limit are refused. They also check that the browser hides passwords, keeps the last
 * administrator and needs an administrator. Each Fixture seeds one user, gerente, with a hashed
 * password and role admin, sets the session to the requested role, and activates the registration
 * page. The helpers that run an operation clear the interaction first, so each assertion sees only
 * that step's messages and errors.
 */
#include "access/LoginPage.h"
#include "access/PasswordHasher.h"
#include "access/UserPages.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QImage>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);

struct Fixture
{
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        // The seed is the only user and the only administrator, which the user-count checks and
        // last_administrator_is_kept rely on. Its password is stored already hashed, so signing in
        // as gerente checks a hashed value.
        Query(db(),
            QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) VALUES ('20', 'ANA PEREZ', "
                           "'gerente', :p, 'admin')"))
            .bind(QStringLiteral("p"), PasswordHasher::hash(QStringLiteral("clave123"), 1000))
            .exec();
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
        // Runs after the session is set, so a Vendedor fixture activates the page without
        // administrator rights; the result is not checked.
        registration().run(UserRegistrationPage::kActivar, ui);
    }

    Database& db() { return core.database(); }
    UserRegistrationPage& registration() { return core.userRegistration(); }
    UserBrowserPage& browser() { return core.userBrowser(); }

    // Gives every checked field a valid value but leaves the entry date unset. A test then
    // overrides one field to provoke a single refusal.
    void fill(const QString& cedula, const QString& rol = QStringLiteral("Vendedor"))
    {
        UserRegistrationPage& page = registration();
        page.setField(UserRegistrationPage::kIdentificacion, cedula);
        page.setField(UserRegistrationPage::kEmpleado, QStringLiteral("LUIS ROJAS"));
        page.setField(UserRegistrationPage::kRol, rol);
        page.setField(UserRegistrationPage::kDireccion, QStringLiteral("CALLE 5"));
        page.setField(UserRegistrationPage::kContato, QStringLiteral("3001234567"));
        page.setField(UserRegistrationPage::kUsuario, QStringLiteral("lrojas"));
        page.setField(UserRegistrationPage::kPassword, QStringLiteral("secreta1"));
        page.setField(UserRegistrationPage::kRepita, QStringLiteral("secreta1"));
    }

    bool save()
    {
        ui.clear();
        return registration().run(UserRegistrationPage::kGuardar, ui);
    }

    // Finds the browser row whose CEDULA text equals the given identity and selects it; if none
    // matches, a failure is recorded with the identity as its message.
    void select(const QString& cedula)
    {
        const RowSet rows = browser().list(UserBrowserPage::kUsuarios);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, QStringLiteral("CEDULA"))) == cedula)
                return browser().selectRow(UserBrowserPage::kUsuarios, row);
        QFAIL(qPrintable(cedula));
    }

    // Reactivates the browser before selecting, then runs kEditar on the chosen column with the
    // given text.
    bool edit(const QString& cedula, const QString& column, const QString& value)
    {
        browser().run(UserBrowserPage::kActivar, ui);
        select(cedula);
        browser().setField(UserBrowserPage::kEditarColumna, column);
        browser().setField(UserBrowserPage::kEditarValor, value);
        ui.clear();
        return browser().run(UserBrowserPage::kEditar, ui);
    }

    // Success is judged only by the absence of messages after kIngresar; the run's own result is
    // ignored.
    bool signIn(const QString& usuario, const QString& password)
    {
        LoginPage& login = core.loginPage();
        login.setField(LoginPage::kUsuario, usuario);
        login.setField(LoginPage::kPassword, password);
        ui.clear();
        login.run(LoginPage::kIngresar, ui);
        return ui.messages().isEmpty();
    }

    // Returns the first column of the first row. If there is no row it returns a null QVariant,
    // which converts to 0, empty text or an invalid date in the callers.
    QVariant column(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // Declared before core because core is built from its settings and clock, and members are
    // constructed in declaration order.
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestUserPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registration_stores_the_password_hashed();
    void registration_refusals_data();
    void registration_refusals();
    void registration_needs_an_administrator();
    void registration_stores_the_date_typed_data();
    void registration_stores_the_date_typed();
    void photo_data();
    void photo();
    void browser_never_shows_a_password();
    void password_edited_in_the_browser_signs_in();
    void last_administrator_is_kept_data();
    void last_administrator_is_kept();
    void another_user_can_be_deleted();
    void browser_needs_an_administrator();
};

void TestUserPages::registration_stores_the_password_hashed()
{
    Fixture f;
    f.fill(QStringLiteral("30"));
    QVERIFY(f.save());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Usuario guardado correctamente.") });
    const QString stored = f.column(QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = '30'")).toString();
    QVERIFY(PasswordHasher::isHashed(stored));
    QVERIFY(!stored.contains(QStringLiteral("secreta1")));
    // The entry date was left unset, so the fixture clock's today is stored.
    QCOMPARE(f.column(QStringLiteral("SELECT FECHAING FROM USUARIO WHERE CEDULA = '30'")).toDate(), kToday);
    // After a save the identity field is emptied but the chosen role stays selected.
    QVERIFY(f.registration().field(UserRegistrationPage::kIdentificacion).isEmpty());
    QCOMPARE(f.registration().field(UserRegistrationPage::kRol), QStringLiteral("Vendedor"));
    // The new user signs in with the plain password, and the session takes the stored role.
    QVERIFY(f.signIn(QStringLiteral("lrojas"), QStringLiteral("secreta1")));
    QCOMPARE(f.core.session().role, QStringLiteral("Vendedor"));
}

void TestUserPages::registration_refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // For this row the role is also emptied, so the duplicate-identity message must win over the
    // missing-role one; this shows the duplicate check runs first.
    QTest::newRow("existing identity, no role") << UserRegistrationPage::kIdentificacion << QStringLiteral("20")
                                                << QStringLiteral("Este Usuario ya esta registrado");
    QTest::newRow("no role") << UserRegistrationPage::kRol << QString()
                             << QStringLiteral("Selecione el Rol del usuario");
    QTest::newRow("unknown role") << UserRegistrationPage::kRol << QStringLiteral("jefe")
                                  << QStringLiteral("Selecione el Rol del usuario");
    QTest::newRow("identity 0") << UserRegistrationPage::kIdentificacion << QStringLiteral("0")
                                << QStringLiteral("Ingrese su identificacion .");
    QTest::newRow("short name") << UserRegistrationPage::kEmpleado << QStringLiteral("LU")
                                << QStringLiteral("Ingrese un nombre válido de al menos 3 caracteres.");
    QTest::newRow("short user") << UserRegistrationPage::kUsuario << QStringLiteral("lroj")
                                << QStringLiteral("El nombre de usuario debe tener al menos 5 caracteres.");
    QTest::newRow("short password") << UserRegistrationPage::kPassword << QStringLiteral("12345")
                                    << QStringLiteral("La clave debe tener al menos 6 caracteres.");
    QTest::newRow("repeat differs") << UserRegistrationPage::kRepita << QStringLiteral("secreta2")
                                    << QStringLiteral("La clave no son iguales.");
    // Lengths count characters, not UTF-16 units; digits are 0 to 9 only.
    QTest::newRow("name of an emoji and a letter")
        << UserRegistrationPage::kEmpleado << QStringLiteral("\U0001F600A")
        << QStringLiteral("Ingrese un nombre válido de al menos 3 caracteres.");
    // Three emoji are six UTF-16 units, above the five minimum, but only three characters.
    QTest::newRow("user of three emoji") << UserRegistrationPage::kUsuario
                                         << QStringLiteral("\U0001F600\U0001F600\U0001F600")
                                         << QStringLiteral("El nombre de usuario debe tener al menos 5 caracteres.");
    // Three emoji are six UTF-16 units, equal to the six minimum, but only three characters, so
    // the password is refused.
    QTest::newRow("password of three emoji")
        << UserRegistrationPage::kPassword << QStringLiteral("\U0001F511\U0001F511\U0001F511")
        << QStringLiteral("La clave debe tener al menos 6 caracteres.");
    // Digits from other scripts count as non-digits, so this gets the same message as an identity
    // of 0.
    QTest::newRow("identity in Arabic-Indic digits")
        << UserRegistrationPage::kIdentificacion << QStringLiteral("\u0661\u0662\u0663")
        << QStringLiteral("Ingrese su identificacion .");
    QTest::newRow("contact in full-width digits")
        << UserRegistrationPage::kContato << QStringLiteral("\uFF13\uFF10\uFF10")
        << QStringLiteral("El contacto solo admite números.");
    // A date that does not exist is refused, never replaced by today's.
    QTest::newRow("date that does not exist")
        << UserRegistrationPage::kFechaIngreso << QStringLiteral("31/02/2026")
        << QStringLiteral("La fecha de ingreso \"31/02/2026\" no es válida. Escríbala como aaaa-mm-dd o dd/mm/aaaa.");
    QTest::newRow("date as a word") << UserRegistrationPage::kFechaIngreso << QStringLiteral("ayer")
                                    << QStringLiteral(
                                           "La fecha de ingreso \"ayer\" no es válida. Escríbala como aaaa-mm-dd o "
                                           "dd/mm/aaaa.");
}

void TestUserPages::registration_refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fixture f;
    f.fill(QStringLiteral("30"));
    if (message == QLatin1String("Este Usuario ya esta registrado"))
        f.registration().setField(UserRegistrationPage::kRol, QString());
    f.registration().setField(field, value);
    // A refusal still returns true from the run: it appears as a message, not an error, and the
    // user count stays at the one seeded row.
    QVERIFY(f.save());
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
}

void TestUserPages::registration_stores_the_date_typed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("as the window writes it") << QStringLiteral("2026-02-14") << QDate(2026, 2, 14);
    QTest::newRow("as a clerk types it") << QStringLiteral("14/02/2026") << QDate(2026, 2, 14);
    // An empty date is not refused; it stores today as given by the fixture clock.
    QTest::newRow("left empty") << QString() << kToday;
}

void TestUserPages::registration_stores_the_date_typed()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    Fixture f;
    f.fill(QStringLiteral("30"));
    f.registration().setField(UserRegistrationPage::kFechaIngreso, typed);
    QVERIFY(f.save());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Usuario guardado correctamente.") });
    QCOMPARE(f.column(QStringLiteral("SELECT FECHAING FROM USUARIO WHERE CEDULA = '30'")).toDate(), stored);
}

void TestUserPages::registration_needs_an_administrator()
{
    Fixture f(QStringLiteral("Vendedor"));
    // For a non-administrator the employees control is disabled, yet the save below is still tried
    // directly.
    QVERIFY(!f.registration().isEnabled(UserRegistrationPage::kVerEmpleados));
    f.fill(QStringLiteral("30"), QStringLiteral("admin"));
    // The save is refused through a single error, not a message, and no row is added.
    QVERIFY(!f.save());
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
}

void TestUserPages::photo_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");
    // The limit is inclusive: 130x160 is kept, and one pixel more in either dimension is refused.
    QTest::newRow("130x160") << 130 << 160 << QStringLiteral("Imagen cargada correctamente.") << true;
    QTest::newRow("131x160") << 131 << 160 << QStringLiteral("La imagen debe ser de 130x160 píxeles como máximo.")
                             << false;
    QTest::newRow("130x161") << 130 << 161 << QStringLiteral("La imagen debe ser de 130x160 píxeles como máximo.")
                             << false;
}

void TestUserPages::photo()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto.png"));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(path));
    // The scripted interaction answers the file dialog with the path of the image just saved.
    f.ui.queueFile(path);
    QVERIFY(f.registration().run(UserRegistrationPage::kCargarFoto, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // A refused image leaves the picture empty; a kept one must decode back to the same size.
    QCOMPARE(!f.registration().picture(UserRegistrationPage::kFoto).isEmpty(), kept);
    if (kept) {
        QImage loaded;
        QVERIFY(loaded.loadFromData(f.registration().picture(UserRegistrationPage::kFoto)));
        QCOMPARE(loaded.size(), QSize(width, height)); // never shrunk
    }
}

void TestUserPages::browser_never_shows_a_password()
{
    Fixture f;
    QVERIFY(f.browser().run(UserBrowserPage::kActivar, f.ui));
    const RowSet rows = f.browser().list(UserBrowserPage::kUsuarios);
    QCOMPARE(rows.size(), 1);
    // The seeded user has a stored hash, yet the PASSWORD cell reads as empty text in the list.
    QCOMPARE(toText(rows.value(0, QStringLiteral("PASSWORD"))), QString());
    QCOMPARE(toText(rows.value(0, QStringLiteral("USUARIO"))), QStringLiteral("gerente"));
}

void TestUserPages::password_edited_in_the_browser_signs_in()
{
    Fixture f;
    QVERIFY(f.edit(QStringLiteral("20"), QStringLiteral("PASSWORD"), QStringLiteral("nueva789")));
    // A successful edit shows no message at all.
    QCOMPARE(f.ui.messages(), QStringList {});
    QVERIFY(PasswordHasher::isHashed(
        f.column(QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = '20'")).toString()));
    // The old password no longer signs in and the new one does, so the edited value was hashed
    // from the text typed.
    QVERIFY(!f.signIn(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.signIn(QStringLiteral("gerente"), QStringLiteral("nueva789")));
}

void TestUserPages::last_administrator_is_kept_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("delete") << true;
    QTest::newRow("demote") << false;
}

void TestUserPages::last_administrator_is_kept()
{
    QFETCH(bool, remove);
    Fixture f;
    if (remove) {
        QVERIFY(f.browser().run(UserBrowserPage::kActivar, f.ui));
        f.select(QStringLiteral("20"));
        f.ui.clear();
        f.ui.queueAnswer(true);
        // The run reports true even though it is refused; the refusal shows only as the
        // kUltimoAdmin message.
        QVERIFY(f.browser().run(UserBrowserPage::kEliminar, f.ui));
    } else {
        // The capitalised "Admin" is not the administrator role, so this edit is a demotion and is
        // refused just like the delete.
        QVERIFY(f.edit(QStringLiteral("20"), QStringLiteral("ROL"), QStringLiteral("Admin")));
    }
    QCOMPARE(f.ui.messages(), QStringList { UserBrowserPage::kUltimoAdmin });
    QCOMPARE(
        f.column(QStringLiteral("SELECT ROL FROM USUARIO WHERE CEDULA = '20'")).toString(), QStringLiteral("admin"));
    // With a second administrator the first may go.
    f.fill(QStringLiteral("30"), QStringLiteral("admin"));
    QVERIFY(f.save());
    QVERIFY(f.edit(QStringLiteral("20"), QStringLiteral("ROL"), QStringLiteral("Vendedor")));
    QCOMPARE(f.ui.messages(), QStringList {});
    QCOMPARE(
        f.column(QStringLiteral("SELECT ROL FROM USUARIO WHERE CEDULA = '20'")).toString(), QStringLiteral("Vendedor"));
}

void TestUserPages::another_user_can_be_deleted()
{
    Fixture f;
    f.fill(QStringLiteral("30"));
    QVERIFY(f.save());
    QVERIFY(f.browser().run(UserBrowserPage::kActivar, f.ui));
    f.select(QStringLiteral("30"));
    f.ui.clear();
    // Answering no to the confirmation leaves both users in place.
    f.ui.queueAnswer(false);
    QVERIFY(f.browser().run(UserBrowserPage::kEliminar, f.ui));
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 2);
    f.ui.queueAnswer(true);
    QVERIFY(f.browser().run(UserBrowserPage::kEliminar, f.ui));
    // Each delete run asked exactly one question, so two runs give two questions.
    QCOMPARE(f.ui.questions().size(), 2);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
    // The browser list drops the deleted row as well as the table.
    QCOMPARE(f.browser().list(UserBrowserPage::kUsuarios).size(), 1);
}

void TestUserPages::browser_needs_an_administrator()
{
    Fixture f(QStringLiteral("Vendedor"));
    // Activation itself is refused with one error.
    QVERIFY(!f.browser().run(UserBrowserPage::kActivar, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    // Editing is refused as well, and the table still holds only the seeded user.
    QVERIFY(!f.browser().run(UserBrowserPage::kEditar, f.ui));
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestUserPages)
#include "TestUserPages.moc"
