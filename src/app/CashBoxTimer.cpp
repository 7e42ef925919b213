/*
 * Runs the daily box's recalculation on one QTimer, which alternates a short one-off delay with
 * the regular interval.
 */
#include "app/CashBoxTimer.h"

#include "cash/CashBoxPage.h"

CashBoxTimer::CashBoxTimer(CashBoxPage& page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &CashBoxTimer::pass);
}

void CashBoxTimer::start()
{
    m_timer.setInterval(kInterval);
    m_timer.start();
}

void CashBoxTimer::passSoon()
{
    m_timer.setInterval(kSoon);
    m_timer.start();
}

void CashBoxTimer::pass()
{
    m_page.RecalcularCaja();
    // Only the pass right after passSoon comes sooner; every later pass goes back to kInterval.
    m_timer.setInterval(kInterval);
}
