/*
 * Offers the settings as properties that QML can bind to, on an object QML cannot create itself.
 * Getters return cached members; setters update them, write through to QSettings and notify when a
 * value differs. The constructor fills the members before anything can connect, so the loaded
 * values arrive without a signal.
 */
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The five user settings. Each assignment is written to the settings at once; keys that were
// never assigned stay unwritten and read as their defaults.
class SettingsStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the app model")
    Q_PROPERTY(bool hideAdult READ hideAdult WRITE setHideAdult NOTIFY hideAdultChanged)
    Q_PROPERTY(bool autoplayNext READ autoplayNext WRITE setAutoplayNext NOTIFY autoplayNextChanged)
    Q_PROPERTY(QString liveFormat READ liveFormat WRITE setLiveFormat NOTIFY liveFormatChanged)
    Q_PROPERTY(int networkCaching READ networkCaching WRITE setNetworkCaching NOTIFY networkCachingChanged)
    Q_PROPERTY(QString lastTab READ lastTab WRITE setLastTab NOTIFY lastTabChanged)

public:
    explicit SettingsStore(QObject *parent = nullptr);

    [[nodiscard]] bool hideAdult() const { return m_hideAdult; }
    [[nodiscard]] bool autoplayNext() const { return m_autoplayNext; }
    [[nodiscard]] QString liveFormat() const { return m_liveFormat; }
    [[nodiscard]] int networkCaching() const { return m_networkCaching; }
    [[nodiscard]] QString lastTab() const { return m_lastTab; }

    void setHideAdult(bool value);
    void setAutoplayNext(bool value);
    void setLiveFormat(const QString &value);
    void setNetworkCaching(int value);
    void setLastTab(const QString &value);

Q_SIGNALS:
    void hideAdultChanged();
    void autoplayNextChanged();
    void liveFormatChanged();
    void networkCachingChanged();
    void lastTabChanged();

private:
    [[nodiscard]] QVariant stored(const QString &key) const;
    // Writes even an unchanged value; true when the field changed.
    template <typename T> bool assign(T &field, const T &value, const QString &key);

    // Opened with no arguments, so its place follows the organisation and application names, which
    // must be set before this object is made.
    QSettings m_defaults;
    // These initial values are overwritten by the constructor; the table in the source file
    // decides the default in effect.
    bool m_hideAdult = true;
    bool m_autoplayNext = true;
    QString m_liveFormat = QStringLiteral("auto");
    int m_networkCaching = 1500;
    QString m_lastTab = QStringLiteral("home");
};
