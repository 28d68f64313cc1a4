#pragma once

#include <QByteArray>
#include <QFuture>
#include <functional>
#include <memory>

// Hands byte pieces from one thread to the thread pool, where they are worked on one at a time,
// in the order given: a large body is copied, inflated or written there, never on the thread that
// reads it from the network. `work` and `worked` run on a pool thread.
class PieceWorker
{
public:
    using Work = std::function<void(const QByteArray &)>;

    // `worked` is told after each piece, once `pending` has dropped by its size.
    explicit PieceWorker(Work work, std::function<void()> worked = {});
    // Drops the pieces not yet taken, then waits for the one in hand: `work` never runs afterwards.
    ~PieceWorker();
    PieceWorker(const PieceWorker &) = delete;
    PieceWorker &operator=(const PieceWorker &) = delete;

    void push(QByteArray piece);
    // Bytes handed over whose work has not ended; 0 means the pool is done with everything so far.
    [[nodiscard]] qint64 pending() const;
    // No more pieces come; the future ends once the work on those handed over has ended.
    [[nodiscard]] QFuture<void> close();
    // Drops the pieces not yet taken; the one in hand is finished.
    void drop();

private:
    struct Shared;
    static void drain(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> m_shared;
};
