#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

// Gives a few bytes per read, as a slow network or pipe would: at most `step` bytes, or a size of
// 1 to `step` drawn from `seed` when one is given, so that a reader sees many pieces.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray &data, qint64 step, std::optional<unsigned> seed = std::nullopt)
        : m_data(data)
        , m_step(step)
        , m_random(seed.value_or(0))
        , m_drawn(seed.has_value())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 step = m_drawn ? qint64(1 + m_random() % quint64(m_step)) : m_step;
        const qint64 n = std::min({ max, step, qint64(m_data.size()) - m_at });
        std::memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n > 0 ? n : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_step;
    std::mt19937 m_random;
    bool m_drawn;
    qint64 m_at = 0;
};
