#pragma once

#include "base/Page.h"

class Database;
class Session;

// Tflogin, page "Login": signs a user in against USUARIO.
class LoginPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kUsuario = QStringLiteral("Usuario:");
    static inline const QString kPassword = QStringLiteral("Login:");
    static inline const QString kIngresar = QStringLiteral("Ingresar");

    LoginPage(Database& db, Session& session, QObject* parent = nullptr);

    // The sign-in button's action.
    void signIn(Interaction& ui);

Q_SIGNALS:
    // The three display texts and the role are in the session; the windows apply them.
    void signedIn();

private:
    Database& m_db;
    Session& m_session;
};

// Tflogin, page "Registro de Usuario/ Administrador": the first user, always an administrator.
class RegistroAdminPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kIdentificacion = QStringLiteral("Identificacion");
    static inline const QString kNombres = QStringLiteral("Nombres y Apellidos");
    static inline const QString kUsuario = QStringLiteral("Usuario");
    static inline const QString kPassword = QStringLiteral("Password");
    static inline const QString kRepita = QStringLiteral("Repita/Password");
    static inline const QString kCrear = QStringLiteral("Crear Registro/Admin");

    RegistroAdminPage(Database& db, QObject* parent = nullptr);

    void createAdmin(Interaction& ui);
    bool ValidateFields(Interaction& ui);
    static bool ExisteUsuarioEnAccess(Database& db);

Q_SIGNALS:
    void adminCreated();

private:
    Database& m_db;
};
