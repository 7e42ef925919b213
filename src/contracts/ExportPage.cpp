#include "contracts/ExportPage.h"

#include "app/Interaction.h"
#include "db/Database.h"

ExportPage::ExportPage(
    Database& db, Session& session, const Settings& settings, const Clock& clock, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfexpor"), kCaption, parent)
    , m_db(db)
    , m_session(session)
    , m_settings(settings)
    , m_clock(clock)
    , m_panel(panel)
{
}

void ExportPage::activate() { }
