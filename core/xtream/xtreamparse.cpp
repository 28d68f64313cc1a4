#include "xtreamparse.h"

// Placeholder bodies so that callers can build against the interface.
namespace XtreamParse {

std::optional<AccountInfo> account(const QByteArray &)
{
    return std::nullopt;
}

QList<Category> categories(const QByteArray &)
{
    return {};
}

QList<LiveChannel> liveStreams(const QByteArray &)
{
    return {};
}

QList<Movie> vodStreams(const QByteArray &)
{
    return {};
}

QList<Series> series(const QByteArray &)
{
    return {};
}

std::optional<MovieInfo> vodInfo(const QByteArray &)
{
    return std::nullopt;
}

SeriesDetails seriesInfo(const QByteArray &)
{
    return {};
}

QList<Programme> epgListings(const QByteArray &)
{
    return {};
}

std::optional<QString> validImage(QStringView)
{
    return std::nullopt;
}

std::optional<qint64> parseDuration(QStringView)
{
    return std::nullopt;
}

std::optional<QString> youtubeId(QStringView)
{
    return std::nullopt;
}

QString cleanEpisodeTitle(QStringView text)
{
    return text.toString();
}

} // namespace XtreamParse
