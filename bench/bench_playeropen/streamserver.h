#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

// Live streams on 127.0.0.1: every request gets the same MPEG-TS bytes from their start, without a
// length (the connection's end is the stream's), each connection served on its own thread so that a
// player that drops one never holds up the next.
class StreamServer
{
public:
    explicit StreamServer(QByteArray stream);
    ~StreamServer();
    StreamServer(const StreamServer &) = delete;
    StreamServer &operator=(const StreamServer &) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] QString address(const QString &path) const;
    [[nodiscard]] int requests() const { return m_requests; }

private:
    void acceptLoop();
    void serve(int client);

    QByteArray m_stream;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_requests = 0;
    std::mutex m_lock;
    std::list<std::thread> m_clients;
    std::thread m_acceptor;
};
