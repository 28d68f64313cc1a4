#pragma once

#include "catalogitemmodel.h"
#include "channellistmodel.h"
#include "searchmatcher.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class AppModel;
class Repository;

// The search tab: the field's text, debounced; channels from the app model's live catalogue,
// movies and series from catalogues the screen loads itself, once, on the first search. Names are
// folded once per catalogue into shared indexes; matching runs on a worker, and its result is
// shown only while the field still holds the text it was made for.
class SearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(Display display READ display NOTIFY displayChanged)
    Q_PROPERTY(bool loadingCatalogs READ loadingCatalogs NOTIFY loadingCatalogsChanged)
    Q_PROPERTY(bool catalogsLoaded READ catalogsLoaded NOTIFY catalogsLoadedChanged)
    // The results shown, by kind.
    Q_PROPERTY(ChannelListModel *channels READ channels CONSTANT)
    Q_PROPERTY(CatalogItemModel *movies READ movies CONSTANT)
    Q_PROPERTY(CatalogItemModel *series READ series CONSTANT)
    // The screen's texts in the language of the moment (the screen is rebuilt when it changes).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // What the screen shows, in the order it is decided.
    enum class Display { Prompt, Loading, NoResults, Results };
    Q_ENUM(Display)

    static constexpr int debounceMs = 250;

    // Works on the app's one model.
    explicit SearchController(QObject *parent = nullptr);
    explicit SearchController(AppModel *app, QObject *parent = nullptr);
    ~SearchController() override;

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &query);
    [[nodiscard]] Display display() const { return m_display; }
    [[nodiscard]] bool loadingCatalogs() const { return m_loadingCatalogs; }
    [[nodiscard]] bool catalogsLoaded() const { return m_catalogsLoaded; }
    [[nodiscard]] const SearchResults &results() const { return m_results; }
    [[nodiscard]] static QVariantMap texts();
    [[nodiscard]] ChannelListModel *channels() const { return m_channelModel; }
    [[nodiscard]] CatalogItemModel *movies() const { return m_movieModel; }
    [[nodiscard]] CatalogItemModel *series() const { return m_seriesModel; }

    // The name of the live category of a channel (a LiveChannel), empty when it has none.
    Q_INVOKABLE QString categoryName(const QVariant &channel) const;
    // Plays the channel of that result row, the result channels being the player's list.
    Q_INVOKABLE void playChannel(int row);

Q_SIGNALS:
    void queryChanged();
    void displayChanged();
    void loadingCatalogsChanged();
    void catalogsLoadedChanged();
    void resultsChanged();
    // A search got past its checks and starts matching this text.
    void searchStarted(const QString &text);

private:
    void scheduleSearch();
    QCoro::Task<> search(QString text);
    QCoro::Task<> loadCatalogs();
    void setResults(SearchResults results);
    void setLoadingCatalogs(bool loading);
    void forgetChannels();
    void updateDisplay();

    AppModel *m_app = nullptr;
    QString m_query;
    Display m_display = Display::Prompt;
    SearchResults m_results;
    ChannelListModel *m_channelModel = nullptr;
    CatalogItemModel *m_movieModel = nullptr;
    CatalogItemModel *m_seriesModel = nullptr;
    bool m_loadingCatalogs = false;
    bool m_catalogsLoaded = false;
    QTimer m_debounce;
    QString m_pending;

    // Folded once per catalogue and shared with the searches running on workers.
    std::shared_ptr<const MovieIndex> m_movies;
    std::shared_ptr<const SeriesIndex> m_series;
    // Built on the first search after the live catalogue or the adult setting changed.
    std::shared_ptr<const ChannelIndex> m_channels;
    quint64 m_channelsGeneration = 0;
};
