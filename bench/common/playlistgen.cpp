/*
 * Builds a synthetic M3U playlist as one string. playlist() draws all names first, then rolls for
 * the kind of each next item and passes the output and the random generator to an append helper,
 * which writes an #EXTINF line and an address line. The helpers share that one generator, so
 * adding, removing or reordering a draw changes everything after it for the same seed.
 */
#include "playlistgen.h"
#include "namegen.h"

#include <random>

using namespace Qt::StringLiterals;

namespace
{

const QString server = u"http://line.example-iptv.net:8080"_s;
const QString credentials = u"u8d7f2k/p4x9q1z"_s;

const QStringList liveGroups { u"FR| GÉNÉRALISTES"_s, u"FR| SPORTS"_s, u"FR| CINÉMA"_s, u"UK| ENTERTAINMENT"_s,
    u"AR| NEWS"_s, u"DE| DOKU"_s, u"FR| JEUNESSE"_s, u"ES| DEPORTES"_s, u"24/7 SÉRIES"_s, u"FR| INFO"_s };
const QStringList movieGroups { u"VOD | ACTION"_s, u"VOD | COMÉDIE"_s, u"VOD | DRAME"_s, u"VOD | 4K"_s,
    u"VOD | ANIMATION"_s, u"VOD | HORREUR"_s, u"VOD | SCIENCE-FICTION"_s, u"VOD | DOCUMENTAIRES"_s };
const QStringList seriesGroups { u"SÉRIES | NETFLIX"_s, u"SÉRIES | AMAZON"_s, u"SÉRIES | DISNEY+"_s,
    u"SÉRIES | TURQUES"_s, u"SÉRIES | ANIMES"_s, u"SÉRIES | FRANÇAISES"_s };

QString logo(std::mt19937 &random, const char *kind)
{
    // Two 32-bit draws, each padded to eight hex digits, form a 16-digit file name.
    return u"https://img.example-iptv.net/%1/%2%3.jpg"_s.arg(QString::fromLatin1(kind))
        .arg(quint32(random()), 8, 16, QChar(u'0'))
        .arg(quint32(random()), 8, 16, QChar(u'0'));
}

void appendLive(QString &out, std::mt19937 &random, const QString &name, int id)
{
    const QString group = liveGroups[random() % liveGroups.size()];
    out += u"#EXTINF:-1 tvg-id=\"ch%1.example\" tvg-name=\"%2\" tvg-logo=\"%3\" tvg-chno=\"%4\" group-title=\"%5\",%2\n"_s
               .arg(id)
               .arg(name, logo(random, "picons"))
               .arg(id % 1000)
               .arg(group);
    out += u"%1/live/%2/%3.ts\n"_s.arg(server, credentials).arg(id);
}

void appendMovie(QString &out, std::mt19937 &random, const QString &name, int id)
{
    const QString group = movieGroups[random() % movieGroups.size()];
    out += u"#EXTINF:-1 tvg-id=\"\" tvg-name=\"%1\" tvg-logo=\"%2\" group-title=\"%3\",%1\n"_s.arg(
        name, logo(random, "posters"), group);
    // About one movie in twenty is a plain file on another host, with neither the credentials nor
    // the /movie/ path.
    if (random() % 20 == 0)
        out += u"https://cdn.example-files.net/films/%1.mkv\n"_s.arg(id);
    else
        out += u"%1/movie/%2/%3.mkv\n"_s.arg(server, credentials).arg(id);
}

void appendEpisode(
    QString &out, std::mt19937 &random, const QString &show, const QString &group, int season, int episode, int id)
{
    const QString name = u"%1 S%2 E%3"_s.arg(show).arg(season, 2, 10, QChar(u'0')).arg(episode, 2, 10, QChar(u'0'));
    out += u"#EXTINF:-1 tvg-id=\"\" tvg-name=\"%1\" tvg-logo=\"%2\" group-title=\"%3\",%1\n"_s.arg(
        name, logo(random, "covers"), group);
    out += u"%1/series/%2/%3.%4\n"_s.arg(server, credentials).arg(id).arg(random() % 3 == 0 ? u"mp4"_s : u"mkv"_s);
}

} // namespace

namespace PlaylistGen
{

QString playlist(int entries, unsigned seed)
{
    std::mt19937 random(seed);
    const QStringList names = NameGen::providerNames(entries, seed);
    QString out = u"#EXTM3U x-tvg-url=\"http://line.example-iptv.net:8080/xmltv.php\"\n"_s;
    // The cast comes before the product, which would overflow an int from about 6.7 million
    // entries on.
    out.reserve(qsizetype(entries) * 320);
    int i = 0;
    while (i < entries) {
        // A show comes as a run of about 13 episodes, so shows are drawn that much less often.
        const unsigned roll = random() % 1000;
        const int id = 100000 + i;
        // Of 1000 rolls, 69 start a show of 4 to 23 episodes (13.5 on average, so about 930
        // entries), 279 give a live channel and 652 a movie. Out of some 1860 entries that makes
        // about 50 %, 15 % and 35 %.
        if (roll < 69) {
            const QString show = names[i];
            const QString group = seriesGroups[random() % seriesGroups.size()];
            const int count = 4 + int(random() % 20);
            // The loop advances i itself, so every episode has its own id and a show that reaches
            // the end of the playlist is cut short, keeping the entry count exact. A season has
            // ten episodes: e = 12 is season 2, episode 3.
            for (int e = 0; e < count && i < entries; ++e, ++i)
                appendEpisode(out, random, show, group, 1 + e / 10, 1 + e % 10, 100000 + i);
        } else if (roll < 69 + 279) {
            appendLive(out, random, names[i], id);
            ++i;
        } else {
            appendMovie(out, random, names[i], id);
            ++i;
        }
    }
    return out;
}

} // namespace PlaylistGen
