#pragma once

#include "xmltv.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <deque>
#include <memory>
#include <optional>

class ExpatReader;
class ProgrammeFilter;

namespace XMLTV
{

struct PieceJob;

// Parses the bytes the programme filter passes on, as they come: a large document is cut at its
// programme start tags into pieces parsed side by side on the thread pool, each by its own parser
// given the document's prolog first, and the pieces' results are joined in document order. The
// result is the one a single parser gives: a piece counts only once the piece before it proved to
// end between two top-level elements (it closes with the root's end tag); where one does not, one
// parser reads on from its start. A document with a prolog this cannot vouch for (an internal
// subset, another root, an encoding not ASCII-based) is read by one parser throughout.
class PieceParser
{
public:
    // pieceBytes: the size a piece grows to before it is cut; 0 reads with one parser throughout.
    PieceParser(QSet<QByteArray> wanted, qint64 from, qint64 to, qsizetype pieceBytes);
    ~PieceParser();
    PieceParser(const PieceParser &) = delete;
    PieceParser &operator=(const PieceParser &) = delete;

    // The filter whose sink feed() is, for where it may cut.
    void watch(const ProgrammeFilter *filter) { m_filter = filter; }
    // The next bytes passed on; false once the document proved malformed.
    bool feed(QByteArrayView bytes);
    // After the last bytes: what the document gave.
    [[nodiscard]] Reading finish();
    // How many pieces parsed on their own were joined into the result.
    [[nodiscard]] qsizetype piecesJoined() const { return m_joined; }

private:
    enum class Mode { Pieces, OneParser, Stopped };
    enum class Prolog { Found, NeedMore, Unsafe };

    void cutIfDue();
    void submit(std::shared_ptr<PieceJob> job);
    // Takes the results of the pieces parsed, the oldest first; with wait, all of them.
    void settle(bool wait);
    void take(const std::shared_ptr<PieceJob> &job);
    // One parser reads on from the start of the given piece (the current one when null).
    void readOnFrom(std::shared_ptr<PieceJob> job);
    bool feedOne(QByteArrayView bytes);
    // at: where the document proved malformed, in bytes passed on.
    void stopAt(qint64 at);
    void cancelJobs();
    [[nodiscard]] Prolog findProlog();

    QSet<QByteArray> m_wanted;
    qint64 m_from;
    qint64 m_to;
    qsizetype m_pieceBytes;
    const ProgrammeFilter *m_filter = nullptr;
    Mode m_mode = Mode::Pieces;

    // The document's bytes up to and with its root start tag, once found.
    std::shared_ptr<const QByteArray> m_prolog;
    qsizetype m_joined = 0;
    qint64 m_passed = 0;
    qsizetype m_prologLength = 0;
    std::shared_ptr<PieceJob> m_piece;
    std::deque<std::shared_ptr<PieceJob>> m_jobs;
    qsizetype m_maxJobs = 2;

    std::unique_ptr<Collector> m_result;
    // The parser reading on alone, with its collector.
    std::unique_ptr<Collector> m_oneCollector;
    std::unique_ptr<ExpatReader> m_oneReader;
    // Where the document proved malformed, in bytes passed on, if it did.
    std::optional<qint64> m_failedAt;
};

} // namespace XMLTV
