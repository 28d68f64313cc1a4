#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

struct z_stream_s;

// Inflates one gzip member handed over in pieces, passing the output on in pieces, so that a large
// guide never has to sit in memory whole. The header is skipped by hand and the body inflated raw;
// the trailer's CRC and size are not checked.
class GzipInflater
{
public:
    // Receives each inflated piece; returning false stops the inflation.
    using Sink = std::function<bool(QByteArrayView)>;

    explicit GzipInflater(Sink sink);
    ~GzipInflater();
    GzipInflater(const GzipInflater &) = delete;
    GzipInflater &operator=(const GzipInflater &) = delete;

    // Feeds the next compressed bytes; false once the data proved not to inflate or the sink stopped.
    bool push(QByteArrayView input);
    // Whether the DEFLATE body ended properly (bytes after it are ignored).
    [[nodiscard]] bool finished() const { return m_state == State::Done; }
    [[nodiscard]] bool failed() const { return m_state == State::Failed; }

    // Length of the gzip header at the start of the data, or -1 when the data ends inside it.
    [[nodiscard]] static qsizetype headerLength(QByteArrayView data);

private:
    enum class State { Header, Body, Done, Failed, Stopped };

    bool inflateBody(QByteArrayView input);

    Sink m_sink;
    State m_state = State::Header;
    QByteArray m_header;
    z_stream_s *m_zs = nullptr;
    QByteArray m_out;
};
