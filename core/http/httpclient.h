#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QIODevice>
#include <QNetworkReply>
#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// The core's one HTTP client: plain GETs with a fixed browser User-Agent, never answered from a
// local cache, failures mapped to NuvoError. Lives on the thread that created it (the main thread
// for `shared()`); call `data` from that thread. No retry, no logging: a request fails once.
class HTTPClient final
{
public:
    // Replies longer than this stop with an error instead of exhausting memory.
    static constexpr qint64 maxBodySize = qint64(512) * 1024 * 1024;
    // The whole transfer's bound, beside the caller's idle time-out.
    static constexpr int resourceTimeoutSecs = 300;

    // The shared instance, created on first use and kept for the whole run.
    [[nodiscard]] static HTTPClient &shared();

    explicit HTTPClient(qint64 maxBodyBytes = maxBodySize);
    ~HTTPClient();
    HTTPClient(const HTTPClient &) = delete;
    HTTPClient &operator=(const HTTPClient &) = delete;

    [[nodiscard]] static QByteArray userAgent();

    // One GET; the body, or `http(status)` for a status outside 200...299, or the mapped failure.
    // `timeoutSecs` bounds the wait for each next piece of the reply, counted from the moment the
    // request goes out (connection and headers included, a wait for a free connection to the host
    // not). Only http and https are fetched: anything else is `badAddress`.
    [[nodiscard]] QCoro::Task<Result<QByteArray>> data(QUrl url, double timeoutSecs);
    // The same for an address as text; a text that forms no URL is `badAddress`.
    [[nodiscard]] QCoro::Task<Result<QByteArray>> data(const QString &address, double timeoutSecs);

    // The same GET for bodies too large for memory: the body (inflated when the server coded it
    // with gzip) is written to `file` as it arrives; the number of bytes written, or the failures
    // of `data`, "reply too large" beyond `maxBytes`, or a failed write. On failure the file holds
    // a part of the body. `file` must stay open until the task ends.
    [[nodiscard]] QCoro::Task<Result<qint64>> download(QUrl url, double timeoutSecs, QIODevice *file, qint64 maxBytes);

    // Qt's failure codes onto the error cases. The texts are fixed: Qt's own error strings carry
    // the whole address, credentials included.
    [[nodiscard]] static NuvoError map(QNetworkReply::NetworkError error);

    // An address this client fetches: valid, http or https, with a host.
    [[nodiscard]] static bool isFetchable(const QUrl &url);

private:
    [[nodiscard]] QNetworkReply *get(const QUrl &url);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    qint64 m_maxBody;
};
