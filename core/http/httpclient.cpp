#include "httpclient.h"

#include "common/disposal.h"
#include "common/gzipinflater.h"
#include "common/pieceworker.h"
#include "text/tr.h"

#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <atomic>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

using namespace Qt::StringLiterals;

namespace
{

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// What Qt may hold of a reply beyond what was read: the HTTP thread stops reading the socket until
// the reply has been read down below this, so memory follows the body kept, not the network's pace.
constexpr qint64 readBufferSize = 4 * 1024 * 1024;
// Beyond this size an in-memory body stops growing step by step (see Transfer::grow).
constexpr qint64 largeBody = 16 * 1024 * 1024;
// Bytes waiting for the pool beyond which the reply is no longer read, so that a slow pool holds
// the network back instead of piling up what it has not taken yet.
constexpr qint64 maxPending = 4 * 1024 * 1024;
// A plain piece this small, with nothing waiting for the pool, is kept at once: copying it costs
// less than the trip.
constexpr qint64 smallPiece = 256 * 1024;
// Reading from Qt copies; a turn of the event loop reads at most this much, so that timers and
// input get their turn between slices of a large reply.
constexpr qint64 readSlice = 1024 * 1024;

// Collects one reply's body, in memory or into a file, while watching the idle and whole-transfer
// time-outs and the size bound; a limit or a failed write aborts the reply and leaves its flag set.
// The reply is read on its own thread, but large pieces are copied, inflated (gzip) or written on
// the thread pool, one at a time and in order: while pieces are pending there, the body, the file,
// the inflater and the count are the pool's.
class Transfer : public QObject
{
public:
    // Without a file the body is kept in memory.
    Transfer(QNetworkReply *reply, double idleSecs, qint64 maxBody, QIODevice *file = nullptr)
        : m_reply(reply)
        , m_file(file)
        , m_maxBody(maxBody)
        , m_worker(
              std::make_unique<PieceWorker>([this](const QByteArray &piece) { take(piece); }, [this] { caughtUp(); }))
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(std::max<qint64>(1, qint64(idleSecs * 1000.0)));
        m_total.setSingleShot(true);
        m_total.setInterval(HTTPClient::resourceTimeoutSecs * 1000);
        connect(&m_idle, &QTimer::timeout, this, &Transfer::expire);
        connect(&m_total, &QTimer::timeout, this, &Transfer::expire);
        // The idle clock starts when the request leaves, not while it waits for one of the host's
        // connections behind other requests; the whole-transfer bound counts from the start, so a
        // request that is never reported sent still ends.
        connect(reply, &QNetworkReply::socketStartedConnecting, this, &Transfer::active);
        connect(reply, &QNetworkReply::requestSent, this, &Transfer::active);
        connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::checkLength);
        connect(reply, &QNetworkReply::readyRead, this, [this] { collect(); });
        connect(reply, &QNetworkReply::downloadProgress, this, &Transfer::active);
        m_total.start();
    }

    ~Transfer() override
    {
        // The pool's piece in hand may still use this object's members.
        m_worker.reset();
    }

    // Once the reply has finished: takes whatever arrived after the last readyRead; the future
    // ends when the pool is done with the body.
    QFuture<void> finish()
    {
        collect(true);
        m_finished = true;
        // The transfer is over; what remains is local work, not the network's time.
        m_idle.stop();
        m_total.stop();
        return m_worker->close();
    }

    // The rest after `finish`'s future.
    QByteArray takeBody() { return std::move(m_body); }

    [[nodiscard]] qint64 kept() const { return m_kept; }

    // A gzip body that did not inflate to its end: damaged, or cut short where the length could not tell.
    [[nodiscard]] bool undecodable() const { return m_inflater && m_inflaterFed && !m_inflater->finished(); }

    // Fewer bytes than the announced length: Qt now and then takes a closed connection for the end.
    [[nodiscard]] bool cutShort() const
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() && m_received < length.toLongLong();
    }

    std::atomic<bool> timedOut = false;
    std::atomic<bool> tooLarge = false;
    std::atomic<bool> writeFailed = false;

private:
    void active() { m_idle.start(); }

    void expire()
    {
        timedOut = true;
        m_worker->drop();
        abortLater();
    }

    // Aborting finishes the reply at once, which resumes the awaiting coroutine and ends this
    // object's life; leave the signal handler first. Also called from the pool.
    void abortLater()
    {
        QMetaObject::invokeMethod(
            m_reply, [reply = m_reply] { reply->abort(); }, Qt::QueuedConnection);
    }

    void checkLength()
    {
        active();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBody)
            refuse();
        else if (length.isValid() && !m_file && m_received == 0 && m_reply->rawHeader("Content-Encoding").isEmpty())
            m_body.reserve(qsizetype(length.toLongLong()));
    }

    // `all` reads what is there even while the pool is behind.
    void collect(bool all = false)
    {
        if (stopped() || m_finished)
            return;
        active();
        if (m_reply->bytesAvailable() > 0 && !m_encodingKnown)
            watchEncoding();
        // Paused on purpose: the silence that follows is the pool's, not the server's.
        if (!all && behind()) {
            m_idle.stop();
            return;
        }
        QByteArray raw = all ? m_reply->readAll() : m_reply->read(readSlice);
        if (!all && m_reply->bytesAvailable() > 0 && !m_sliceQueued) {
            m_sliceQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_sliceQueued = false;
                    collect();
                },
                Qt::QueuedConnection);
        }
        if (raw.isEmpty())
            return;
        m_received += raw.size();
        m_inflaterFed = m_inflaterFed || m_inflater;
        // Nothing pending: the pool is done with the body. A file is always written on the pool.
        if (!m_file && !m_inflater && raw.size() <= smallPiece && m_worker->pending() == 0)
            keep(raw);
        else
            m_worker->push(std::move(raw));
    }

    // Whether the pool has too much waiting; if so it calls `collect` again once it caught up.
    [[nodiscard]] bool behind()
    {
        if (m_worker->pending() < maxPending)
            return false;
        m_waiting = true;
        if (m_worker->pending() >= maxPending)
            return true;
        // It caught up meanwhile; a second call from the pool finds nothing more to do.
        m_waiting = false;
        return false;
    }

    // On the pool, after each piece.
    void caughtUp()
    {
        if (m_worker->pending() < maxPending / 2 && m_waiting.exchange(false))
            QMetaObject::invokeMethod(
                this, [this] { collect(); }, Qt::QueuedConnection);
    }

    // On the pool.
    void take(const QByteArray &raw)
    {
        if (m_inflater)
            m_inflater->push(raw);
        else
            keep(raw);
    }

    [[nodiscard]] bool stopped() const { return tooLarge || timedOut || writeFailed; }

    // Qt's own decoding drops the length and so takes a cut connection for the end of the body;
    // gzip is inflated here instead, and must reach the end of its stream.
    void watchEncoding()
    {
        m_encodingKnown = true;
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding != "gzip" && encoding != "x-gzip")
            return;
        m_inflater = std::make_unique<GzipInflater>([this](QByteArrayView piece) { return keep(piece); });
    }

    bool keep(QByteArrayView piece)
    {
        if (piece.isEmpty() || stopped())
            return !stopped();
        if (m_kept + piece.size() > m_maxBody) {
            Disposal::later(std::exchange(m_body, QByteArray()));
            refuse();
            return false;
        }
        if (m_file) {
            if (m_file->write(piece.data(), piece.size()) != piece.size()) {
                writeFailed = true;
                m_worker->drop();
                abortLater();
                return false;
            }
        } else {
            grow(piece.size());
            m_body.append(piece);
        }
        m_kept += piece.size();
        return true;
    }

    // QByteArray's own growth copies a body into a block twice its size, which for a body near the
    // bound would need twice the bound. A large body gets the bound's whole block once instead:
    // only the pages written cost memory.
    void grow(qsizetype more)
    {
        const qint64 needed = qint64(m_body.size()) + more;
        if (needed > m_body.capacity() && needed > largeBody)
            m_body.reserve(qsizetype(m_maxBody));
    }

    // The body itself is left to whoever holds it: the pool may be adding to it.
    void refuse()
    {
        tooLarge = true;
        m_worker->drop();
        abortLater();
    }

    QNetworkReply *m_reply;
    QIODevice *m_file;
    qint64 m_maxBody;
    qint64 m_kept = 0;
    qint64 m_received = 0;
    QByteArray m_body;
    bool m_encodingKnown = false;
    bool m_finished = false;
    bool m_sliceQueued = false;
    bool m_inflaterFed = false;
    std::atomic<bool> m_waiting = false;
    std::unique_ptr<GzipInflater> m_inflater;
    std::unique_ptr<PieceWorker> m_worker;
    QTimer m_idle;
    QTimer m_total;
};

QString secureConnectionText()
{
    return Tr::pick(u"connexion sécurisée impossible (essaie avec http://)"_s,
        u"secure connection impossible (try with http://)"_s);
}

QString tooLargeText()
{
    return Tr::pick(u"réponse trop volumineuse"_s, u"reply too large"_s);
}

QString writeFailedText()
{
    return Tr::pick(u"impossible d'enregistrer la réponse"_s, u"couldn't save the reply"_s);
}

} // namespace

HTTPClient &HTTPClient::shared()
{
    // Never destroyed: replies may still be pending when the application object goes away.
    static HTTPClient *instance = new HTTPClient;
    return *instance;
}

HTTPClient::HTTPClient(qint64 maxBodyBytes)
    : m_manager(std::make_unique<QNetworkAccessManager>())
    , m_maxBody(maxBodyBytes)
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_manager->setAutoDeleteReplies(false);
}

HTTPClient::~HTTPClient() = default;

QByteArray HTTPClient::userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 "
                             "(KHTML, like Gecko) Version/18.0 Mobile/15E148 Safari/604.1");
}

bool HTTPClient::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

QCoro::Task<Result<QByteArray>> HTTPClient::data(const QString &address, double timeoutSecs)
{
    return data(QUrl(address, QUrl::TolerantMode), timeoutSecs);
}

QNetworkReply *HTTPClient::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent());
    // Named here so that Qt leaves the body coded and keeps checking its length (see Transfer).
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt's ratio check would refuse a well-compressed guide file; the size bound guards instead.
    request.setDecompressedSafetyCheckThreshold(-1);
    QNetworkReply *reply = m_manager->get(request);
    reply->setReadBufferSize(readBufferSize);
    return reply;
}

namespace
{

// The failure of a finished transfer, in the order that explains it best; none for a good body.
std::optional<NuvoError> failureOf(const Transfer &transfer, QNetworkReply &reply)
{
    if (transfer.timedOut)
        return NuvoError::timeout();
    if (transfer.tooLarge)
        return NuvoError::network(tooLargeText());
    if (transfer.writeFailed)
        return NuvoError::network(writeFailedText());
    // A 404 also sets an error code; the status is the better answer.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return NuvoError::http(status.toInt());
    if (reply.error() != QNetworkReply::NoError)
        return HTTPClient::map(reply.error());
    if (transfer.cutShort())
        return NuvoError::offline();
    if (transfer.undecodable())
        return HTTPClient::map(QNetworkReply::UnknownContentError);
    return std::nullopt;
}

} // namespace

QCoro::Task<Result<QByteArray>> HTTPClient::data(QUrl url, double timeoutSecs)
{
    if (!isFetchable(url))
        co_return NuvoError::badAddress();
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(get(url));
    Transfer transfer(reply.get(), timeoutSecs, m_maxBody);
    co_await reply.get();
    const QFuture<void> inflated = transfer.finish();
    co_await inflated;
    QByteArray body = transfer.takeBody();
    if (const std::optional<NuvoError> failure = failureOf(transfer, *reply)) {
        Disposal::later(std::move(body));
        co_return *failure;
    }
    co_return body;
}

QCoro::Task<Result<qint64>> HTTPClient::download(QUrl url, double timeoutSecs, QIODevice *file, qint64 maxBytes)
{
    if (!isFetchable(url))
        co_return NuvoError::badAddress();
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(get(url));
    Transfer transfer(reply.get(), timeoutSecs, maxBytes, file);
    co_await reply.get();
    const QFuture<void> written = transfer.finish();
    co_await written;
    // A buffered file reports a full disk only when it writes its buffer out.
    auto *device = qobject_cast<QFileDevice *>(file);
    if (device && !device->flush())
        transfer.writeFailed = true;
    if (const std::optional<NuvoError> failure = failureOf(transfer, *reply))
        co_return *failure;
    co_return transfer.kept();
}

NuvoError HTTPClient::map(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return NuvoError::network(secureConnectionText());
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::RemoteHostClosedError:
        return NuvoError::offline();
    case QNetworkReply::HostNotFoundError:
        return NuvoError::network(Tr::pick(u"serveur introuvable"_s, u"server not found"_s));
    case QNetworkReply::ConnectionRefusedError:
        return NuvoError::network(
            Tr::pick(u"le serveur refuse la connexion"_s, u"the server refuses the connection"_s));
    case QNetworkReply::ProtocolUnknownError:
        return NuvoError::badAddress();
    case QNetworkReply::TimeoutError:
        return NuvoError::timeout();
    default:
        return NuvoError::network(Tr::pick(u"erreur réseau (code %1)"_s, u"network error (code %1)"_s).arg(int(error)));
    }
}
