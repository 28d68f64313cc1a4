#pragma once

#include "catalogitemmodel.h"
#include "channellistmodel.h"
#include "homerowsloader.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppModel;

// The home screen's state over the app model: header texts, the hero, the rows and the live
// catalogue's loading or error block, with the actions of its cards.
class HomeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting NOTIFY headerChanged)
    // Empty without a badge.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY headerChanged)
    Q_PROPERTY(bool badgeUrgent READ badgeUrgent NOTIFY headerChanged)
    // {kind: "resume" | "live" | "movie", eyebrow, title, subtitle, image, fitImage, progress,
    // progressColor: "accent" | "onAir", buttonTitle}; empty without a hero.
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY heroChanged)
    // Continue watching: {id, title, subtitle, image, progress} maps.
    Q_PROPERTY(QVariantList resumeItems READ resumeItems NOTIFY resumeChanged)
    Q_PROPERTY(ChannelListModel *myChannels READ myChannels CONSTANT)
    Q_PROPERTY(ChannelListModel *recentChannels READ recentChannels CONSTANT)
    Q_PROPERTY(ChannelListModel *liveChannels READ liveChannels CONSTANT)
    Q_PROPERTY(CatalogItemModel *latestMovies READ latestMovies CONSTANT)
    Q_PROPERTY(CatalogItemModel *featuredSeries READ featuredSeries CONSTANT)
    Q_PROPERTY(CatalogItemModel *favoriteMovies READ favoriteMovies CONSTANT)
    Q_PROPERTY(CatalogItemModel *favoriteSeries READ favoriteSeries CONSTANT)
    Q_PROPERTY(QString moviesTitle READ moviesTitle NOTIFY rowsChanged)
    // "loading", "error" or "" (nothing to show).
    Q_PROPERTY(QString liveState READ liveState NOTIFY liveStateChanged)
    Q_PROPERTY(QString liveError READ liveError NOTIFY liveStateChanged)

public:
    explicit HomeController(QObject *parent = nullptr);
    // Tests hand in their own app model and clock.
    explicit HomeController(AppModel *app, std::function<QDateTime()> clock, QObject *parent = nullptr);

    [[nodiscard]] QString greeting() const;
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] bool badgeUrgent() const;
    [[nodiscard]] QVariantMap hero() const { return m_hero; }
    [[nodiscard]] QVariantList resumeItems() const { return m_resumeItems; }
    [[nodiscard]] ChannelListModel *myChannels() const { return m_myChannels; }
    [[nodiscard]] ChannelListModel *recentChannels() const { return m_recentChannels; }
    [[nodiscard]] ChannelListModel *liveChannels() const { return m_liveChannels; }
    [[nodiscard]] CatalogItemModel *latestMovies() const { return m_latestMovies; }
    [[nodiscard]] CatalogItemModel *featuredSeries() const { return m_featuredSeries; }
    [[nodiscard]] CatalogItemModel *favoriteMovies() const { return m_favoriteMovies; }
    [[nodiscard]] CatalogItemModel *favoriteSeries() const { return m_favoriteSeries; }
    [[nodiscard]] QString moviesTitle() const;
    [[nodiscard]] QString liveState() const;
    [[nodiscard]] QString liveError() const;
    [[nodiscard]] HomeRowsLoader *rows() const { return m_rows; }

    // The hero's action: plays the resume item or the live channel; for the featured movie, gives
    // the movie to push (invalid otherwise).
    Q_INVOKABLE QVariant heroAction();
    Q_INVOKABLE void playResume(const QString &id);
    Q_INVOKABLE void removeFromList(const QString &id);
    // Plays a channel of a row within that row's list.
    Q_INVOKABLE void playChannel(ChannelListModel *row, int index);
    Q_INVOKABLE void retryLive();
    // Loads the catalogue rows of the source in use (once per source).
    Q_INVOKABLE void loadRows();

Q_SIGNALS:
    void headerChanged();
    void heroChanged();
    void resumeChanged();
    void rowsChanged();
    void liveStateChanged();

private:
    void wire();
    void updateLibraryRows();
    void updateChannels();
    void updateHero();
    [[nodiscard]] QVariantMap resumeHero(const ContentRef &ref) const;
    [[nodiscard]] QVariantMap liveHero(const LiveChannel &channel) const;
    [[nodiscard]] std::optional<LiveChannel> heroChannel() const;
    [[nodiscard]] std::optional<ContentRef> resumeRef(const QString &id) const;

    QPointer<AppModel> m_app;
    std::function<QDateTime()> m_clock;
    HomeRowsLoader *m_rows = nullptr;
    ChannelListModel *m_myChannels = nullptr;
    ChannelListModel *m_recentChannels = nullptr;
    ChannelListModel *m_liveChannels = nullptr;
    CatalogItemModel *m_latestMovies = nullptr;
    CatalogItemModel *m_featuredSeries = nullptr;
    CatalogItemModel *m_favoriteMovies = nullptr;
    CatalogItemModel *m_favoriteSeries = nullptr;
    QVariantMap m_hero;
    QVariantList m_resumeItems;
    // The channel the live hero shows, whose guide arrival redraws it.
    QString m_heroChannelId;
};
