#include "idleinhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace
{

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");

class ScreenSaverInhibitor final : public IdleInhibitor
{
public:
    ~ScreenSaverInhibitor() override { release(); }

    void inhibit() override
    {
        if (m_cookie)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
            return;
        QDBusInterface screenSaver(service, QStringLiteral("/org/freedesktop/ScreenSaver"), service, bus);
        const QDBusReply<uint> reply = screenSaver.call(
            QStringLiteral("Inhibit"), QCoreApplication::applicationName(), QStringLiteral("Playing"));
        if (reply.isValid())
            m_cookie = reply.value();
    }

    void release() override
    {
        if (!m_cookie)
            return;
        QDBusInterface screenSaver(
            service, QStringLiteral("/org/freedesktop/ScreenSaver"), service, QDBusConnection::sessionBus());
        screenSaver.call(QDBus::NoBlock, QStringLiteral("UnInhibit"), *m_cookie);
        m_cookie.reset();
    }

private:
    std::optional<uint> m_cookie;
};

} // namespace

std::unique_ptr<IdleInhibitor> IdleInhibitor::system()
{
    return std::make_unique<ScreenSaverInhibitor>();
}
