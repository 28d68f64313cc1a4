#pragma once

#include "catalog/series.h"
#include "catalog/seriesdetails.h"
#include "episodelistmodel.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class AppModel;

// The series detail screen's state: the series as pushed (reloaded from the full list for a
// playlist series known only by reference), its details, the selected season with its episodes,
// the next-episode pill and the favourite, with the screen's actions.
class SeriesDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The pushed Series (opaque); setting it loads its details.
    Q_PROPERTY(QVariant series READ seriesValue WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailsChanged)
    // Addresses; undefined when absent.
    Q_PROPERTY(QVariant backdrop READ backdrop NOTIFY detailsChanged)
    Q_PROPERTY(QVariant cover READ cover NOTIFY detailsChanged)
    // {text, style} maps, style being the kit's Badge style.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY detailsChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY detailsChanged)
    // "error", "loading" or "ready": what the episodes area shows.
    Q_PROPERTY(QString state READ state NOTIFY detailsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY detailsChanged)
    // Season numbers in ascending order.
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY detailsChanged)
    // -1 when none is selected.
    Q_PROPERTY(int season READ season NOTIFY seasonChanged)
    Q_PROPERTY(EpisodeListModel *episodes READ episodes CONSTANT)
    // Empty when there is no next episode.
    Q_PROPERTY(QString pillTitle READ pillTitle NOTIFY libraryChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY libraryChanged)

public:
    explicit SeriesDetailController(QObject *parent = nullptr);
    // Tests hand in their own app model.
    explicit SeriesDetailController(AppModel *app, QObject *parent = nullptr);

    [[nodiscard]] QVariant seriesValue() const;
    void setSeries(const QVariant &series);
    void setSeries(const Series &series);

    // The series as loaded, else as pushed.
    [[nodiscard]] std::optional<Series> current() const;
    [[nodiscard]] const std::optional<SeriesDetails> &details() const { return m_details; }
    // Every season's episodes, in order.
    [[nodiscard]] QList<Episode> allEpisodes() const;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QVariant backdrop() const;
    [[nodiscard]] QVariant cover() const;
    [[nodiscard]] QVariantList badges() const;
    [[nodiscard]] QString plot() const;
    [[nodiscard]] QString state() const;
    [[nodiscard]] QString errorText() const { return m_error.value_or(QString()); }
    [[nodiscard]] QVariantList seasons() const;
    [[nodiscard]] int season() const { return m_season.value_or(-1); }
    [[nodiscard]] EpisodeListModel *episodes() const { return m_episodes; }
    [[nodiscard]] QString pillTitle() const;
    [[nodiscard]] bool favorite() const;

    // Loads (again) the series' details; also the retry action.
    Q_INVOKABLE void reload() { load(); }
    QCoro::Task<> load();
    Q_INVOKABLE void selectSeason(int season);
    Q_INVOKABLE void playNext();
    // Plays the episode of a row of the selected season.
    Q_INVOKABLE void play(int row, bool fromStart);
    Q_INVOKABLE void setWatched(int row, bool watched);
    Q_INVOKABLE void toggleFavorite();

Q_SIGNALS:
    void seriesChanged();
    void detailsChanged();
    void seasonChanged();
    void libraryChanged();

private:
    void setSeason(std::optional<int> season);
    void updateEpisodes();
    [[nodiscard]] std::optional<QString> coverAddress() const;
    void play(const Episode &episode, bool fromStart);

    QPointer<AppModel> m_app;
    std::optional<Series> m_series;
    std::optional<Series> m_resolved;
    std::optional<SeriesDetails> m_details;
    std::optional<int> m_season;
    std::optional<QString> m_error;
    EpisodeListModel *m_episodes = nullptr;
    // Loads of a previous series drop their results.
    quint64 m_generation = 0;
};
