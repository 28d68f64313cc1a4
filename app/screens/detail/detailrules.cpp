/*
 * Turns catalog records and library state into the texts, badges and links of the detail screens.
 * The functions keep no state of their own: they read their arguments and return new values,
 * mostly with an empty optional where there is nothing to show. Where a loaded detail comes along
 * with the list entry, its fields win and the entry fills some of the gaps. The season opened
 * first and the main pill both ask the library for the next episode, so they rest on the same
 * rule.
 */
#include "detailrules.h"

#include "format.h"
#include "kitrules.h"
#include "text/tr.h"

#include <algorithm>
#include <cmath>

namespace DetailRules
{
namespace
{
QString trimmedBlanks(QString text)
{
    // Only the space and the tab count as blank; a newline or a no-break space stays in the text.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    // Stopping at start rather than at 0 makes an all-blank text end with start == end, which
    // gives an empty string.
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool plainVideoId(const QString &id)
{
    // The empty check is needed because all_of is true for an empty range. The ranges are plain
    // ASCII, so accented letters are refused along with '&', '#', '/' and '%', which have a
    // meaning in an address.
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}
} // namespace

QString episodeCode(int season, int number)
{
    // The width pads but never cuts: season 1, number 5 gives S01E05, and number 123 gives
    // S01E123.
    return QString::asprintf("S%02dE%02d", season, number);
}

std::optional<QString> firstGenre(const std::optional<QString> &genre)
{
    if (!genre)
        return std::nullopt;
    // Blank pieces are skipped, not returned: " , Drama,Action" gives "Drama". A list of only
    // commas and blanks falls through to no genre.
    for (const QString &piece : genre->split(u',')) {
        const QString name = trimmedBlanks(piece);
        if (!name.isEmpty())
            return name;
    }
    return std::nullopt;
}

std::optional<QUrl> trailerUrl(const std::optional<QString> &id)
{
    if (!id || !plainVideoId(*id))
        return std::nullopt;
    // Strict mode makes a malformed address invalid instead of having Qt repair it into a
    // different one.
    const QUrl url(
        QStringLiteral("https://") + QLatin1String(trailerHost) + QStringLiteral("/watch?v=") + *id, QUrl::StrictMode);
    // Checked again once parsed: the address must be exactly the watch page of that id.
    if (!url.isValid() || url.scheme() != u"https" || url.host() != QLatin1String(trailerHost) || url.port() != -1
        || !url.userInfo().isEmpty() || url.path() != u"/watch" || url.hasFragment()
        || url.query() != QStringLiteral("v=") + *id)
        return std::nullopt;
    return url;
}

QString timeLeft(const PlaybackPosition &position)
{
    // The difference means something only with a known duration, which episodeTexts checks before
    // it calls this.
    const QString left = Format::duration(position.duration - position.position);
    return Tr::pick(QStringLiteral("Reste ") + left, left + QStringLiteral(" left"));
}

double fraction(const PlaybackPosition &position)
{
    // Written as a negated comparison so that a NaN duration also gives 0. With a duration of 120,
    // position 30 gives 0.25 and position 130 is clamped to 1.
    if (!(position.duration > 0))
        return 0;
    return std::clamp(position.position / position.duration, 0.0, 1.0);
}

QString creditMarkup(const QString &label, const QString &value, const QString &labelColor)
{
    // All three texts go into a single arg() call, which replaces the markers in one pass; with
    // chained calls, a "%3" inside a label would be taken for a marker. The colour is escaped too,
    // so a quote in it cannot end the attribute.
    return QStringLiteral("<font color=\"%1\">%2&nbsp;&nbsp;</font>%3")
        .arg(labelColor.toHtmlEscaped(), label.toHtmlEscaped(), value.toHtmlEscaped());
}

QList<BadgeSpec> movieBadges(const Movie &movie, const std::optional<MovieInfo> &info)
{
    QList<BadgeSpec> badges;
    // The detail's year comes first, and the list entry's is used when there is no detail or it
    // has no year.
    const std::optional<int> year = info && info->year() ? info->year() : movie.year;
    if (year)
        badges.append({ QString::number(*year), BadgeStyle::Neutral });
    // A running time under one second counts as unknown and gets no badge.
    if (info && info->durationSecs && *info->durationSecs >= 1)
        badges.append({ Format::duration(*info->durationSecs), BadgeStyle::Neutral });
    // The genre comes from the detail alone, so this badge is missing until the detail has loaded.
    if (const auto genre = firstGenre(info ? info->genre : std::nullopt))
        badges.append({ *genre, BadgeStyle::Neutral });
    for (const QString &badge : movie.badges)
        badges.append({ badge, BadgeStyle::Accent });
    const std::optional<double> rating = info && info->rating ? info->rating : movie.rating;
    if (rating)
        badges.append({ KitRules::ratingText(*rating), BadgeStyle::Gold });
    return badges;
}

QString moviePlayTitle(const std::optional<PlaybackPosition> &resume)
{
    return resume ? Format::resume(resume->position) : Tr::pick(QStringLiteral("Lecture"), QStringLiteral("Play"));
}

QList<BadgeSpec> seriesBadges(const Series &series, const std::optional<SeriesDetails> &details)
{
    QList<BadgeSpec> badges;
    const std::optional<int> year = details && details->year ? details->year : series.year;
    if (year)
        badges.append({ QString::number(*year), BadgeStyle::Neutral });
    // The source is chosen by presence, before the text is split: a detail genre of only blanks
    // gives no badge, even if the series entry has a genre.
    if (const auto genre = firstGenre(details && details->genre ? details->genre : series.genre))
        badges.append({ *genre, BadgeStyle::Neutral });
    // Without a detail the number of seasons is unknown, so no count is shown. Zero is excluded
    // here, which leaves 1 as the only singular case below.
    if (details && !details->seasons.empty()) {
        const auto n = qsizetype(details->seasons.size());
        badges.append({ QString::number(n) + u' '
                + (n == 1 ? Tr::pick(QStringLiteral("saison"), QStringLiteral("season"))
                          : Tr::pick(QStringLiteral("saisons"), QStringLiteral("seasons"))),
            BadgeStyle::Neutral });
    }
    const std::optional<double> rating = details && details->rating ? details->rating : series.rating;
    if (rating)
        badges.append({ KitRules::ratingText(*rating), BadgeStyle::Gold });
    return badges;
}

std::optional<int> initialSeason(const SeriesDetails &details, const LibraryData &library)
{
    // The search runs over the episodes of all seasons, so the screen can open on a later season
    // than the first.
    if (const auto next = library.nextEpisode(details.allEpisodes()))
        return next->episode.season;
    if (details.seasons.empty())
        return std::nullopt;
    // Seasons are keyed by number, and the check above must come first because an empty container
    // has no first entry to read.
    return details.seasons.begin()->first;
}

std::optional<NextPill> nextPill(const QList<Episode> &episodes, const LibraryData &library)
{
    const auto next = library.nextEpisode(episodes);
    if (!next)
        return std::nullopt;
    // A resume point is tested before the place in the list: a first episode already begun reads
    // "Resume S01E01", an untouched one "Play S01E01", and a later one "Next episode S01E02".
    QString prefix;
    if (next->resume)
        prefix = Tr::pick(QStringLiteral("Reprendre "), QStringLiteral("Resume "));
    else if (next->episode.id == episodes.first().id)
        prefix = Tr::pick(QStringLiteral("Lecture "), QStringLiteral("Play "));
    else
        prefix = Tr::pick(QStringLiteral("Épisode suivant "), QStringLiteral("Next episode "));
    return NextPill { next->episode, prefix + episodeCode(next->episode.season, next->episode.number) };
}

EpisodeTexts episodeTexts(const Episode &episode, const LibraryData &library)
{
    EpisodeTexts texts;
    texts.code = episodeCode(episode.season, episode.number);
    texts.watched = library.watched.contains(episode.id);
    if (episode.durationSecs && *episode.durationSecs > 0)
        texts.duration = Format::duration(*episode.durationSecs);
    const auto resume = library.resume(episode.id);
    texts.hasResume = resume.has_value();
    // Progress is set for every resume point, and is 0 when the duration is unknown; no value at
    // all means no resume point.
    if (resume)
        texts.progress = fraction(*resume);
    // A plot that is present wins even over a resume point, so the time left appears only for
    // episodes without one.
    if (episode.plot) {
        texts.detail = *episode.plot;
        texts.detailIsPlot = true;
    } else if (resume && resume->duration > 0)
        texts.detail = timeLeft(*resume);
    return texts;
}
} // namespace DetailRules
