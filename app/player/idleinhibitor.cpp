#include "idleinhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <optional>

namespace
{

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

void unInhibit(uint cookie)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("UnInhibit"));
    message << cookie;
    QDBusConnection::sessionBus().send(message);
}

// Every call goes out without waiting, so a slow or absent screen saver never holds the GUI
// thread. A release that comes before the cookie does is kept: the cookie is handed back on arrival.
class ScreenSaverInhibitor final : public IdleInhibitor
{
public:
    ~ScreenSaverInhibitor() override { release(); }

    void inhibit() override
    {
        m_state->wanted = true;
        if (m_state->cookie || m_state->pending)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Inhibit"));
        message << QCoreApplication::applicationName() << QStringLiteral("Playing");
        m_state->pending = true;
        // The watcher outlives this object when it goes first, to hand back a late cookie.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
        QObject::connect(
            watcher, &QDBusPendingCallWatcher::finished, watcher, [state = m_state](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                state->pending = false;
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError())
                    return;
                if (state->wanted)
                    state->cookie = reply.value();
                else
                    unInhibit(reply.value());
            });
    }

    void release() override
    {
        m_state->wanted = false;
        if (const std::optional<uint> cookie = std::exchange(m_state->cookie, std::nullopt))
            unInhibit(*cookie);
    }

private:
    struct State {
        bool wanted = false;
        bool pending = false;
        std::optional<uint> cookie;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

std::unique_ptr<IdleInhibitor> IdleInhibitor::system()
{
    return std::make_unique<ScreenSaverInhibitor>();
}
