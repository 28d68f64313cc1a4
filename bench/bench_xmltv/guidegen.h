#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

namespace GuideGen
{

struct Files {
    QString plain;
    QString gzip;
    qint64 plainBytes = 0;
    qint64 gzipBytes = 0;
    qint64 programmes = 0;
    int channels = 0;
    // Every fourth channel, as a playlist's guide ids would ask for them.
    QSet<QString> wanted;
    // Every channel of the guide.
    QSet<QString> all;
    // The moment the guide is built around: a day of past programmes, six days ahead.
    QDateTime now;
};

// Writes an XMLTV guide of about `bytes` bytes into dir, plain and gzip-compressed, as grabbers
// write them: channels first, then each channel's programmes with titles, descriptions, categories
// and credits, some channels with "+01:00"-style offsets and some without stop times. Written in
// pieces, so memory stays small. The same for a given seed on every run.
[[nodiscard]] Files write(const QString &dir, qint64 bytes, int wantedChannels, unsigned seed = 3);

} // namespace GuideGen
