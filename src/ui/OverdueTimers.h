#pragma once

#include "contracts/OverdueTransfer.h"

#include <QObject>
#include <QQueue>
#include <QTimer>

class Interaction;
class PortfolioPage;

// Milliseconds; tests shorten them.
struct OverdueIntervals
{
    int transfer = 500; // start-up, or "Consultar/Vens.", to the transfer pass
    int notices = 15000; // "Notificaciones" to the notices pass
    int spacing = 1000; // between two notices
};

// The operation window's two one-shot timers over overdue contracts: the transfer pass half a second after
// start-up and after each "Consultar/Vens.", and the notices pass fifteen seconds after "Notificaciones",
// whose notices then come out a second apart. The spacing is a chain of timers, so the window keeps
// answering in between.
class OverdueTimers : public QObject
{
    Q_OBJECT
public:
    OverdueTimers(PortfolioPage& page, Interaction& ui, QObject* parent = nullptr, OverdueIntervals intervals = {});

    // One more transfer pass after its interval (a pending one starts over).
    void armTransfer();
    // The notices pass after its interval.
    void armNotices();

    bool transferArmed() const { return m_transfer.isActive(); }
    bool noticesArmed() const { return m_notices.isActive(); }
    // Notices raised by the last pass and not shown yet.
    int pendingNotices() const { return static_cast<int>(m_pending.size()); }

private:
    void runNotices();
    void showNext();

    PortfolioPage& m_page;
    Interaction& m_ui;
    OverdueIntervals m_intervals;
    QTimer m_transfer;
    QTimer m_notices;
    QQueue<DeadlineNotice> m_pending;
    bool m_showing = false;
};
