#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// A single-shot timer of the player. Starting it again replaces the pending shot; a cancelled or
// destroyed timer never calls back.
class PlayerTimer
{
public:
    virtual ~PlayerTimer() = default;
    virtual void start(int ms, std::function<void()> callback) = 0;
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

// Time and timers of the player's rules, so that tests can move time by hand.
class PlayerClock
{
public:
    virtual ~PlayerClock() = default;
    // Monotonic milliseconds.
    [[nodiscard]] virtual qint64 now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<PlayerTimer> makeTimer() = 0;
};

// The real clock: precise QTimers on the thread that makes them.
class SystemPlayerClock final : public PlayerClock
{
public:
    [[nodiscard]] qint64 now() const override;
    [[nodiscard]] std::unique_ptr<PlayerTimer> makeTimer() override;
};
