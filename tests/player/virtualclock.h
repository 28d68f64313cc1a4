/*
 * Lets tests run timer code without waiting: time is a millisecond counter that advance() pushes
 * forward. A Timer puts its own address in the clock's list when built and takes it out when
 * destroyed, so the clock must outlive its timers. advance() searches the list again after each
 * callback, so a timer started by a callback still runs in the same call if it falls due by the
 * target.
 */
#pragma once

#include "playerclock.h"

#include <algorithm>
#include <vector>

// Time that moves only when the test says so; due timers fire in order of their due time.
class VirtualClock final : public PlayerClock
{
public:
    class Timer final : public PlayerTimer
    {
    public:
        explicit Timer(VirtualClock &clock)
            : m_clock(clock)
        {
            m_clock.m_timers.push_back(this);
        }
        ~Timer() override { std::erase(m_clock.m_timers, this); }
        void start(int ms, std::function<void()> callback) override
        {
            m_due = m_clock.m_now + ms;
            m_order = ++m_clock.m_starts;
            m_callback = std::move(callback);
        }
        void cancel() override { m_callback = nullptr; }
        bool isActive() const override { return bool(m_callback); }

    private:
        friend class VirtualClock;
        VirtualClock &m_clock;
        qint64 m_due = 0;
        quint64 m_order = 0;
        std::function<void()> m_callback;
    };

    qint64 now() const override { return m_now; }
    std::unique_ptr<PlayerTimer> makeTimer() override { return std::make_unique<Timer>(*this); }

    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        while (Timer *due = next(target)) {
            m_now = due->m_due;
            // Taken out before the call, so the timer is inactive inside its own callback and a
            // start() made there is kept.
            const std::function<void()> callback = std::move(due->m_callback);
            due->m_callback = nullptr;
            callback();
        }
        m_now = target;
    }
    [[nodiscard]] int pending() const
    {
        return int(std::count_if(m_timers.begin(), m_timers.end(), [](Timer *t) { return t->isActive(); }));
    }

private:
    Timer *next(qint64 target) const
    {
        Timer *best = nullptr;
        for (Timer *t : m_timers) {
            if (!t->isActive() || t->m_due > target)
                continue;
            // On equal due times the timer started first wins.
            if (!best || t->m_due < best->m_due || (t->m_due == best->m_due && t->m_order < best->m_order))
                best = t;
        }
        return best;
    }

    qint64 m_now = 1'000'000;
    quint64 m_starts = 0;
    std::vector<Timer *> m_timers;
};
