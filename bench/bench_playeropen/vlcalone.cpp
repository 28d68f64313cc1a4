/*
 * Plays streams with libVLC into a memory buffer and blocks until pictures arrive. serve() reads
 * one command per line from stdin and runs it on a single VlcAlone, which holds one libVLC
 * instance, a player kept between zaps and a fresh player replaced at each open. libVLC's display
 * callback sets the atomics that the waiting methods poll.
 */
#include "vlcalone.h"

#include <QByteArray>
#include <QByteArrayList>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vlc/vlc.h>

namespace
{
constexpr int timeoutMs = 10000;

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

VlcAlone::VlcAlone()
{
    const char *arguments[] = { "--no-xlib", "--quiet", "--no-video-title-show", "--aout=adummy" };
    m_instance = libvlc_new(int(std::size(arguments)), arguments);
    m_buffer.resize(size_t(8192) * 8192 * 4 / 16);
}

VlcAlone::~VlcAlone()
{
    // Both players were made from m_instance, so they are stopped and released before it.
    closeFresh();
    if (m_kept != nullptr) {
        libvlc_media_player_stop(m_kept);
        libvlc_media_player_release(m_kept);
    }
    if (m_instance != nullptr)
        libvlc_release(m_instance);
}

libvlc_media_player_t *VlcAlone::makePlayer()
{
    libvlc_media_player_t *player = libvlc_media_player_new(m_instance);
    libvlc_video_set_callbacks(
        player,
        [](void *opaque, void **planes) -> void * {
            planes[0] = static_cast<VlcAlone *>(opaque)->m_buffer.data();
            return nullptr;
        },
        nullptr,
        [](void *opaque, void *) {
            // Runs on a libVLC thread, hence the atomics: m_shown ends the wait in
            // playUntilFirstPicture(), m_pictures the one in watch().
            auto *self = static_cast<VlcAlone *>(opaque);
            self->m_shown = true;
            ++self->m_pictures;
        },
        this);
    libvlc_video_set_format_callbacks(
        player,
        [](void **, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines) -> unsigned {
            std::memcpy(chroma, "RV32", 4);
            // Rows are padded to 64 bytes and the height to 16 lines: 1000 x 1080 gives a pitch of
            // 4032 (from 4000) and 1088 lines.
            pitches[0] = (*width * 4 + 63) / 64 * 64;
            lines[0] = (*height + 15) / 16 * 16;
            return 1;
        },
        nullptr);
    return player;
}

void VlcAlone::playUntilFirstPicture(libvlc_media_player_t *player, const QString &url, const QStringList &options)
{
    const auto start = std::chrono::steady_clock::now();
    m_shown = false;
    libvlc_media_t *media = libvlc_media_new_location(m_instance, url.toUtf8().constData());
    for (const QString &option : options)
        libvlc_media_add_option(media, option.toUtf8().constData());
    libvlc_media_player_set_media(player, media);
    // The player holds its own reference once the media is set.
    libvlc_media_release(media);
    // The media before is stopped now: a picture from here on is the new one's.
    m_shown = false;
    libvlc_media_player_play(player);
    // Gives up after timeoutMs, so a stream without a picture delays the caller by about ten
    // seconds instead of hanging it.
    while (!m_shown && elapsedMs(start) < timeoutMs)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

void VlcAlone::openFresh(const QString &url, const QStringList &options)
{
    closeFresh();
    m_fresh = makePlayer();
    playUntilFirstPicture(m_fresh, url, options);
}

void VlcAlone::closeFresh()
{
    if (m_fresh == nullptr)
        return;
    libvlc_media_player_stop(m_fresh);
    libvlc_media_player_release(m_fresh);
    m_fresh = nullptr;
}

void VlcAlone::zap(const QString &url, const QStringList &options)
{
    if (m_kept == nullptr)
        m_kept = makePlayer();
    playUntilFirstPicture(m_kept, url, options);
}

void VlcAlone::watch(int count)
{
    const auto start = std::chrono::steady_clock::now();
    // The counter is never reset, so the target is relative: at 120 pictures, a count of 50 waits
    // for 170.
    const int until = m_pictures + count;
    while (m_pictures < until && elapsedMs(start) < timeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int VlcAlone::serve()
{
    VlcAlone alone;
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        // Fields are separated by tabs: command, address (or the count for watch), then any number
        // of media options. A missing field reads as empty.
        const QList<QByteArray> parts = QByteArray(line).trimmed().split('\t');
        const QByteArray command = parts.value(0);
        const QString url = QString::fromUtf8(parts.value(1));
        QStringList options;
        for (qsizetype i = 2; i < parts.size(); ++i)
            options << QString::fromUtf8(parts.at(i));
        if (command == "fresh")
            alone.openFresh(url, options);
        else if (command == "close")
            alone.closeFresh();
        else if (command == "zap")
            alone.zap(url, options);
        else if (command == "watch")
            alone.watch(url.toInt());
        // Written after the command has returned, so the reader can take it as completion; without
        // the flush it could sit in stdout's buffer while the other side waits.
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}
