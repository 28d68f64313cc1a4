/*
 * Serves prepared bodies over HTTP on the loopback interface. The constructor opens the listening
 * socket, setBody() stores each body in a temporary file, and start() launches the accept thread,
 * which gives each connection a thread that reads one request, looks up its body and closes. The
 * entry map is shared by those threads without a lock, so it has to be complete before start().
 */
#include "loopbackprovider.h"

#include <QFile>

#include <arpa/inet.h>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

int listenLoopback(quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, which lets the kernel choose a free one; getsockname
    // then reads back which it chose.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        std::abort();
    *port = ntohs(address.sin_port);
    return fd;
}

LoopbackProvider::LoopbackProvider()
{
    if (!m_dir.isValid())
        std::abort();
    m_fd = listenLoopback(&m_port);
}

LoopbackProvider::~LoopbackProvider()
{
    // The flag is set before shutdown wakes the blocked accept, so serve() finds it when accept
    // fails. Closing the socket alone would not reliably wake that thread, and the join would
    // hang.
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    if (m_thread.joinable())
        m_thread.join();
}

void LoopbackProvider::setBody(const QByteArray &key, const QByteArray &body, const QByteArray &headers)
{
    if (m_thread.joinable())
        std::abort(); // bodies are set before the first request
    const QString path = m_dir.filePath(QString::number(m_entries.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        std::abort();
    m_entries[key] = Entry { path, headers, body.size() };
}

void LoopbackProvider::start()
{
    // A second call does nothing. Connections made before the first one wait in the socket's
    // backlog, as it listens from construction on.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { serve(); });
}

QString LoopbackProvider::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LoopbackProvider::bodyPath(const QByteArray &key) const
{
    // The key must have been set: at() throws for an unknown one.
    return m_entries.at(key).path;
}

QByteArray LoopbackProvider::body(const QByteArray &key) const
{
    QFile file(bodyPath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LoopbackProvider::serve()
{
    std::vector<std::thread> clients;
    while (!m_stop) {
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0)
            continue;
        // Each connection on its own thread, as a real server answers requests side by side.
        clients.emplace_back([this, client] {
            answer(client);
            ::close(client);
        });
    }
    // Client threads are joined only here, so the destructor also waits for answers still being
    // sent.
    for (std::thread &thread : clients)
        thread.join();
}

bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

QByteArray readRequestHead(int fd)
{
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        request.append(buffer, n);
    }
    // Can hold bytes beyond the blank line if they arrived in the same read.
    return request;
}

namespace
{
bool sendBytes(int fd, const QByteArray &data)
{
    return sendAll(fd, data.constData(), size_t(data.size()));
}
} // namespace

void LoopbackProvider::answer(int client)
{
    const QByteArray request = readRequestHead(client);
    if (request.isEmpty())
        return;
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const QByteArray target = line.split(' ').value(1);
    // For "/x?action=get_vod_streams&category_id=3" the key becomes "get_vod_streams"; the lookup
    // tries "get_vod_streams&category_id=3" first, then the key alone. Without an action the whole
    // target, query included, is the key.
    QByteArray key = target;
    const qsizetype action = key.indexOf("action=");
    if (action >= 0)
        key = key.mid(action + 7).split('&').value(0);
    auto it = m_entries.end();
    // A list of one category has a body of its own when one was set.
    if (const qsizetype category = target.indexOf("category_id="); action >= 0 && category >= 0)
        it = m_entries.find(key + "&category_id=" + target.mid(category + 12).split('&').value(0));
    if (it == m_entries.end())
        it = m_entries.find(key);
    // An unknown key gets an empty JSON list with status 200, not an error.
    if (it == m_entries.end()) {
        sendBytes(client,
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]");
        return;
    }
    const Entry &entry = it->second;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(entry.size) + "\r\n" + entry.headers + "Connection: close\r\n\r\n";
    if (!sendBytes(client, head))
        return;
    const int fd = ::open(QFile::encodeName(entry.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    off_t offset = 0;
    // sendfile may send less than asked but advances offset itself, so the loop resumes where it
    // stopped; it gives up on an error or when nothing more is sent.
    while (offset<entry.size && ::sendfile(client, fd, &offset, size_t(entry.size - offset))> 0) { }
    ::close(fd);
}

void releaseFreeMemory()
{
    ::malloc_trim(0);
}
