#pragma once

#include <QObject>
#include <QTimer>

class CashBoxPage;

// The daily box's 15-second pass, from start-up on, whether its window is shown or not. A timer, not a widget: the
// command-line tool and the tests run it too.
class CashBoxTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kInterval = 15000;
    // Right after the box opens, or after the refresh button, the next pass comes sooner.
    static constexpr int kSoon = 500;

    explicit CashBoxTimer(CashBoxPage& page, QObject* parent = nullptr);

    void start();
    void stop() { m_timer.stop(); }
    void passSoon();
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    void pass();

    CashBoxPage& m_page;
    QTimer m_timer;
};
