#pragma once

#include "base/Refusal.h"

#include <QString>
#include <optional>

class Database;

// The password dialog "Login" that guards the general cash, and its check against USUARIO.
namespace AdminCheck {

inline const QString kPasswordLabel = QStringLiteral("Ingrese la contraseña de administrador:");
inline const QString kUserLabel = QStringLiteral("Usuario:");
inline const QString kNotFound = QStringLiteral("No se encontró un administrador con ese usuario.");
inline const QString kWrong = QStringLiteral("Usuario o contraseña incorrectos.");

// The dialog's user field, trimmed, equals the administrator's user name, and its password field, trimmed,
// verifies against the stored hash (a password kept as typed by an older version is compared as typed).
bool ValidateCredentials(
    const QString& typedUser, const QString& typedPassword, const QString& adminUser, const QString& storedPassword);

// Looks the user up among the administrators as typed; of several rows the first by identity decides. Nothing
// when the user may open the general cash, else the refusal to show.
std::optional<Refusal> check(Database& db, const QString& typedUser, const QString& typedPassword);

} // namespace AdminCheck
