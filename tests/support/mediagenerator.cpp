/*
 * Builds an ffmpeg command line that synthesises a striped picture and two tones, runs it and
 * returns the path of the result. pictureFilter() describes picture and sound as a filter graph,
 * so no source media is needed; MP4 output also reads a subtitle file written just before. The
 * file name depends only on the container, so a second call for the same container and directory
 * overwrites the first result.
 */
#include "mediagenerator.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace
{
constexpr int stripeWidth = 80;
constexpr int height = 180;
constexpr int ffmpegTimeoutMs = 60000;

// Each colour becomes a labelled source, and the labels are then joined side by side:
// [s0][s1][s2][s3]hstack=inputs=4. The outputs [v], [a1] and [a2] are the names generate() maps.
QString pictureFilter(double seconds)
{
    QStringList graph;
    QString labels;
    const QList<quint32> colors = MediaGenerator::stripes();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Padding to six digits keeps leading zeros: 0x00ff00 would otherwise be written as
        // 0xff00.
        graph << u"color=c=0x%1:s=%2x%3:r=25:d=%4[s%5]"_s.arg(colors[i], 6, 16, QChar(u'0'))
                     .arg(stripeWidth)
                     .arg(height)
                     .arg(seconds)
                     .arg(i);
        labels += u"[s%1]"_s.arg(i);
    }
    graph << labels + u"hstack=inputs=%1,format=yuv420p[v]"_s.arg(colors.size());
    // Different pitches let a test tell the two tracks apart.
    graph << u"sine=f=440:d=%1[a1]"_s.arg(seconds) << u"sine=f=880:d=%1[a2]"_s.arg(seconds);
    return graph.join(u';');
}

// One cue that ends before the media does, so the media's length stays the picture's.
QString writeSubtitles(const QString &path, double seconds)
{
    // An empty return value means success; otherwise it is the reason for the failure.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    // For 4 seconds the end is 3500 ms, written 00:00:03,500. Minutes are fixed at 00, so the
    // duration must be above half a second and the cue must end before one minute.
    const int endMs = int(seconds * 1000) - 500;
    const QString cue = u"1\n00:00:00,000 --> 00:00:%1,%2\nBonjour\n"_s.arg(endMs / 1000, 2, 10, QChar(u'0'))
                            .arg(endMs % 1000, 3, 10, QChar(u'0'));
    file.write(cue.toUtf8());
    return {};
}
} // namespace

MediaGenerator::MediaGenerator(QString directory)
    : m_directory(std::move(directory))
{
}

QSize MediaGenerator::pictureSize()
{
    return { stripeWidth * int(stripes().size()), height };
}

QList<quint32> MediaGenerator::stripes()
{
    return { 0xff0000, 0x00ff00, 0x0000ff, 0xffff00 };
}

std::optional<QString> MediaGenerator::generate(Container container, double seconds)
{
    const bool mp4 = container == Container::Mp4;
    const QDir dir(m_directory);
    const QString output = dir.filePath(mp4 ? u"stripes.mp4"_s : u"stripes.ts"_s);
    QStringList arguments { u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-nostdin"_s, u"-y"_s };
    if (mp4) {
        const QString subtitles = dir.filePath(u"stripes.srt"_s);
        if (const QString failure = writeSubtitles(subtitles, seconds); !failure.isEmpty()) {
            m_error = failure;
            return std::nullopt;
        }
        // The only -i input, so it has index 0 and is mapped below as 0:s.
        arguments << u"-i"_s << subtitles;
    }
    arguments << u"-filter_complex"_s << pictureFilter(seconds) << u"-map"_s << u"[v]"_s << u"-map"_s << u"[a1]"_s
              << u"-map"_s << u"[a2]"_s;
    if (mp4)
        arguments << u"-map"_s << u"0:s"_s << u"-c:s"_s << u"mov_text"_s << u"-metadata:s:s:0"_s << u"language=fre"_s
                  << u"-disposition:s:0"_s << u"0"_s << u"-movflags"_s << u"+faststart"_s;
    // A keyframe at least every 25 frames is one per second at 25 fps, which keeps seeking points
    // close together.
    arguments << u"-t"_s << QString::number(seconds) << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"ultrafast"_s
              << u"-g"_s << u"25"_s << u"-c:a"_s << u"aac"_s << u"-b:a"_s << u"48k"_s << u"-metadata:s:a:0"_s
              << u"language=eng"_s << u"-metadata:s:a:1"_s << u"language=fre"_s;
    if (!mp4)
        arguments << u"-f"_s << u"mpegts"_s;
    arguments << output;

    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, arguments);
    // False when ffmpeg cannot start or runs out of time. errorString() explains those cases, and
    // the standard error output explains a non-zero exit. On a timeout, the QProcess destructor
    // kills the process.
    if (!ffmpeg.waitForFinished(ffmpegTimeoutMs) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        m_error = u"ffmpeg failed: "_s + ffmpeg.errorString() + u' '
            + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
        return std::nullopt;
    }
    return output;
}
