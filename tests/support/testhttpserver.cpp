/*
 * Serves canned HTTP replies over real loopback sockets. Bytes from a connection collect in
 * m_buffers until readFrom() can cut out one whole request, which is recorded and then goes
 * through answer(), replyFor(), byteRange() and send(). While a reply is going out the socket is
 * in m_busy, so requests sent early stay buffered; the last piece calls listenAgain(), which
 * clears the mark and looks at the buffer again. Everything runs from Qt signals and timers in one
 * thread, so there are no locks, but a test must keep the event loop turning.
 */
#include "testhttpserver.h"

#include <QTcpSocket>
#include <QTimer>
#include <zlib.h>

namespace
{

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool hasNoBody(int status)
{
    return status == 204 || status == 304 || (status >= 100 && status < 200);
}

QByteArray formDecode(QByteArray text)
{
    // Plus signs go first: a+b%2Bc becomes a b+c, whereas decoding the escapes first would turn
    // the literal plus into a space as well.
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

// windowBits also chooses the wrapper: zlib writes a gzip header and trailer for 16 + MAX_WBITS
// and a bare stream for a negative value.
QByteArray deflateWith(const QByteArray &raw, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(raw.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.data()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Writes each chunk as its size in hexadecimal, then the bytes. A body of 5000 bytes gives chunks
// headed 1000 (4096 bytes) and 388 (904 bytes), then the closing 0; an empty body is that closing
// chunk alone.
QByteArray chunkedCoding(const QByteArray &body)
{
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); i += 4096) {
        const QByteArray piece = body.mid(i, 4096);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// Parses the request line and the headers; the body is left to the caller.
TestHttpServer::Request parseHead(const QByteArray &head)
{
    TestHttpServer::Request request;
    // Splitting on the newline leaves a carriage return on each line, which trimmed() takes off.
    // value() yields an empty array for a missing part, so a broken request line gives an empty
    // method or path.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const qsizetype mark = target.indexOf('?');
    request.path = mark < 0 ? target : target.left(mark);
    request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Only the first colon divides, so a Host value keeps its port number.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return request;
}

// The reply to a byte-range request: the whole body when the range is not one plain range.
TestHttpServer::Reply byteRange(TestHttpServer::Reply reply, const QByteArray &range)
{
    if (!reply.byteRanges || reply.status != 200 || reply.gzipEncoded || reply.chunked)
        return reply;
    reply.headers.append(TestHttpServer::Header { "Accept-Ranges", "bytes" });
    // With a body of 10 bytes, bytes=4- becomes 4-9/10 with 6 bytes, bytes=4-99 the same, and
    // bytes=10- a 416. A suffix range such as bytes=-5 has no first number and a list of ranges
    // has more than two parts, so both get the whole body with 200.
    const QList<QByteArray> bounds = range.startsWith("bytes=") ? range.mid(6).split('-') : QList<QByteArray>();
    bool valid = false;
    const qsizetype first = bounds.value(0).toLongLong(&valid);
    if (!valid || bounds.size() != 2)
        return reply;
    const qsizetype size = reply.body.size();
    if (first >= size) {
        reply.status = 416;
        reply.headers.append(TestHttpServer::Header { "Content-Range", "bytes */" + QByteArray::number(size) });
        reply.body.clear();
        return reply;
    }
    qsizetype last = bounds[1].toLongLong(&valid);
    if (!valid || last >= size)
        last = size - 1;
    reply.status = 206;
    reply.headers.append(TestHttpServer::Header { "Content-Range",
        "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size) });
    reply.body = reply.body.mid(first, last - first + 1);
    return reply;
}

} // namespace

QByteArray TestHttpServer::Request::header(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QString TestHttpServer::Request::queryValue(const QString &name) const
{
    // The first pair of that name wins. A name without an equals sign returns an empty string, the
    // same as an absent one.
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        if (QString::fromUtf8(formDecode(key)) == name)
            return QString::fromUtf8(formDecode(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return {};
}

QStringList TestHttpServer::Request::queryNames() const
{
    QStringList names;
    for (const QByteArray &pair : query.split('&')) {
        if (!pair.isEmpty())
            names.append(QString::fromUtf8(formDecode(pair.split('=').first())));
    }
    return names;
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
    // Port 0 lets the system pick a free port, so several servers can run at once; port() reports
    // it from here on.
    m_server.listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer()
{
    // Sockets die with m_server, after the members their handlers touch.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

QString TestHttpServer::address(const QString &pathAndQuery) const
{
    // arg() runs before the path is appended, so escapes such as %20 in the path are not taken for
    // placeholders.
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + pathAndQuery;
}

QUrl TestHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(address(pathAndQuery), QUrl::StrictMode);
}

void TestHttpServer::route(const QString &pathAndQuery, const Reply &reply)
{
    m_routes.insert(pathAndQuery.toUtf8(), reply);
}

void TestHttpServer::setFallback(const Reply &reply)
{
    m_fallback = reply;
}

QByteArray TestHttpServer::gzip(const QByteArray &raw)
{
    return deflateWith(raw, 16 + MAX_WBITS);
}

QByteArray TestHttpServer::rawDeflate(const QByteArray &raw)
{
    return deflateWith(raw, -MAX_WBITS);
}

void TestHttpServer::accept()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_busy.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::listenAgain(QTcpSocket *socket)
{
    m_busy.remove(socket);
    readFrom(socket);
}

void TestHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Replies leave in the order of their requests: a second one that arrives early waits for
    // listenAgain().
    if (m_busy.contains(socket))
        return;
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Request request = parseHead(buffer.left(end));
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    m_busy.insert(socket);
    m_requests.append(request);
    // Keep this last: with drop set, abort() runs the disconnected handler at once, which removes
    // the entry that buffer refers to.
    answer(socket, request);
}

const TestHttpServer::Reply &TestHttpServer::replyFor(const Request &request) const
{
    const QByteArray exact = request.path + (request.query.isEmpty() ? QByteArray() : "?" + request.query);
    if (const auto it = m_routes.constFind(exact); it != m_routes.constEnd())
        return *it;
    if (const auto it = m_routes.constFind(request.path); it != m_routes.constEnd())
        return *it;
    return m_fallback;
}

void TestHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    const Reply reply = byteRange(replyFor(request), request.header("Range"));
    // The socket is the timer's context, so when a client disconnects first, deleting the socket
    // also cancels the delayed reply.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { send(socket, reply); });
    else
        send(socket, reply);
}

void TestHttpServer::send(QTcpSocket *socket, const Reply &reply)
{
    if (reply.drop) {
        socket->abort();
        return;
    }
    const QByteArray encoded = reply.gzipEncoded ? gzip(reply.body) : reply.body;
    const QByteArray body = reply.chunked ? chunkedCoding(encoded) : encoded;
    // A cutAfter of 0 is a cut too: the headers go out, no body follows and the connection closes.
    const bool closing = reply.cutAfter >= 0;
    QList<Header> own;
    if (closing)
        own.append(Header { "Connection", "close" });
    if (reply.chunked)
        own.append(Header { "Transfer-Encoding", "chunked" });
    else if (!hasNoBody(reply.status))
        own.append(Header { "Content-Length", QByteArray::number(body.size()) });
    if (reply.gzipEncoded)
        own.append(Header { "Content-Encoding", "gzip" });
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const Header &h : own) {
        // A header of the reply suppresses the default one whatever its letter case, so a test can
        // announce a false Content-Length.
        const bool replaced = std::any_of(reply.headers.begin(), reply.headers.end(),
            [&](const Header &c) { return c.first.compare(h.first, Qt::CaseInsensitive) == 0; });
        if (!replaced)
            head += h.first + ": " + h.second + "\r\n";
    }
    for (const Header &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    socket->write(head + "\r\n");

    const QByteArray sent = reply.cutAfter >= 0 ? body.left(reply.cutAfter) : body;
    const int pieces = std::max(1, reply.pieces);
    // Rounded up so the pieces cover the whole body: 10 bytes in 4 pieces give a step of 3, sent
    // as 3, 3, 3 and 1. Later pieces can be empty, and an empty body still makes one empty write,
    // because the last write must run to close the socket or to take up the next request.
    const qsizetype step = (sent.size() + pieces - 1) / pieces;
    for (int i = 0; i < pieces; ++i) {
        const QByteArray piece = sent.mid(i * step, step);
        const bool last = i == pieces - 1;
        auto write = [this, socket, piece, last, closing] {
            socket->write(piece);
            if (last && closing)
                socket->disconnectFromHost();
            else if (last)
                listenAgain(socket);
        };
        if (i == 0 || reply.pieceIntervalMs <= 0)
            write();
        else
            QTimer::singleShot(i * reply.pieceIntervalMs, socket, write);
    }
}
