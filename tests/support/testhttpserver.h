#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <utility>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for network tests. It runs in the test's own thread (the
// client's event loop drives it), answers each request with a fixed reply chosen by path and
// query, keeps connections open between replies (HTTP/1.1), and records every request.
//
//     TestHttpServer server;                                   // already listening
//     server.route(u"/player_api.php"_s, { .body = json });    // any query
//     server.route(u"/a?x=1"_s, { .status = 404 });            // exactly this query
//     auto r = TestSupport::wait(client.data(server.url(u"/a?x=1"_s), 5)); // resulttest.h
//     QCOMPARE(server.requests().last().query, "x=1");
//
// A request whose path and raw query match a route exactly gets that route's reply; else the
// route of its path alone; else the fallback (404 with an empty body unless set).
// Qt's client now and then sends a redirected request twice; count requests only where no
// redirect is involved.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Reply {
        int status = 200;
        QByteArray body;
        // Sent after the server's own headers; a name given here replaces the server's header
        // of that name (Content-Length, Content-Encoding, Connection).
        QList<Header> headers;
        // Send the body gzip-compressed with "Content-Encoding: gzip".
        bool gzipEncoded = false;
        // Send the body in chunked transfer coding, without a Content-Length.
        bool chunked = false;
        // Wait before sending anything.
        int delayMs = 0;
        // Send the body in this many pieces, `pieceIntervalMs` apart.
        int pieces = 1;
        int pieceIntervalMs = 0;
        // Send only this many body bytes (headers still announce the whole body), then close.
        qsizetype cutAfter = -1;
        // Close the connection without answering.
        bool drop = false;
        // Announce "Accept-Ranges: bytes" and answer "Range: bytes=first-[last]" with 206 and
        // that part of the body (416 past its end), as a media server does for seeking.
        bool byteRanges = false;
    };

    struct Request {
        QByteArray method;
        QByteArray path; // as sent, still percent-encoded
        QByteArray query; // raw, without the "?"
        QList<Header> headers; // in the order received
        QByteArray body;

        // The first header of that name, compared without case; empty when absent.
        [[nodiscard]] QByteArray header(QByteArrayView name) const;
        // The value of a query parameter after form decoding ("+" is a space, then
        // percent escapes); empty when absent.
        [[nodiscard]] QString queryValue(const QString &name) const;
        // The query's names in order, form-decoded.
        [[nodiscard]] QStringList queryNames() const;
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`, taken as already encoded.
    [[nodiscard]] QString address(const QString &pathAndQuery = QStringLiteral("/")) const;
    [[nodiscard]] QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    // `pathAndQuery` is matched against the request target as sent (percent escapes kept).
    void route(const QString &pathAndQuery, const Reply &reply);
    void setFallback(const Reply &reply);

    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // A standard gzip member of `raw` (zlib's writer: no name, correct CRC and length).
    [[nodiscard]] static QByteArray gzip(const QByteArray &raw);
    // `raw` compressed as a bare DEFLATE stream, for building gzip headers by hand.
    [[nodiscard]] static QByteArray rawDeflate(const QByteArray &raw);

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void listenAgain(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Reply &reply);
    [[nodiscard]] const Reply &replyFor(const Request &request) const;

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
    Reply m_fallback { .status = 404 };
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QSet<QTcpSocket *> m_busy; // answering; later requests wait in the buffer
};
