#include "access/RolePolicy.h"

#include "base/Errors.h"
#include "base/Session.h"

RolePolicy::RolePolicy(const Session& session)
    : m_session(session)
{
}

bool RolePolicy::isAdmin(const QString& role) { return role == QLatin1String("admin"); }

bool RolePolicy::allows(Privilege) const
{
    // Every privilege of the list belongs to the administrator; every other role has none of them.
    return m_session.signedIn && isAdmin(m_session.role);
}

void RolePolicy::require(Privilege privilege) const
{
    if (!allows(privilege))
        throw AccessDenied();
}
