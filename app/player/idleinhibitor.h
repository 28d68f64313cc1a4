#pragma once

#include <QtGlobal>
#include <memory>

// Keeps the screen on while the player is shown.
class IdleInhibitor
{
public:
    virtual ~IdleInhibitor() = default;
    virtual void inhibit() = 0;
    virtual void release() = 0;

    // The desktop's screen saver over the session bus where one answers, else one that does
    // nothing.
    [[nodiscard]] static std::unique_ptr<IdleInhibitor> system();
};

// The audio session of the platform; Linux sound needs no preparation before playback.
namespace AudioSession
{
inline void activateForPlayback() { }
} // namespace AudioSession
