/*
 * Runs the operation window's three moments (activation, each display and close). Each does its
 * own fixed work and then the steps the pages registered, in the order they were added.
 */
#include "app/MenuModel.h"

#include "access/PageContext.h"
#include "app/ExitCleanup.h"
#include "base/Clock.h"
#include "base/Interaction.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "db/Query.h"

namespace {
// Counts delinquent rows more than five days old; a single warning follows when the count is above
// zero.
const QString kOldDelinquent = QStringLiteral("SELECT COUNT(*) AS CANTIDAD FROM CARTERA WHERE DIAS >5 ");
} // namespace

MenuModel::MenuModel(const PageContext& context, QObject* parent)
    : QObject(parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
}

void MenuModel::activate()
{
    for (const auto& step : m_activationSteps)
        step();
    m_session.refreshToday(m_clock, m_settings.shortDateFormat());
    Q_EMIT dateTextChanged(m_session.dateText);
}

void MenuModel::firstDisplay(Interaction& ui)
{
    Query count(m_db, kOldDelinquent);
    count.exec();
    if (count.next() && count.value(0).toInt() > 0)
        ui.message(QStringLiteral("¡Hay registros con más de 5 días en cartera de morosos!"));
    // Releases the count's result before the page steps run their own queries on the same
    // database.
    count.raw().finish();
    for (const auto& step : m_displaySteps)
        step(ui);
}

void MenuModel::close(Interaction& ui)
{
    // The cleanup runs before any page's close step, so those steps see the rows already deleted.
    exitCleanup(m_db, ui);
    for (const auto& step : m_closeSteps)
        step(ui);
}
