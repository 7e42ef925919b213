/*
 * Two pages of the login window: LoginPage signs a user in and RegistroAdminPage creates the very
 * first user. signIn reads the typed name and password, fetches candidate rows, keeps the first
 * exact name match and checks the password with PasswordHasher. It then rewrites a plain stored
 * password as a hash, fills the Session and emits signedIn. createAdmin refuses when any user
 * exists and validates the five fields. It then inserts inside AdminGuard::run, which counts the
 * users again with the guard held so two terminals cannot both create the first administrator.
 */
#include "access/LoginPage.h"

#include "access/AdminGuard.h"
#include "access/PasswordHasher.h"
#include "base/Interaction.h"
#include "base/Session.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"

namespace {

// The database compares VARCHARs blank-padded, so "admin " would match "admin": the candidates are
// fetched by the index and the exact match is decided here. Rows come in storage order: first wins.
const QString kFindUser
    = QStringLiteral("SELECT CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL FROM USUARIO WHERE USUARIO = :usuario");
// The extra PASSWORD = :old condition makes the rewrite conditional: if another terminal changed
// the password between the lookup and this update, no row matches and the newer value is kept.
const QString kUpgradePassword
    = QStringLiteral("UPDATE USUARIO SET PASSWORD = :password WHERE CEDULA = :cedula AND PASSWORD = :old");
// Counts every row whatever its role, so a single user of any kind closes the registration page.
const QString kCountUsers = QStringLiteral("SELECT COUNT(*) AS Total FROM Usuario");
const QString kInsertAdmin = QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) "
                                            "VALUES (:cedula, :empleado, :usuario, :password, 'admin')");

} // namespace

// The page keeps references to db and session, so both must outlive it.
LoginPage::LoginPage(Database& db, Session& session, QObject* parent)
    : Page(QStringLiteral("Tflogin"), QStringLiteral("Login"), parent)
    , m_db(db)
    , m_session(session)
{
    declareField(kUsuario);
    declareField(kPassword);
    addOperation(kIngresar, [this](Interaction& ui) { signIn(ui); });
}

void LoginPage::signIn(Interaction& ui)
{
    const QString typedUser = field(kUsuario);
    const QString typedPassword = field(kPassword);

    // With blank-padded comparison, typing "admin" can return both "admin" and "admin " rows; the
    // loop skips every row whose stored name differs in any character and stops at the first exact
    // one.
    Query find(m_db, kFindUser);
    find.bind(QStringLiteral("usuario"), typedUser).exec();
    bool found = false;
    QString cedula, empleado, stored, role;
    while (find.next()) {
        if (toText(find.value(2)) != typedUser)
            continue;
        found = true;
        cedula = toText(find.value(0));
        empleado = toText(find.value(1));
        stored = toText(find.value(3));
        role = toText(find.value(4));
        break;
    }
    // The loop can stop before reading every row; finish releases the rest of the lookup before
    // any other statement runs.
    find.raw().finish();

    // Unknown user: only the user box is cleared and focused, and the typed password stays.
    if (!found) {
        ui.message(QStringLiteral("Error de Usuario"));
        setField(kUsuario, QString());
        ui.focus(kUsuario);
        return;
    }
    // A row with no password (empty, or NULL in an older file) is no open door: an empty box never signs in.
    if (typedPassword.isEmpty() || !PasswordHasher::verify(stored, typedPassword)) {
        ui.message(QStringLiteral("Error password"));
        setField(kPassword, QString());
        ui.focus(kPassword);
        return;
    }
    // Reached only after verify succeeded; for a plain stored value that means typed equals
    // stored, so the hash written is of the same password and the next sign-in takes the hashed
    // path.
    if (!PasswordHasher::isHashed(stored)) {
        Query upgrade(m_db, kUpgradePassword);
        upgrade.bind(QStringLiteral("password"), PasswordHasher::hash(typedPassword))
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("old"), stored)
            .exec();
    }

    // Every session field is set before signedIn is emitted, since its receivers read them; the
    // password box is cleared so it does not remain on the page.
    m_session.welcomeText = QStringLiteral("Bienvenido. ") + empleado;
    m_session.userCedula = cedula;
    m_session.userLabel = QStringLiteral("Usuario. ") + empleado;
    m_session.userName = typedUser;
    m_session.role = role;
    m_session.signedIn = true;
    setField(kPassword, QString());
    Q_EMIT signedIn();
}

RegistroAdminPage::RegistroAdminPage(Database& db, QObject* parent)
    : Page(QStringLiteral("Tflogin"), QStringLiteral("Registro de Usuario/ Administrador"), parent)
    , m_db(db)
{
    declareField(kIdentificacion);
    declareField(kNombres);
    declareField(kUsuario);
    declareField(kPassword);
    declareField(kRepita);
    addOperation(kCrear, [this](Interaction& ui) { createAdmin(ui); });
}

// An empty result counts as no users.
bool RegistroAdminPage::ExisteUsuarioEnAccess(Database& db)
{
    Query count(db, kCountUsers);
    count.exec();
    return count.next() && count.value(0).toInt() > 0;
}

// Checks stop at the first failure, which gets a message and focus: identity not empty and not
// "0", name at least 3 characters, user at least 5, password at least 6, and repeat equal. For
// example, user "ana" is refused at the third check even when the password is also short.
bool RegistroAdminPage::ValidateFields(Interaction& ui)
{
    const QString identificacion = field(kIdentificacion);
    if (identificacion.isEmpty() || identificacion == QLatin1String("0")) {
        ui.message(QStringLiteral("Ingrese su identificacion ."));
        ui.focus(kIdentificacion);
        return false;
    }
    if (FieldCheck::characters(field(kNombres)) < 3) {
        ui.message(QStringLiteral("Ingrese un nombre válido de al menos 3 caracteres."));
        ui.focus(kNombres);
        return false;
    }
    if (FieldCheck::characters(field(kUsuario)) < 5) {
        ui.message(QStringLiteral("El nombre de usuario debe tener al menos 5 caracteres."));
        ui.focus(kUsuario);
        return false;
    }
    if (FieldCheck::characters(field(kPassword)) < 6) {
        ui.message(QStringLiteral("La clave debe tener al menos 6 caracteres."));
        ui.focus(kPassword);
        return false;
    }
    if (field(kPassword) != field(kRepita)) {
        ui.message(QStringLiteral("La clave no son iguales."));
        ui.focus(kRepita);
        return false;
    }
    return true;
}

void RegistroAdminPage::createAdmin(Interaction& ui)
{
    // This first count, outside any transaction, only answers early before validation; the count
    // inside the guard decides.
    if (ExisteUsuarioEnAccess(m_db)) {
        ui.message(QStringLiteral("Ya existe un usuario registrado. No se permite más de un usuario."));
        return;
    }
    if (!ValidateFields(ui))
        return;
    // Counted again with the guard held: another terminal may have created the first administrator meanwhile.
    const bool created = AdminGuard::run(m_db, [&] {
        if (ExisteUsuarioEnAccess(m_db))
            return false;
        Query(m_db, kInsertAdmin)
            .bind(QStringLiteral("cedula"), field(kIdentificacion))
            .bind(QStringLiteral("empleado"), field(kNombres))
            .bind(QStringLiteral("usuario"), field(kUsuario))
            .bind(QStringLiteral("password"), PasswordHasher::hash(field(kPassword)))
            .exec();
        return true;
    });
    // False means the guarded count found a user: the change rolled back and nothing was inserted.
    // A conflict that outlasts the guard's attempts propagates from run.
    if (!created) {
        ui.message(QStringLiteral("Ya existe un usuario registrado. No se permite más de un usuario."));
        return;
    }
    // Fields are cleared only after the insert committed.
    for (const QString& label : { kIdentificacion, kNombres, kUsuario, kPassword, kRepita })
        setField(label, QString());
    ui.message(QStringLiteral("Datos insertados correctamente."));
    Q_EMIT adminCreated();
}
