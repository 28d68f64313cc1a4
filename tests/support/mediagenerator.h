#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// Short test videos made with ffmpeg. The picture is four vertical stripes of equal width, red,
// green, blue and yellow from left to right; there are two audio tracks (English, then French)
// and, in MP4, a French subtitle track that is not selected by default.
class MediaGenerator
{
public:
    enum class Container { Mp4, MpegTs };

    explicit MediaGenerator(QString directory);

    // The path of the new file, or none with the reason in error().
    [[nodiscard]] std::optional<QString> generate(Container container, double seconds);
    [[nodiscard]] const QString &error() const { return m_error; }

    [[nodiscard]] static QSize pictureSize();
    // 0xRRGGBB, left to right.
    [[nodiscard]] static QList<quint32> stripes();

private:
    QString m_directory;
    QString m_error;
};
