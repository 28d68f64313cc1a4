#include "httpclient.h"

#include "common/gzipinflater.h"
#include "text/tr.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

using namespace Qt::StringLiterals;

namespace
{

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Collects one reply's body while watching the idle and whole-transfer time-outs and the size
// bound; either limit aborts the reply and leaves its flag set.
class Transfer : public QObject
{
public:
    Transfer(QNetworkReply *reply, double idleSecs, qint64 maxBody)
        : m_reply(reply)
        , m_maxBody(maxBody)
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(std::max<qint64>(1, qint64(idleSecs * 1000.0)));
        m_total.setSingleShot(true);
        m_total.setInterval(HTTPClient::resourceTimeoutSecs * 1000);
        connect(&m_idle, &QTimer::timeout, this, &Transfer::expire);
        connect(&m_total, &QTimer::timeout, this, &Transfer::expire);
        connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::checkLength);
        connect(reply, &QNetworkReply::readyRead, this, &Transfer::collect);
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { m_idle.start(); });
        m_idle.start();
        m_total.start();
    }

    // Whatever arrived after the last readyRead.
    QByteArray takeBody()
    {
        collect();
        return std::move(m_body);
    }

    // A gzip body that did not inflate to its end: damaged, or cut short where the length could not tell.
    [[nodiscard]] bool undecodable() const { return m_inflater && m_inflaterFed && !m_inflater->finished(); }

    bool timedOut = false;
    bool tooLarge = false;

private:
    void expire()
    {
        timedOut = true;
        abortLater();
    }

    // Aborting finishes the reply at once, which resumes the awaiting coroutine and ends this
    // object's life; leave the signal handler first.
    void abortLater()
    {
        QMetaObject::invokeMethod(
            m_reply, [reply = m_reply] { reply->abort(); }, Qt::QueuedConnection);
    }

    void checkLength()
    {
        m_idle.start();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBody)
            refuse();
    }

    void collect()
    {
        if (tooLarge || timedOut)
            return;
        m_idle.start();
        if (m_reply->bytesAvailable() > 0 && !m_encodingKnown)
            watchEncoding();
        if (m_inflater) {
            const QByteArray raw = m_reply->readAll();
            m_inflaterFed = m_inflaterFed || !raw.isEmpty();
            m_inflater->push(raw);
            return;
        }
        if (m_body.size() + m_reply->bytesAvailable() > m_maxBody)
            return refuse();
        m_body += m_reply->readAll();
    }

    // Qt's own decoding drops the length and so takes a cut connection for the end of the body;
    // gzip is inflated here instead, and must reach the end of its stream.
    void watchEncoding()
    {
        m_encodingKnown = true;
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding != "gzip" && encoding != "x-gzip")
            return;
        m_inflater = std::make_unique<GzipInflater>([this](QByteArrayView piece) {
            if (m_body.size() + piece.size() > m_maxBody) {
                refuse();
                return false;
            }
            m_body.append(piece);
            return true;
        });
    }

    void refuse()
    {
        tooLarge = true;
        m_body.clear();
        abortLater();
    }

    QNetworkReply *m_reply;
    qint64 m_maxBody;
    QByteArray m_body;
    bool m_encodingKnown = false;
    bool m_inflaterFed = false;
    std::unique_ptr<GzipInflater> m_inflater;
    QTimer m_idle;
    QTimer m_total;
};

QString secureConnectionText()
{
    return T(u"connexion sécurisée impossible (essaie avec http://)"_s,
        u"secure connection impossible (try with http://)"_s);
}

QString tooLargeText()
{
    return T(u"réponse trop volumineuse"_s, u"reply too large"_s);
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

QCoro::Task<Result<QByteArray>> HTTPClient::data(QUrl url, double timeoutSecs)
{
    if (!isFetchable(url))
        co_return NuvoError::badAddress();

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent());
    // Named here so that Qt leaves the body coded and keeps checking its length (see Transfer).
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt's ratio check would refuse a well-compressed guide file; the size bound guards instead.
    request.setDecompressedSafetyCheckThreshold(-1);

    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(m_manager->get(request));
    Transfer transfer(reply.get(), timeoutSecs, m_maxBody);
    co_await reply.get();

    QByteArray body = transfer.takeBody();
    if (transfer.timedOut)
        co_return NuvoError::timeout();
    if (transfer.tooLarge)
        co_return NuvoError::network(tooLargeText());
    // A 404 also sets an error code; the status is the better answer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        co_return NuvoError::http(status.toInt());
    if (reply->error() != QNetworkReply::NoError)
        co_return map(reply->error());
    if (transfer.undecodable())
        co_return map(QNetworkReply::UnknownContentError);
    co_return body;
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
        return NuvoError::network(T(u"serveur introuvable"_s, u"server not found"_s));
    case QNetworkReply::ConnectionRefusedError:
        return NuvoError::network(T(u"le serveur refuse la connexion"_s, u"the server refuses the connection"_s));
    case QNetworkReply::ProtocolUnknownError:
        return NuvoError::badAddress();
    case QNetworkReply::TimeoutError:
        return NuvoError::timeout();
    default:
        return NuvoError::network(T(u"erreur réseau (code %1)"_s, u"network error (code %1)"_s).arg(int(error)));
    }
}
