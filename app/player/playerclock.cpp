/*
 * Implements the player's clock and timers with Qt. A timer holds one callback, which it gives up
 * before calling it, so that a callback can start the same timer again.
 */
#include "playerclock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace
{

class QtPlayerTimer final : public PlayerTimer
{
public:
    QtPlayerTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may start this timer again or destroy its owner.
            const std::function<void()> callback = std::move(m_callback);
            // Must come before the call: clearing afterwards would wipe a callback set by a
            // restart.
            m_callback = nullptr;
            if (callback)
                callback();
        });
    }
    void start(int ms, std::function<void()> callback) override
    {
        m_callback = std::move(callback);
        m_timer.start(ms);
    }
    void cancel() override
    {
        m_timer.stop();
        m_callback = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

} // namespace

qint64 SystemPlayerClock::now() const
{
    // Starts at the first call and is shared by all clocks, so only differences carry meaning.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

std::unique_ptr<PlayerTimer> SystemPlayerClock::makeTimer()
{
    return std::make_unique<QtPlayerTimer>();
}
