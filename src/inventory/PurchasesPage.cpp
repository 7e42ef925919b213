#include "inventory/PurchasesPage.h"

#include "access/RolePolicy.h"
#include "app/Interaction.h"
#include "db/Database.h"

PurchasesPage::PurchasesPage(Database& db, Session& session, const Settings& settings, const Clock& clock,
    ClientPanel& panel, const RolePolicy& policy, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(db)
    , m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_panel(panel)
    , m_policy(policy)
{
}

void PurchasesPage::activate() { }
