#include "app/Core.h"

#include "access/LoginPage.h"
#include "app/Settings.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"

#include <QFileInfo>

Core::Core(Settings& settings, Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
    , m_db(settings.database())
    , m_policy(m_session)
    , m_menu(std::make_unique<MenuModel>(m_db, m_session, m_settings, m_clock))
    , m_loginPage(std::make_unique<LoginPage>(m_db, m_session))
    , m_registroAdminPage(std::make_unique<RegistroAdminPage>(m_db))
    , m_clientPanel(std::make_unique<ClientPanel>(m_db))
    , m_clientSearch(std::make_unique<ClientSearchPage>(m_db, *m_clientPanel))
{
    m_pages << m_loginPage.get() << m_registroAdminPage.get() << m_clientPanel.get() << m_clientSearch.get();
    m_session.refreshToday(m_clock, m_settings.shortDateFormat());
}

Core::~Core() = default;

void Core::openDatabase()
{
    const DatabaseSettings db = m_settings.database();
    if (Database::isLocal(db.path) && !QFileInfo::exists(db.path))
        Database::createFile(db);
    m_db.open();
}

Page* Core::page(const QString& window, const QString& caption) const
{
    for (Page* p : m_pages) {
        if (p->window() == window && p->caption() == caption)
            return p;
    }
    return nullptr;
}
