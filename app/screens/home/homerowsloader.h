#pragma once

#include "catalog/movie.h"
#include "catalog/series.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class AppModel;

// Fills the home screen's catalogue rows once per source: the newest movies of a new-releases
// category and the newest series of the first series category. Its requests are never cancelled
// by the screen going off screen, and a list is applied only while its source is still the one in
// use, so leaving the tab during the first load never leaves the rows empty.
class HomeRowsLoader : public QObject
{
    Q_OBJECT

public:
    explicit HomeRowsLoader(AppModel *app, QObject *parent = nullptr);

    [[nodiscard]] const QList<Movie> &latestMovies() const { return m_latestMovies; }
    [[nodiscard]] const QList<Series> &featuredSeries() const { return m_featuredSeries; }
    [[nodiscard]] const std::optional<QString> &moviesGroup() const { return m_moviesGroup; }
    [[nodiscard]] const std::optional<QString> &loadedFor() const { return m_loadedFor; }

    // Loads the rows of the current source unless they are loaded or loading already.
    QCoro::Task<> load();

Q_SIGNALS:
    void moviesChanged();
    void seriesChanged();

private:
    [[nodiscard]] bool stillCurrent(const QString &key) const;

    QPointer<AppModel> m_app;
    QList<Movie> m_latestMovies;
    QList<Series> m_featuredSeries;
    std::optional<QString> m_moviesGroup;
    std::optional<QString> m_loadedFor;
};
