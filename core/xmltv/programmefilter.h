#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>

#include <functional>

// Drops the programmes of channels nobody asked for before the XML parser sees them: most of a
// large guide belongs to other channels, and skipping their bytes is many times cheaper than
// parsing them. Only plain cases are dropped: a programme whose channel attribute is ASCII text
// (no entity, no control character) outside the wanted set, or one without a channel attribute.
// Everything else, comments, CDATA sections and processing instructions included, passes
// unchanged; a document type with an internal subset, or a UTF-16 document, turns the filter off.
class ProgrammeFilter
{
public:
    // Receives the bytes that pass, in order; returning false stops the filter.
    using Sink = std::function<bool(QByteArrayView)>;

    // wanted: channel ids as UTF-8.
    ProgrammeFilter(QSet<QByteArray> wanted, Sink sink);

    // Feeds the next bytes of the document; false once the sink stopped.
    bool push(QByteArrayView bytes);
    // Hands over what was held back at the end of the document.
    bool finish();
    // Whether a programme was dropped so far (the parser never saw it).
    [[nodiscard]] bool droppedAny() const { return m_droppedAny; }
    // Where, counted in bytes passed on, the first programme dropped would have begun: a parser
    // that failed at or after this place would have met it.
    [[nodiscard]] qint64 firstDropAt() const { return m_firstDropAt; }
    // Where, counted in bytes passed on, the latest programme start tag passed on outside
    // comments, CDATA sections and instructions begins; -1 before the first. A place the passed
    // bytes may be cut for parsing in pieces.
    [[nodiscard]] qint64 lastProgrammeAt() const { return m_lastProgrammeAt; }

private:
    enum class State { Text, Comment, CData, Instruction, Doctype, Skip, Off };

    // Where processing stopped, and whether it stopped for want of bytes.
    struct Step {
        qsizetype next;
        bool needMore = false;
    };

    bool process(QByteArrayView bytes, bool last);
    [[nodiscard]] Step step(QByteArrayView b, qsizetype pos, bool last);
    [[nodiscard]] Step markup(QByteArrayView b, qsizetype at, bool last);
    [[nodiscard]] Step programmeStart(QByteArrayView b, qsizetype at, bool last);
    [[nodiscard]] Step programmeEnd(QByteArrayView b, qsizetype at, bool last);
    [[nodiscard]] Step until(QByteArrayView b, qsizetype pos, QByteArrayView terminator, bool last);
    [[nodiscard]] Step doctype(QByteArrayView b, qsizetype pos);
    [[nodiscard]] bool dropped(QByteArrayView startTag) const;
    [[nodiscard]] bool passing() const { return m_state == State::Off || !m_skipping; }
    void enter(State state) { m_state = state; }
    bool emit(QByteArrayView bytes);

    QSet<QByteArray> m_wanted;
    Sink m_sink;
    State m_state = State::Text;
    // Inside a dropped programme (the comment, CDATA and instruction states keep it).
    bool m_skipping = false;
    // Programmes open inside the dropped one (not valid XMLTV, but well-formed XML).
    int m_depth = 0;
    // The quote a document type declaration is inside, if any.
    char m_quote = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_droppedAny = false;
    qint64 m_passed = 0;
    qint64 m_firstDropAt = 0;
    qint64 m_lastProgrammeAt = -1;
    // Where the current run of passing bytes began in the buffer being processed.
    qsizetype m_runStart = 0;
    QByteArray m_carry;
};
