#pragma once

#include <QByteArray>

#include <functional>
#include <zlib.h>

// Deflates into one gzip member what `next` yields until it yields nothing, handing each piece of
// output to `write` as it comes, so bodies far larger than memory can be sent. False once `write`
// fails.
bool gzipStream(const std::function<QByteArray()> &next, const std::function<bool(const QByteArray &)> &write,
    int level = Z_DEFAULT_COMPRESSION);

// `raw` as one gzip member.
QByteArray gzip(const QByteArray &raw, int level = Z_DEFAULT_COMPRESSION);
