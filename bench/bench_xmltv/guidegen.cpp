/*
 * Generates a synthetic XMLTV guide of roughly a requested size, as a plain file and a gzip file
 * with the same content. write() lists the channels first, then fills each channel's share of the
 * bytes with back-to-back programmes of random text. All text passes through Writer, whose byte
 * count steers those loops. The returned Files also carries the reference time, the counts and the
 * channel ids to ask for.
 */
#include "guidegen.h"

#include <QFile>

#include <random>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int channelCount = 2000;

// Pasted into the XML without escaping, so an entry has to be valid there already, as "&amp;" is.
const char *const words[] = { "le", "la", "des", "une", "enquête", "journal", "météo", "magazine", "série", "film",
    "documentaire", "sport", "football", "finale", "champions", "nuit", "été", "Paris", "Marseille", "cuisine",
    "voyage", "histoire", "secrets", "nature", "océan", "montagne", "famille", "amis", "&amp;", "débat", "invités",
    "politique", "économie", "culture", "musique", "concert", "jeunesse", "dessin", "animé", "épisode", "saison" };
const char *const categories[] = { "Série", "Film", "Sport", "Magazine", "Information", "Jeunesse", "Documentaire" };
// In minutes. 30 and 60 are listed twice, so each is drawn two times in eight.
const int durations[] = { 15, 30, 30, 45, 60, 60, 90, 120 };

class Writer
{
public:
    Writer(const QString &plain, const QString &gzip)
        : m_plain(plain)
        , m_gzip(gzopen(QFile::encodeName(gzip).constData(), "wb6"))
    {
        m_plain.open(QIODevice::WriteOnly);
    }
    ~Writer()
    {
        // Writes what is left below the threshold; gzclose() then finishes the compressed stream.
        flush();
        gzclose(m_gzip);
    }

    void append(const QByteArray &text)
    {
        m_buffer += text;
        // Counts text still in the buffer as well, so bytes() is exact between flushes.
        m_bytes += text.size();
        // Text gathers to just over 1 MiB before both files are written, which spares a write and
        // a compression call per programme.
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    [[nodiscard]] qint64 bytes() const { return m_bytes; }

private:
    void flush()
    {
        m_plain.write(m_buffer);
        gzwrite(m_gzip, m_buffer.constData(), unsigned(m_buffer.size()));
        m_buffer.clear();
    }

    QFile m_plain;
    gzFile m_gzip;
    QByteArray m_buffer;
    qint64 m_bytes = 0;
};

QByteArray sentence(std::mt19937 &random, int wordCount)
{
    QByteArray out;
    for (int i = 0; i < wordCount; ++i) {
        if (i > 0)
            out += ' ';
        out += words[random() % std::size(words)];
    }
    return out;
}

QByteArray channelId(int n)
{
    // Padded to four digits: 7 gives chan0007.example.tv.
    return "chan" + QByteArray::number(n).rightJustified(4, '0') + ".example.tv";
}

// "+0100", "+01:00" or nothing, by channel, as real guides mix them.
QByteArray time(const QDateTime &utc, int channel)
{
    // The clock time is shifted along with the offset, so all the forms name the same instant:
    // 20:00 UTC is written as 200000 +0000 for channel 0 and 210000 +0100 for channel 1.
    switch (channel % 3) {
    case 0:
        return utc.toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +0000";
    case 1:
        return utc.addSecs(3600).toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +0100";
    default:
        return utc.addSecs(3600).toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +01:00";
    }
}

QByteArray programme(std::mt19937 &random, int channel, const QDateTime &start, const QDateTime &stop)
{
    QByteArray p = "  <programme start=\"" + time(start, channel) + '"';
    // One channel in ten (7, 17, 27 and so on) gives no stop times at all.
    if (channel % 10 != 7)
        p += " stop=\"" + time(stop, channel) + '"';
    p += " channel=\"" + channelId(channel) + "\">\n";
    p += "    <title lang=\"fr\">" + sentence(random, 2 + int(random() % 4)) + "</title>\n";
    if (random() % 3 == 0)
        p += "    <sub-title lang=\"fr\">" + sentence(random, 3) + "</sub-title>\n";
    p += "    <desc lang=\"fr\">" + sentence(random, 10 + int(random() % 30)) + ".</desc>\n";
    if (random() % 4 == 0)
        p += "    <credits>\n      <director>" + sentence(random, 2) + "</director>\n      <actor>"
            + sentence(random, 2) + "</actor>\n    </credits>\n";
    p += "    <category lang=\"fr\">" + QByteArray(categories[random() % std::size(categories)]) + "</category>\n";
    p += "  </programme>\n";
    return p;
}

} // namespace

namespace GuideGen
{

Files write(const QString &dir, qint64 bytes, int wantedChannels, unsigned seed)
{
    Files files;
    files.plain = dir + u"/guide.xml"_s;
    files.gzip = dir + u"/guide.xml.gz"_s;
    // Fixed, so the guide's dates do not depend on the day of the run.
    files.now = QDateTime(QDate(2024, 3, 15), QTime(20, 0), Qt::UTC);
    std::mt19937 random(seed);
    {
        // The scope ends the Writer before the gzip file's size is taken below; until then part of
        // the data is still unwritten.
        Writer out(files.plain, files.gzip);
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                   "<tv generator-info-name=\"bench\">\n");
        for (int c = 0; c < channelCount; ++c) {
            out.append("  <channel id=\"" + channelId(c) + "\">\n    <display-name>Chaîne " + QByteArray::number(c)
                + "</display-name>\n    <icon src=\"http://logos.example.tv/" + QByteArray::number(c)
                + ".png\"/>\n  </channel>\n");
        }
        // 100,000,000 bytes over 2000 channels give 50,000 each. A channel ends with the programme
        // that crosses its share, and these overruns add up, so the total can be reached before
        // the last channels get any programme.
        const qint64 perChannel = bytes / channelCount;
        for (int c = 0; c < channelCount && out.bytes() < bytes; ++c) {
            const qint64 channelEnd = out.bytes() + perChannel;
            // Begins a day before now, shifted by 0 to 59 minutes, so channels do not all change
            // programme together.
            QDateTime start = files.now.addDays(-1).addSecs(qint64(random() % 60) * 60);
            while (out.bytes() < channelEnd) {
                const QDateTime stop = start.addSecs(durations[random() % std::size(durations)] * 60);
                out.append(programme(random, c, start, stop));
                ++files.programmes;
                start = stop;
            }
            files.channels = c + 1;
        }
        out.append("</tv>\n");
        files.plainBytes = out.bytes();
    }
    // Every fourth channel, which spreads the wanted ones over the file: 500 of them are channels
    // 0, 4 and so on up to 1996.
    for (int c = 0; c < channelCount && files.wanted.size() < wantedChannels; c += 4)
        files.wanted.insert(QString::fromLatin1(channelId(c)));
    // Only the channels reached by the programme loop, not all those declared.
    for (int c = 0; c < files.channels; ++c)
        files.all.insert(QString::fromLatin1(channelId(c)));
    files.gzipBytes = QFile(files.gzip).size();
    return files;
}

} // namespace GuideGen
