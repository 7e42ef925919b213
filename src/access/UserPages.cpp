/*
 * Two pages over USUARIO: UserRegistrationPage adds one user, and UserBrowserPage lists users,
 * changes one cell at a time and deletes them. Both take their database, clock and policy
 * references from a PageContext. Registration requires CrearUsuario and the browser operations
 * VerEmpleados, each checked when the operation runs. A save validates the fields, refuses an
 * identity already present, passes the texts through FieldCheck and inserts with a hashed password
 * in one transaction. Role edits and deletes run inside AdminGuard::run, where isLastAdmin decides
 * with the guard held whether the change would leave no administrator.
 */
#include "access/UserPages.h"

#include "access/AdminGuard.h"
#include "access/PageContext.h"
#include "access/PasswordHasher.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/Interaction.h"
#include "base/Pictures.h"
#include "base/Refusal.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Compared against the trimmed identity, the same value the insert later writes.
const QString kExists = QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE CEDULA = :cedula");
const QString kInsert = QStringLiteral(
    "INSERT INTO USUARIO (CEDULA, EMPLEADO, ROL, FECHAING, USUARIO, PASSWORD, CONTATO, DIRECCION, FOTO) VALUES "
    "(:cedula, :empleado, :rol, :fechaing, :usuario, :password, :contato, :direccion, :foto)");
// The browser never reads PASSWORD: its column stays blank.
const QString kList = QStringLiteral("SELECT CEDULA, EMPLEADO, ROL, USUARIO, '' AS PASSWORD, CONTATO, DIRECCION, "
                                     "FOTO FROM USUARIO ORDER BY CEDULA");
// kRoleOf and kOtherAdmins serve only isLastAdmin.
const QString kRoleOf = QStringLiteral("SELECT ROL FROM USUARIO WHERE CEDULA = :cedula");
const QString kOtherAdmins = QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ROL = 'admin' AND CEDULA <> :cedula");
const QString kDelete = QStringLiteral("DELETE FROM USUARIO WHERE CEDULA = :cedula");

// The cells the grid may write, each with its own statement: the column's name never comes from what was typed.
struct EditableColumn
{
    const char* column;
    const char* sql;
};
// editCell matches the upper-cased typed column against these six names; CEDULA, FECHAING and FOTO
// have no entry, so the grid cannot change them.
const EditableColumn kEditable[] = {
    { "EMPLEADO", "UPDATE USUARIO SET EMPLEADO = :valor WHERE CEDULA = :cedula" },
    { "ROL", "UPDATE USUARIO SET ROL = :valor WHERE CEDULA = :cedula" },
    { "USUARIO", "UPDATE USUARIO SET USUARIO = :valor WHERE CEDULA = :cedula" },
    { "PASSWORD", "UPDATE USUARIO SET PASSWORD = :valor WHERE CEDULA = :cedula" },
    { "CONTATO", "UPDATE USUARIO SET CONTATO = :valor WHERE CEDULA = :cedula" },
    { "DIRECCION", "UPDATE USUARIO SET DIRECCION = :valor WHERE CEDULA = :cedula" },
};

// Only 0 to 9: an identity or a phone number typed with another script's digits would never match one typed
// on the shop's keyboard.
bool isDigits(const QString& text)
{
    // "123" passes and "12a" fails; an empty text passes, so an empty contact is accepted while
    // the identity gets its own emptiness check.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Lengths count characters, as the operator sees them: an emoji is one, not two.
qsizetype characters(const QString& text) { return FieldCheck::characters(text); }

// True when the user with that identity is the only administrator left.
bool isLastAdmin(Database& db, const QString& cedula)
{
    // A user who is missing or whose role is not exactly "admin" is never the last administrator.
    // Otherwise the other administrators are counted: with admins A and B, A gets a count of 1 and
    // false; once B is gone, the count is 0 and the result is true.
    Query role(db, kRoleOf);
    role.bind(QStringLiteral("cedula"), cedula).exec();
    if (!role.next() || !RolePolicy::isAdmin(toText(role.value(0))))
        return false;
    Query others(db, kOtherAdmins);
    others.bind(QStringLiteral("cedula"), cedula).exec();
    return others.next() && others.value(0).toInt() == 0;
}

} // namespace

// The Rol field must equal one of these exactly; only "admin" is the role RolePolicy::isAdmin
// grants.
const QStringList& UserRegistrationPage::roles()
{
    static const QStringList list { QStringLiteral("Vendedor"), QStringLiteral("admin"),
        QStringLiteral("almacenista") };
    return list;
}

UserRegistrationPage::UserRegistrationPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_clock(context.clock)
    , m_policy(context.policy)
{
    for (const QString& label :
        { kIdentificacion, kEmpleado, kRol, kDireccion, kContato, kFechaIngreso, kUsuario, kPassword, kRepita })
        declareField(label);
    declarePicture(kFoto);
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kCargarFoto, [this](Interaction& ui) { CargarFoto(ui); });
    addOperation(
        kGuardar, [this](Interaction& ui) { GuardarUsuario(ui); }, QStringLiteral("Error al guardar: "));
    // The privilege is checked again here, because activate only disables the button.
    addOperation(kVerEmpleados, [this](Interaction& ui) {
        m_policy.require(Privilege::VerEmpleados);
        ui.openWindow(UserBrowserPage::kWindow, false);
    });
}

// Writes today in ISO form, the first format fechaIngreso reads back.
void UserRegistrationPage::activate()
{
    setField(kFechaIngreso, m_clock.today().toString(Qt::ISODate));
    setEnabled(kVerEmpleados, m_policy.allows(Privilege::VerEmpleados));
}

// A user's photo is refused when larger than 130 × 160, never shrunk.
void UserRegistrationPage::CargarFoto(Interaction& ui)
{
    // An empty path returns without touching the current picture.
    const QString path = ui.chooseFile(kPictureFilter);
    if (path.isEmpty())
        return;
    // 102400 is 100 × 1024 bytes, checked before the file is read. A file that is too big leaves
    // the previous picture in place, while an image too large in pixels clears it.
    if (QFileInfo(path).size() > 102400) {
        ui.message(QStringLiteral("El archivo excede el tamaño máximo permitido (100 KB)."));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.error(QStringLiteral("Error al cargar la imagen: ") + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes)) {
        ui.error(QStringLiteral("Error al cargar la imagen: el archivo no es una imagen válida."));
        return;
    }
    // 130×160 is accepted; 131×100 or 100×161 is refused. The accepted bytes are kept exactly as
    // read, not re-encoded.
    if (image.width() > 130 || image.height() > 160) {
        setPicture(kFoto, {});
        ui.message(QStringLiteral("La imagen debe ser de %1x%2 píxeles como máximo.").arg(130).arg(160));
        return;
    }
    setPicture(kFoto, bytes);
    ui.message(QStringLiteral("Imagen cargada correctamente."));
}

// As the window writes it (aaaa-mm-dd) or as a clerk types a date (dd/mm/aaaa); left empty, today. Nothing when
// the text is no date: a date that does not exist is refused, never replaced.
std::optional<QDate> UserRegistrationPage::fechaIngreso() const
{
    // A day that does not exist, such as 31 in a 30-day month, fails both formats and yields
    // nullopt, which ValidateFields turns into a refusal.
    const QString text = field(kFechaIngreso).trimmed();
    if (text.isEmpty())
        return m_clock.today();
    for (const QString& format : { QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy") }) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// Only the first failure is shown, in this order: role, identity (trimmed, digits only, not "0"),
// name, user, password, repeat, contact, date.
bool UserRegistrationPage::ValidateFields(Interaction& ui)
{
    const QString cedula = field(kIdentificacion).trimmed();
    std::optional<Refusal> refusal;
    if (!roles().contains(field(kRol)))
        refusal = Refusal { QStringLiteral("Selecione el Rol del usuario"), kRol };
    else if (cedula.isEmpty() || cedula == QLatin1String("0") || !isDigits(cedula))
        refusal = Refusal { QStringLiteral("Ingrese su identificacion ."), kIdentificacion };
    else if (characters(field(kEmpleado)) < 3)
        refusal = Refusal { QStringLiteral("Ingrese un nombre válido de al menos 3 caracteres."), kEmpleado };
    else if (characters(field(kUsuario)) < 5)
        refusal = Refusal { QStringLiteral("El nombre de usuario debe tener al menos 5 caracteres."), kUsuario };
    else if (characters(field(kPassword)) < 6)
        refusal = Refusal { QStringLiteral("La clave debe tener al menos 6 caracteres."), kPassword };
    else if (field(kPassword) != field(kRepita))
        refusal = Refusal { QStringLiteral("La clave no son iguales."), kRepita };
    else if (!isDigits(field(kContato).trimmed()))
        refusal = Refusal { QStringLiteral("El contacto solo admite números."), kContato };
    else if (!fechaIngreso())
        refusal = Refusal { QStringLiteral("La fecha de ingreso \"%1\" no es válida. Escríbala como aaaa-mm-dd o "
                                           "dd/mm/aaaa.")
                                .arg(field(kFechaIngreso)),
            kFechaIngreso };
    if (refusal) {
        show(ui, *refusal);
        return false;
    }
    return true;
}

void UserRegistrationPage::GuardarUsuario(Interaction& ui)
{
    // AccessDenied is thrown before anything is read or written.
    m_policy.require(Privilege::CrearUsuario);
    const QString cedula = field(kIdentificacion).trimmed();
    Query exists(m_db, kExists);
    exists.bind(QStringLiteral("cedula"), cedula).exec();
    // Checked before ValidateFields, so a duplicate identity is reported even when other fields
    // are also wrong.
    if (exists.next() && exists.value(0).toInt() > 0) {
        show(ui, { QStringLiteral("Este Usuario ya esta registrado"), kIdentificacion });
        return;
    }
    if (!ValidateFields(ui))
        return;
    // Each text goes to FieldCheck with its column in USUARIO and its field label; a false return
    // ends the save with nothing written.
    FieldCheck check(m_db, ui);
    if (!check.texts(QStringLiteral("USUARIO"),
            { { QStringLiteral("CEDULA"), cedula, kIdentificacion, kIdentificacion },
                { QStringLiteral("EMPLEADO"), field(kEmpleado), kEmpleado, kEmpleado },
                { QStringLiteral("USUARIO"), field(kUsuario), kUsuario, kUsuario },
                { QStringLiteral("CONTATO"), field(kContato), kContato, kContato },
                { QStringLiteral("DIRECCION"), field(kDireccion), kDireccion, kDireccion } }))
        return;
    // Cannot be nullopt here: ValidateFields refused that case, and the same field is parsed
    // again.
    const QDate fecha = *fechaIngreso();
    const QByteArray foto = picture(kFoto);
    {
        // If the insert throws, the block is left without commit.
        Transaction tx(m_db);
        Query(m_db, kInsert)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("empleado"), field(kEmpleado))
            .bind(QStringLiteral("rol"), field(kRol))
            .bind(QStringLiteral("fechaing"), fecha)
            .bind(QStringLiteral("usuario"), field(kUsuario))
            .bind(QStringLiteral("password"), PasswordHasher::hash(field(kPassword)))
            .bind(QStringLiteral("contato"), field(kContato))
            .bind(QStringLiteral("direccion"), field(kDireccion))
            .bind(QStringLiteral("foto"), foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(foto))
            .exec();
        tx.commit();
    }
    ui.message(QStringLiteral("Usuario guardado correctamente."));
    // Rol and Fecha(i) are left as they were, ready for the next registration.
    for (const QString& label : { kIdentificacion, kPassword, kRepita, kEmpleado, kContato, kDireccion, kUsuario })
        setField(label, QString());
    setPicture(kFoto, {});
    Q_EMIT usersChanged();
}

UserBrowserPage::UserBrowserPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_policy(context.policy)
{
    declareList(kUsuarios);
    declareField(kEditarColumna);
    declareField(kEditarValor);
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(
        kEditar, [this](Interaction& ui) { editCell(ui); }, QStringLiteral("Error al guardar: "));
    addOperation(kInsertar, [](Interaction& ui) {
        ui.message(QStringLiteral("Los usuarios nuevos se registran en la ventana \"Add Usuario\" con el botón "
                                  "Guardar Registro."));
    });
    addOperation(
        kEliminar, [this](Interaction& ui) { deleteUser(ui); }, QStringLiteral("Error al eliminar: "));
    addOperation(kRefrescar, [this](Interaction&) { activate(); });
}

// The previous selection index is kept, clamped to the new list: with 5 rows, index 7 becomes 4
// and -1 becomes 0; an empty list selects -1.
void UserBrowserPage::activate()
{
    m_policy.require(Privilege::VerEmpleados);
    Query query(m_db, kList);
    query.exec();
    const RowSet rows = readRowSet(query);
    const int previous = selectedRow(kUsuarios);
    setList(kUsuarios, rows);
    selectRow(kUsuarios, rows.isEmpty() ? -1 : qBound(0, previous, rows.size() - 1));
}

QString UserBrowserPage::currentCedula() const
{
    const int row = selectedRow(kUsuarios);
    // An empty result means nothing is selected; editCell and deleteUser refuse in that case.
    return row < 0 ? QString() : toText(list(kUsuarios).value(row, QStringLiteral("CEDULA")));
}

void UserBrowserPage::editCell(Interaction& ui)
{
    m_policy.require(Privilege::VerEmpleados);
    const QString cedula = currentCedula();
    if (cedula.isEmpty()) {
        show(ui, { QStringLiteral("Seleccione en la lista el usuario que desea cambiar."), kUsuarios });
        return;
    }
    // Upper-casing lets "rol" match ROL; typed text never reaches the SQL, only the matched
    // entry's statement does.
    const QString column = field(kEditarColumna).toUpper();
    const EditableColumn* edit = nullptr;
    for (const EditableColumn& candidate : kEditable)
        if (column == QLatin1String(candidate.column))
            edit = &candidate;
    if (!edit) {
        show(ui, { QStringLiteral("La columna %1 no se puede cambiar.").arg(field(kEditarColumna)), kEditarColumna });
        return;
    }
    QString value = field(kEditarValor);
    const bool password = column == QLatin1String("PASSWORD");
    // The length is counted on the trimmed text but the untrimmed value is hashed: "  abc  " is
    // refused with 3 characters.
    if (password && characters(value.trimmed()) < 6) {
        show(ui, { QStringLiteral("La clave debe tener al menos 6 caracteres."), kEditarValor });
        return;
    }
    // Only non-password values go through FieldCheck against their column; the password is stored
    // as a hash.
    if (!password) {
        FieldCheck check(m_db, ui);
        if (!check.text(QStringLiteral("USUARIO"), column, value, kEditarValor))
            return;
    }
    // run returns only a bool, so outcome tells the two false cases apart; each path inside sets
    // it, and it is not read when run throws.
    enum class Outcome { Saved, LastAdmin, Gone };
    Outcome outcome = Outcome::Saved;
    AdminGuard::run(m_db, [&] {
        // Only a ROL change away from "admin" on the last administrator is refused; any other
        // column, or a change to "admin", goes through.
        if (column == QLatin1String("ROL") && !RolePolicy::isAdmin(value) && isLastAdmin(m_db, cedula)) {
            outcome = Outcome::LastAdmin;
            return false;
        }
        Query update(m_db, QString::fromLatin1(edit->sql));
        update.bind(QStringLiteral("valor"), password ? PasswordHasher::hash(value) : value)
            .bind(QStringLiteral("cedula"), cedula)
            .exec();
        // Zero rows means the identity no longer exists, for example deleted from another
        // terminal; returning false rolls the transaction back.
        if (update.numRowsAffected() == 0) {
            outcome = Outcome::Gone;
            return false;
        }
        outcome = Outcome::Saved;
        return true;
    });
    if (outcome == Outcome::LastAdmin) {
        show(ui, { kUltimoAdmin, kEditarValor });
        return;
    }
    if (outcome == Outcome::Gone) {
        show(ui, { QStringLiteral("El usuario ya no existe: actualice la lista.") });
        return;
    }
    setField(kEditarValor, QString());
    activate();
    Q_EMIT usersChanged();
}

void UserBrowserPage::deleteUser(Interaction& ui)
{
    m_policy.require(Privilege::VerEmpleados);
    const QString cedula = currentCedula();
    if (cedula.isEmpty()) {
        show(ui, { QStringLiteral("Seleccione en la lista el usuario que desea eliminar."), kUsuarios });
        return;
    }
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas eliminar este registro?")))
        return;
    // False comes only from isLastAdmin; an identity already deleted elsewhere deletes zero rows
    // and still counts as done.
    const bool deleted = AdminGuard::run(m_db, [&] {
        if (isLastAdmin(m_db, cedula))
            return false;
        Query(m_db, kDelete).bind(QStringLiteral("cedula"), cedula).exec();
        return true;
    });
    if (!deleted) {
        show(ui, { kUltimoAdmin });
        return;
    }
    activate();
    Q_EMIT usersChanged();
}
