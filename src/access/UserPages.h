/*
 * Declares the two user pages, registration and browser. Each is built from a PageContext and
 * exposes as static strings the labels that name its window, fields, list and operations. Callers
 * use these labels to address the page's fields and operations.
 */
#pragma once

#include "base/Page.h"

#include <QDate>
#include <optional>

class Database;
class RolePolicy;
class Clock;
class Session;
struct PageContext;

// The window "Add Usuario" (TFREGUSUARIO): an administrator registers a user. The password is stored hashed, as
// the sign-in checks it.
class UserRegistrationPage : public Page
{
    Q_OBJECT

public:
    static inline const QString kWindow = QStringLiteral("TFREGUSUARIO");
    static inline const QString kCaption = QStringLiteral("Add Usuario");

    static inline const QString kIdentificacion = QStringLiteral("Identificacion");
    static inline const QString kEmpleado = QStringLiteral("Empleado:");
    static inline const QString kRol = QStringLiteral("Rol:");
    static inline const QString kDireccion = QStringLiteral("Direccion:");
    static inline const QString kContato = QStringLiteral("Contato:");
    static inline const QString kFechaIngreso = QStringLiteral("Fecha(i):");
    static inline const QString kUsuario = QStringLiteral("Nombre/Usuario:");
    static inline const QString kPassword = QStringLiteral("Password:");
    static inline const QString kRepita = QStringLiteral("Rep.Password:");
    static inline const QString kFoto = QStringLiteral("Foto");

    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kCargarFoto = QStringLiteral("Cargar foto");
    static inline const QString kGuardar = QStringLiteral("Guardar Registro");
    static inline const QString kVerEmpleados = QStringLiteral("Ver Empleados");

    // The only roles a new user may be given.
    static const QStringList& roles();

    explicit UserRegistrationPage(const PageContext& context, QObject* parent = nullptr);

    void activate();
    void CargarFoto(Interaction& ui);
    bool ValidateFields(Interaction& ui);
    void GuardarUsuario(Interaction& ui);

Q_SIGNALS:
    void usersChanged();

private:
    // Empty means today; nullopt means text that is no date in either accepted format.
    std::optional<QDate> fechaIngreso() const;

    // References taken from the PageContext; the objects behind them must outlive the page.
    Database& m_db;
    const Clock& m_clock;
    const RolePolicy& m_policy;
};

// The user browser (Tfconsulta): every user ordered by identity, edited in place and deleted with the navigator.
// The stored password never shows; a password typed into the grid is stored hashed. The last administrator can be
// neither deleted nor given another role.
class UserBrowserPage : public Page
{
    Q_OBJECT

public:
    static inline const QString kWindow = QStringLiteral("Tfconsulta");
    static inline const QString kCaption = QStringLiteral("Empleados");
    static inline const QString kUsuarios = QStringLiteral("Usuarios");
    // kEditarColumna names the column to change and kEditarValor holds its new value; editCell
    // reads both for the selected row.
    static inline const QString kEditarColumna = QStringLiteral("Editar/Columna");
    static inline const QString kEditarValor = QStringLiteral("Editar/Valor");

    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kEditar = QStringLiteral("Editar");
    static inline const QString kInsertar = QStringLiteral("Navegador/Insertar");
    static inline const QString kEliminar = QStringLiteral("Navegador/Eliminar");
    static inline const QString kRefrescar = QStringLiteral("Navegador/Refrescar");

    // Shown both when a role change and when a delete would leave no administrator.
    static inline const QString kUltimoAdmin = QStringLiteral(
        "No se puede quitar el último administrador: registre otro usuario con rol admin antes de hacerlo.");

    explicit UserBrowserPage(const PageContext& context, QObject* parent = nullptr);

    void activate();
    void editCell(Interaction& ui);
    void deleteUser(Interaction& ui);

Q_SIGNALS:
    void usersChanged();

private:
    QString currentCedula() const;

    Database& m_db;
    // Every browser operation calls require on this policy before reading or writing.
    const RolePolicy& m_policy;
};
