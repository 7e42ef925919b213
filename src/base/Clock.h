/*
 * The program reads the current time through Clock. SystemClock reads the machine clock, while
 * FixedClock returns a moment that changes only through set.
 */
#pragma once

#include <QDateTime>

// Where the program reads the time; tests fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Date part of now(), so a FixedClock's day changes only through set.
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime moment)
        : m_moment(std::move(moment))
    {
    }
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = std::move(moment); }

private:
    QDateTime m_moment;
};
