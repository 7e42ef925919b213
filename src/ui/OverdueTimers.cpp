/*
 * Runs a PortfolioPage's overdue-contract passes on two single-shot timers and paces the notices
 * that the notices pass raises. A transfer pass is armed by the page's transferRequested signal or
 * by armTransfer, and the notices pass by armNotices. When a notices pass succeeds, its notices
 * are queued and shown through the window's interaction one spacing interval apart, by a chain of
 * single-shot timers. m_showing marks that a chain is running, so a later pass adds to the queue
 * instead of starting a second chain.
 */
#include "ui/OverdueTimers.h"

#include "base/Interaction.h"
#include "contracts/PortfolioPage.h"

namespace {

// Takes the notices of a pass for later; everything else goes to the window as it comes.
class NoticeCollector : public Interaction
{
public:
    explicit NoticeCollector(Interaction& ui)
        : m_ui(ui)
    {
    }

    void message(const QString& text) override { m_ui.message(text); }
    void error(const QString& text) override { m_ui.error(text); }
    bool ask(const QString& text) override { return m_ui.ask(text); }
    std::optional<QString> prompt(const QString& title, const QString& label) override
    {
        return m_ui.prompt(title, label);
    }
    QString chooseFile(const QString& filter) override { return m_ui.chooseFile(filter); }
    void focus(const QString& field) override { m_ui.focus(field); }
    // Only notify is held back. Every other call reaches the window at once, so the pass can still
    // ask, prompt and report while it runs.
    void notify(const QString& name, const QString& title, const QString& body) override
    {
        notices << DeadlineNotice { name, title, body };
    }
    void preview(ReportPtr report) override { m_ui.preview(std::move(report)); }
    void openWindow(const QString& window, bool modal) override { m_ui.openWindow(window, modal); }

    QList<DeadlineNotice> notices;

private:
    Interaction& m_ui;
};

} // namespace

OverdueTimers::OverdueTimers(PortfolioPage& page, Interaction& ui, QObject* parent, OverdueIntervals intervals)
    : QObject(parent)
    , m_page(page)
    , m_ui(ui)
    , m_intervals(intervals)
{
    // Coarse timers may fire a few percent early; the passes and the spacing of the notices must not.
    m_transfer.setSingleShot(true);
    m_transfer.setTimerType(Qt::PreciseTimer);
    m_notices.setSingleShot(true);
    m_notices.setTimerType(Qt::PreciseTimer);
    connect(&m_transfer, &QTimer::timeout, this, [this]() { m_page.run(PortfolioPage::kPasarVencidos, m_ui); });
    connect(&m_notices, &QTimer::timeout, this, &OverdueTimers::runNotices);
    connect(&m_page, &PortfolioPage::transferRequested, this, &OverdueTimers::armTransfer);
}

void OverdueTimers::armTransfer() { m_transfer.start(m_intervals.transfer); }

void OverdueTimers::armNotices() { m_notices.start(m_intervals.notices); }

void OverdueTimers::runNotices()
{
    NoticeCollector collector(m_ui);
    // When the pass fails, none of the notices it collected are queued or shown.
    if (!m_page.run(PortfolioPage::kNotificar, collector))
        return;
    for (const DeadlineNotice& notice : collector.notices)
        m_pending.enqueue(notice);
    // If a chain is already running, the new notices join its queue and come out after the ones
    // already waiting.
    if (!m_showing && !m_pending.isEmpty()) {
        m_showing = true;
        QTimer::singleShot(m_intervals.spacing, Qt::PreciseTimer, this, &OverdueTimers::showNext);
    }
}

void OverdueTimers::showNext()
{
    if (m_pending.isEmpty()) {
        m_showing = false;
        return;
    }
    const DeadlineNotice notice = m_pending.dequeue();
    m_ui.notify(notice.name, notice.title, notice.body);
    // Example with spacing 1000 and three notices queued: they come out one, two and three seconds
    // after the pass, and m_showing drops as the last one leaves.
    if (m_pending.isEmpty())
        m_showing = false;
    else
        QTimer::singleShot(m_intervals.spacing, Qt::PreciseTimer, this, &OverdueTimers::showNext);
}
