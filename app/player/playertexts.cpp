/*
 * Builds the player's display strings, label map and options menu from values passed in as
 * arguments. The functions keep no state, so a caller has to ask again when a status, a position
 * or the language changes. Wording goes through Tr::pick with the French text first and the
 * English second. Times go through clock and hour, which hand over to Format, so remaining and
 * nextLine follow the same formats as the rest. The menu is put together from trackEntries for the
 * tracks and aspectTitle for the picture modes.
 */
#include "playertexts.h"

#include "catalog/episode.h"
#include "catalog/programme.h"
#include "format.h"
#include "text/tr.h"

#include <QLocale>
#include <cmath>

namespace PlayerTexts
{

QString clock(double seconds)
{
    return Format::clock(seconds);
}

QString hour(const QDateTime &date)
{
    return Format::hour(date);
}

QString spinnerText(VideoEngine::Status status, bool live, const QString &title)
{
    // Any status but Opening gives an empty string, which means no line. The title is used only
    // for a live item.
    if (status != VideoEngine::Status::Opening)
        return {};
    if (live)
        return Tr::pick(QStringLiteral("Ouverture de "), QStringLiteral("Opening ")) + title + QStringLiteral("…");
    return Tr::pick(QStringLiteral("Chargement…"), QStringLiteral("Loading…"));
}

// Does not check that there is an error: every status yields a message, so the caller decides when
// to show it.
QString errorMessage(VideoEngine::Status status, bool live)
{
    // Must come before the plain live test, which would otherwise also catch a live stream that
    // ended.
    if (live && status == VideoEngine::Status::Ended)
        return Tr::pick(QStringLiteral("Le direct s'est interrompu."), QStringLiteral("The live stream stopped."));
    if (live)
        return Tr::pick(QStringLiteral("Cette chaîne ne répond pas pour le moment."),
            QStringLiteral("This channel isn't responding right now."));
    return Tr::pick(QStringLiteral("Lecture impossible : le serveur ne renvoie pas cette vidéo."),
        QStringLiteral("Can't play: the server doesn't send this video."));
}

QString episodeLine(const Episode &episode)
{
    return Episode::refName(episode.season, episode.number, episode.title);
}

QString countdownText(int seconds)
{
    return Tr::pick(QStringLiteral("Lecture dans "), QStringLiteral("Playing in ")) + QString::number(seconds)
        + QStringLiteral(" s");
}

QString jumpText(double offset)
{
    // The finite check comes first because converting an infinity or NaN to an integer is
    // undefined. The fraction is dropped, so -10.9 shows as 10 after the minus sign.
    const qint64 whole = std::isfinite(offset) ? qint64(std::abs(offset)) : 0;
    return (offset > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + QString::number(whole)
        + QStringLiteral(" s");
}

// The label names what a press will do, not the current state: "Play" while paused, "Pause" for
// every other status.
QString playPauseLabel(VideoEngine::Status status)
{
    if (status == VideoEngine::Status::Paused)
        return Tr::pick(QStringLiteral("Lecture"), QStringLiteral("Play"));
    return QStringLiteral("Pause");
}

QString remaining(double position, double duration)
{
    // Written as a negation so that a NaN duration is also taken as unknown.
    if (!(duration > 0))
        return {};
    // An unusable position counts as the start, leaving the whole duration. With 3600 and a
    // position of 90, 3510 seconds are left; a position past the end is held at 0.
    const double left = std::isfinite(position) ? duration - position : duration;
    return QStringLiteral("\u2212") + clock(std::max(left, 0.0));
}

double progress(const Programme &programme, const QDateTime &now)
{
    const qint64 length = programme.start.msecsTo(programme.stop);
    // Guards the division below against a zero length, and against a stop before the start.
    if (length <= 0)
        return 0;
    // From 20:00 to 21:00, 20:15 gives 900000 / 3600000 = 0.25. Before the start the ratio is
    // negative and becomes 0; after the stop it becomes 1.
    return std::clamp(double(programme.start.msecsTo(now)) / double(length), 0.0, 1.0);
}

QString nextLine(const Programme &next)
{
    return Tr::pick(QStringLiteral("Ensuite"), QStringLiteral("Next")) + QStringLiteral("  ") + hour(next.start)
        + QStringLiteral("  ") + next.title;
}

QString aspectTitle(VideoEngine::AspectMode mode)
{
    switch (mode) {
    case VideoEngine::AspectMode::Fit:
        return Tr::pick(QStringLiteral("Adapté"), QStringLiteral("Fit"));
    case VideoEngine::AspectMode::Fill:
        return Tr::pick(QStringLiteral("Remplir l'écran"), QStringLiteral("Fill screen"));
    case VideoEngine::AspectMode::Stretch:
        return Tr::pick(QStringLiteral("Étiré"), QStringLiteral("Stretched"));
    }
    // Reached only by a value outside the three modes.
    return {};
}

QVariantMap labels()
{
    // Only the values are translated; the keys below stay the same in both languages, so a lookup
    // by name does not depend on the language.
    const auto pair = [](const char16_t *french, const char16_t *english) {
        return Tr::pick(QString::fromUtf16(french), QString::fromUtf16(english));
    };
    return {
        { QStringLiteral("close"), pair(u"Fermer", u"Close") },
        { QStringLiteral("interrupted"), pair(u"Lecture interrompue", u"Playback interrupted") },
        { QStringLiteral("retry"), pair(u"Réessayer", u"Retry") },
        { QStringLiteral("nextEpisode"), pair(u"Épisode suivant", u"Next episode") },
        { QStringLiteral("play"), pair(u"Lire", u"Play") },
        { QStringLiteral("cancel"), pair(u"Annuler", u"Cancel") },
        { QStringLiteral("live"), pair(u"Direct", u"Live") },
        { QStringLiteral("previousChannel"), pair(u"Chaîne précédente", u"Previous channel") },
        { QStringLiteral("nextChannel"), pair(u"Chaîne suivante", u"Next channel") },
        { QStringLiteral("back10"), pair(u"Reculer de 10 secondes", u"Back 10 seconds") },
        { QStringLiteral("forward10"), pair(u"Avancer de 10 secondes", u"Forward 10 seconds") },
        { QStringLiteral("channelList"), pair(u"Liste des chaînes", u"Channel list") },
        { QStringLiteral("options"),
            pair(u"Options : audio, sous-titres, image", u"Options: audio, subtitles, picture") },
        { QStringLiteral("channels"), pair(u"Chaînes", u"Channels") },
        { QStringLiteral("closeList"), pair(u"Fermer la liste", u"Close the list") },
        { QStringLiteral("nowPlaying"), pair(u"En cours", u"Now playing") },
    };
}

namespace
{

// The track id serves both as the check mark's test and as the entry's value. If no track has the
// current id, no entry is checked.
QList<MenuEntry> trackEntries(const QList<MediaTrack> &tracks, int current)
{
    QList<MenuEntry> entries;
    for (const MediaTrack &track : tracks)
        entries.append({ .title = track.name, .checked = track.id == current, .value = track.id });
    return entries;
}

} // namespace

QList<MenuSection> menu(const QList<MediaTrack> &audio, int currentAudio, const QList<MediaTrack> &subtitles,
    int currentSubtitle, VideoEngine::AspectMode aspect)
{
    // Sections without tracks are left out, so a section's index does not tell its kind. With two
    // audio tracks and no subtitles, the result is Audio, then Picture.
    QList<MenuSection> sections;
    if (!audio.isEmpty())
        sections.append({ MenuSection::Kind::Audio, QStringLiteral("Audio"), trackEntries(audio, currentAudio) });
    if (!subtitles.isEmpty())
        sections.append(
            { MenuSection::Kind::Subtitles, Tr::pick(QStringLiteral("Sous-titres"), QStringLiteral("Subtitles")),
                trackEntries(subtitles, currentSubtitle) });
    MenuSection picture { MenuSection::Kind::Picture, Tr::pick(QStringLiteral("Image"), QStringLiteral("Picture")),
        {} };
    // The value is the mode's number here but a track id in the other sections, so it has a
    // meaning only together with the section's kind.
    for (const VideoEngine::AspectMode mode : VideoEngine::allAspectModes)
        picture.entries.append({ .title = aspectTitle(mode), .checked = mode == aspect, .value = int(mode) });
    sections.append(picture);
    return sections;
}

} // namespace PlayerTexts
