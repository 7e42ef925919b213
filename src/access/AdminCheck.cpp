/*
 * Checks the administrator login that opens the general cash: check reads the stored password of
 * the first admin-role USUARIO row, by CEDULA, matching the typed name, refuses with kNotFound
 * when there is none, and otherwise refuses with kWrong when ValidateCredentials fails.
 */
#include "access/AdminCheck.h"

#include "access/PasswordHasher.h"
#include "db/Query.h"

namespace {

const QString kLookup
    = QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE ROL = :ROL AND USUARIO = :USUARIO ORDER BY CEDULA ROWS 1");

} // namespace

namespace AdminCheck {

bool ValidateCredentials(
    const QString& typedUser, const QString& typedPassword, const QString& adminUser, const QString& storedPassword)
{
    return typedUser.trimmed() == adminUser && PasswordHasher::verify(storedPassword, typedPassword.trimmed());
}

std::optional<Refusal> check(Database& db, const QString& typedUser, const QString& typedPassword)
{
    Query lookup(db, kLookup);
    lookup.bind(QStringLiteral("ROL"), QStringLiteral("admin")).bind(QStringLiteral("USUARIO"), typedUser).exec();
    if (!lookup.next())
        return Refusal { kNotFound };
    if (!ValidateCredentials(typedUser, typedPassword, typedUser, toText(lookup.value(0))))
        return Refusal { kWrong };
    return std::nullopt;
}

} // namespace AdminCheck
