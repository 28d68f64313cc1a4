/*
 * Serves one fixed byte stream over HTTP on loopback. An accept thread hands each connection to a
 * thread that reads the request head, sends the bytes and closes; the destructor ends the accept
 * thread first, then joins those threads.
 */
#include "streamserver.h"

#include "loopbackprovider.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

StreamServer::StreamServer(QByteArray stream)
    : m_stream(std::move(stream))
{
    m_fd = listenLoopback(&m_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

StreamServer::~StreamServer()
{
    // Raised before the shutdown that wakes accept(), so that the loop sees it and leaves instead
    // of retrying.
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    // With the acceptor gone nothing adds to m_clients any more.
    m_acceptor.join();
    const std::lock_guard locker(m_lock);
    for (std::thread &client : m_clients)
        client.join();
}

QString StreamServer::address(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}

void StreamServer::acceptLoop()
{
    while (!m_stop) {
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0)
            continue;
        const std::lock_guard locker(m_lock);
        m_clients.emplace_back([this, client] { serve(client); });
    }
}

void StreamServer::serve(int client)
{
    if (!readRequestHead(client).isEmpty()) {
        ++m_requests;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n";
        if (sendAll(client, head.constData(), size_t(head.size())))
            sendAll(client, m_stream.constData(), size_t(m_stream.size()));
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
}
