/*
 * Reads five settings into fields once, at construction, and answers from those fields afterwards.
 * A setter goes through assign(), which updates the field, writes the key and tells the setter
 * whether its change signal is due. A key the settings lack gets its value from the table of
 * defaults, through stored(). Since nothing is read again later, a change made to the settings
 * elsewhere is not seen by a living object.
 */
#include "settingsstore.h"

#include <QHash>

namespace
{

const QString hideAdultKey = QStringLiteral("hideAdult");
const QString autoplayNextKey = QStringLiteral("autoplayNext");
const QString liveFormatKey = QStringLiteral("liveFormat");
const QString networkCachingKey = QStringLiteral("networkCaching");
const QString lastTabKey = QStringLiteral("lastTab");

// Registered defaults: answered for a key that holds nothing, never written.
const QHash<QString, QVariant> &registeredDefaults()
{
    static const QHash<QString, QVariant> defaults {
        { hideAdultKey, true },
        { autoplayNextKey, true },
        { liveFormatKey, QStringLiteral("auto") },
        { networkCachingKey, 1500 },
        { lastTabKey, QStringLiteral("home") },
    };
    return defaults;
}

// An integer read gives 0 for a value that is no integer.
int toInteger(const QVariant &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : 0;
}

QString toText(const QVariant &value, const QString &fallback)
{
    return value.isValid() && value.canConvert<QString>() ? value.toString() : fallback;
}

} // namespace

SettingsStore::SettingsStore(QObject *parent)
    : QObject(parent)
{
    m_hideAdult = stored(hideAdultKey).toBool();
    m_autoplayNext = stored(autoplayNextKey).toBool();
    m_liveFormat = toText(stored(liveFormatKey), QStringLiteral("auto"));
    // Text that spells a number converts, so "1500" gives 1500, but a stored "fast" gives 0 and
    // not the default.
    m_networkCaching = toInteger(stored(networkCachingKey));
    m_lastTab = toText(stored(lastTabKey), QStringLiteral("home"));
}

QVariant SettingsStore::stored(const QString &key) const
{
    // Presence is tested, not the value, so a stored false or 0 counts as an answer.
    return m_defaults.contains(key) ? m_defaults.value(key) : registeredDefaults().value(key);
}

template <typename T> bool SettingsStore::assign(T &field, const T &value, const QString &key)
{
    // Compared before the write below, after which the two would be equal.
    const bool changed = field != value;
    field = value;
    m_defaults.setValue(key, value);
    return changed;
}

void SettingsStore::setHideAdult(bool value)
{
    // Emitted once field and settings both hold the new value, so a handler that reads back sees
    // it.
    if (assign(m_hideAdult, value, hideAdultKey))
        Q_EMIT hideAdultChanged();
}

void SettingsStore::setAutoplayNext(bool value)
{
    if (assign(m_autoplayNext, value, autoplayNextKey))
        Q_EMIT autoplayNextChanged();
}

void SettingsStore::setLiveFormat(const QString &value)
{
    if (assign(m_liveFormat, value, liveFormatKey))
        Q_EMIT liveFormatChanged();
}

void SettingsStore::setNetworkCaching(int value)
{
    if (assign(m_networkCaching, value, networkCachingKey))
        Q_EMIT networkCachingChanged();
}

void SettingsStore::setLastTab(const QString &value)
{
    if (assign(m_lastTab, value, lastTabKey))
        Q_EMIT lastTabChanged();
}
