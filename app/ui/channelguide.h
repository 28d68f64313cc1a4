#pragma once

#include "catalog/livechannel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "appmodel.h"

// What one channel row or card shows of its channel and its guide: the channel's texts, the
// programme on air (start hour, title, progress) or the next one, and the favourite star. It asks
// the app model for the channel's guide when the row appears (`request`). Like a drawing, it reads
// the guide and the clock afresh whenever the app model publishes a change (any guide arriving, the
// library, the settings, the catalogue, the player), so an ended programme gives way to the next;
// it announces a change only when what it shows has changed.
class ChannelGuide : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A LiveChannel as the list models hand it over.
    Q_PROPERTY(QVariant channel READ channel WRITE setChannel NOTIFY channelChanged)
    // The app model; the app's own when not set.
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)

    Q_PROPERTY(QString name READ name NOTIFY channelChanged)
    Q_PROPERTY(QString numberText READ numberText NOTIFY channelChanged)
    Q_PROPERTY(QString logo READ logo NOTIFY channelChanged)
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY channelChanged)
    Q_PROPERTY(QStringList badges READ badges NOTIFY channelChanged)
    Q_PROPERTY(bool replay READ replay NOTIFY channelChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)

    Q_PROPERTY(bool hasNow READ hasNow NOTIFY guideChanged)
    Q_PROPERTY(QString nowHour READ nowHour NOTIFY guideChanged)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY guideChanged)
    Q_PROPERTY(double nowProgress READ nowProgress NOTIFY guideChanged)
    // "À 21:30 · Title" / "At 9:30 PM · Title"; empty when nothing comes next or a programme is on.
    Q_PROPERTY(QString nextText READ nextText NOTIFY guideChanged)

public:
    explicit ChannelGuide(QObject *parent = nullptr);

    [[nodiscard]] QVariant channel() const { return QVariant::fromValue(m_channel); }
    void setChannel(const QVariant &channel);
    [[nodiscard]] AppModel *model() const;
    void setModel(AppModel *model);

    [[nodiscard]] QString name() const { return m_channel.name; }
    [[nodiscard]] QString numberText() const;
    [[nodiscard]] QString logo() const { return m_channel.logo.value_or(QString()); }
    [[nodiscard]] bool hasLogo() const { return m_channel.logo.has_value(); }
    [[nodiscard]] QStringList badges() const { return m_channel.badges.mid(0, 2); }
    [[nodiscard]] bool replay() const { return m_channel.archiveDays > 0; }
    [[nodiscard]] bool favorite() const { return m_favorite; }

    [[nodiscard]] bool hasNow() const { return m_hasNow; }
    [[nodiscard]] QString nowHour() const { return m_nowHour; }
    [[nodiscard]] QString nowTitle() const { return m_nowTitle; }
    [[nodiscard]] double nowProgress() const { return m_nowProgress; }
    [[nodiscard]] QString nextText() const { return m_nextText; }

    // Asks the app model for the channel's guide (the row calls it each time it appears).
    Q_INVOKABLE void request();
    // Reads the guide again (the current time moved on).
    Q_INVOKABLE void refresh();

    // The clock of the progress; the app model's guide clock when none is set (tests move it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void channelChanged();
    void modelChanged();
    void favoriteChanged();
    void guideChanged();

private:
    void attach();
    void readFavorite();
    // One refresh for all the changes published before the event loop next turns.
    void refreshSoon();
    [[nodiscard]] QDateTime now() const;

    LiveChannel m_channel;
    bool m_hasChannel = false;
    mutable QPointer<AppModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    bool m_refreshPending = false;
    std::function<QDateTime()> m_clock;

    bool m_favorite = false;
    bool m_hasNow = false;
    QString m_nowHour;
    QString m_nowTitle;
    double m_nowProgress = 0;
    QString m_nextText;
};
