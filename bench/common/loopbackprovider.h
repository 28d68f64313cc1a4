#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <thread>

// A provider on 127.0.0.1 answering by Xtream action (or by path) from a plain blocking server on
// threads of its own (one per connection), so that serving never touches the GUI thread being
// measured. Bodies wait in
// files and are sent from there: the process measured holds only what the app itself holds.
class LoopbackProvider
{
public:
    LoopbackProvider();
    ~LoopbackProvider();
    LoopbackProvider(const LoopbackProvider &) = delete;
    LoopbackProvider &operator=(const LoopbackProvider &) = delete;

    // key: an Xtream action ("get_vod_streams"), an action for one category ("get_vod_streams&
    // category_id=3", else the action's body answers) or a path ("/playlist.m3u"). headers: extra header
    // lines, each ending in "\r\n".
    void setBody(const QByteArray &key, const QByteArray &body, const QByteArray &headers = {});
    // Serving starts once every body is set.
    void start();
    [[nodiscard]] QString base() const;
    [[nodiscard]] QString bodyPath(const QByteArray &key) const;
    [[nodiscard]] QByteArray body(const QByteArray &key) const;

private:
    struct Entry {
        QString path;
        QByteArray headers;
        qint64 size = 0;
    };
    void serve();
    void answer(int client);

    QTemporaryDir m_dir;
    std::map<QByteArray, Entry> m_entries;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A blocking socket listening on 127.0.0.1 at a port the system picks, written to `port`; aborts
// when none can be had.
int listenLoopback(quint16 *port);

// Sends every byte on a blocking socket; false once the peer is gone.
bool sendAll(int fd, const char *data, size_t size);

// Reads a request on a blocking socket up to the end of its head; empty once the peer is gone.
QByteArray readRequestHead(int fd);

// Gives the allocator's free pages back to the system, so resident size tells what is in use.
void releaseFreeMemory();
