#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// libVLC alone, as a program that keeps one instance would use it: a media player drawing into
// memory (as the app's does), opened with given media options. Times what it takes from the call
// to open until the first picture is handed over.
class VlcAlone
{
public:
    VlcAlone();
    ~VlcAlone();
    VlcAlone(const VlcAlone &) = delete;
    VlcAlone &operator=(const VlcAlone &) = delete;

    // A new media player each time (a new presentation); closeFresh() stops and releases it.
    void openFresh(const QString &url, const QStringList &options);
    void closeFresh();
    // The kept media player switched to another media (a zap).
    void zap(const QString &url, const QStringList &options);
    // Waits until `count` more pictures of the playing media were handed over (it has been watched).
    void watch(int count);

    // The other side of AloneProcess: reads commands on stdin, answers each once done.
    static int serve();

private:
    [[nodiscard]] libvlc_media_player_t *makePlayer();
    void playUntilFirstPicture(libvlc_media_player_t *player, const QString &url, const QStringList &options);

    libvlc_instance_t *m_instance = nullptr;
    libvlc_media_player_t *m_kept = nullptr;
    libvlc_media_player_t *m_fresh = nullptr;
    std::vector<unsigned char> m_buffer;
    std::atomic<bool> m_shown = false;
    std::atomic<int> m_pictures = 0;
};
