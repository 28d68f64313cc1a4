#pragma once

#include "catalog/programme.h"
#include "http/httpclient.h"
#include "xtream/xtreamaccount.h"

#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// An account paired with the HTTP client that fetches from its player API. Copies are cheap and
// a running request keeps its own copy, so the client may go away before the reply arrives.
struct XtreamClient {
    XtreamAccount account;
    HTTPClient *http = &HTTPClient::shared();

    // One API request; `badAddress` when no API address can be formed, else HTTPClient's result.
    [[nodiscard]] QCoro::Task<Result<QByteArray>> get(
        std::optional<QString> action, QList<XtreamAccount::Param> params, double timeoutSecs) const;

    // The same request with its body written to `file` as it arrives (HTTPClient::download).
    [[nodiscard]] QCoro::Task<Result<qint64>> download(
        std::optional<QString> action, QList<XtreamAccount::Param> params, double timeoutSecs, QIODevice *file) const;

    // The next programmes of a live stream (get_short_epg, 15 s). A reply that is no guide gives
    // an empty list; only the request's own failure is an error.
    [[nodiscard]] QCoro::Task<Result<QList<Programme>>> shortEPG(const QString &streamId, int limit) const;
};
