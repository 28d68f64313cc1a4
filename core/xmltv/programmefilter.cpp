#include "programmefilter.h"

#include "markup.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Bytes that decide what markup a "<" opens: "</programme" and one more.
constexpr qsizetype lookahead = 12;
// A start tag longer than this is no guide's: the filter steps aside and lets the parser judge.
constexpr qsizetype maxHeldBack = 1024 * 1024;

// The first "<" at or after pos that may open markup the filter cares about: "<!", "<?", "<p" or
// "</p". Sixteen bytes at a time where SSE2 is there; the tags of a programme's details (title,
// desc, credits, ...) never stop the search. Returns -1 when there is none; a "<" among the last
// two bytes is returned, for the caller to look at once more bytes came.
qsizetype findMarkup(QByteArrayView b, qsizetype pos)
{
    const char *data = b.data();
    const qsizetype n = b.size();
    qsizetype i = pos;
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i bang = _mm_set1_epi8('!');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i p = _mm_set1_epi8('p');
    const __m128i slash = _mm_set1_epi8('/');
    for (; i + 18 <= n; i += 16) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 2));
        const __m128i next = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v1, bang), _mm_cmpeq_epi8(v1, question)),
            _mm_or_si128(_mm_cmpeq_epi8(v1, p), _mm_and_si128(_mm_cmpeq_epi8(v1, slash), _mm_cmpeq_epi8(v2, p))));
        const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v0, lt), next));
        if (mask)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < n; ++i) {
        if (data[i] != '<')
            continue;
        if (i + 2 >= n)
            return i;
        const char c1 = data[i + 1];
        if (c1 == '!' || c1 == '?' || c1 == 'p' || (c1 == '/' && data[i + 2] == 'p'))
            return i;
    }
    return -1;
}

// The name, then a character that can follow an element name in a tag.
bool opensTag(QByteArrayView rest, QByteArrayView name)
{
    if (rest.size() <= name.size() || !rest.startsWith(name))
        return false;
    const char next = rest[name.size()];
    return Markup::isSpace(next) || next == '>' || next == '/';
}

qsizetype skipSpaces(QByteArrayView s, qsizetype i)
{
    while (i < s.size() && Markup::isSpace(s[i]))
        ++i;
    return i;
}

// What a start tag says of its channel: absent, a plain value, or something only the parser can
// read (an entity, a control character, bytes outside ASCII, a malformed tag).
enum class Channel { Absent, Plain, Unclear };

Channel channelOf(QByteArrayView tag, QByteArrayView &value)
{
    constexpr qsizetype nameLength = 10; // "<programme"
    qsizetype i = nameLength;
    bool found = false;
    while (true) {
        i = skipSpaces(tag, i);
        if (i >= tag.size() || tag[i] == '>' || tag[i] == '/')
            break;
        const qsizetype nameStart = i;
        while (i < tag.size() && !Markup::isSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/')
            ++i;
        const QByteArrayView name = tag.sliced(nameStart, i - nameStart);
        i = skipSpaces(tag, i);
        if (i >= tag.size() || tag[i] != '=')
            return Channel::Unclear;
        i = skipSpaces(tag, i + 1);
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            return Channel::Unclear;
        const qsizetype close = tag.indexOf(tag[i], i + 1);
        if (close < 0)
            return Channel::Unclear;
        if (name == "channel") {
            value = tag.sliced(i + 1, close - i - 1);
            found = true;
        }
        i = close + 1;
    }
    if (!found)
        return Channel::Absent;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '&' || c == '<')
            return Channel::Unclear;
    }
    return Channel::Plain;
}

} // namespace

ProgrammeFilter::ProgrammeFilter(QSet<QByteArray> wanted, Sink sink)
    : m_wanted(std::move(wanted))
    , m_sink(std::move(sink))
{
}

bool ProgrammeFilter::push(QByteArrayView bytes)
{
    if (m_stopped)
        return false;
    if (m_carry.isEmpty())
        return process(bytes, false);
    m_carry.append(bytes);
    const QByteArray held = std::exchange(m_carry, {});
    return process(held, false);
}

bool ProgrammeFilter::finish()
{
    if (m_stopped)
        return false;
    const QByteArray held = std::exchange(m_carry, {});
    return process(held, true);
}

bool ProgrammeFilter::emit(QByteArrayView bytes)
{
    if (bytes.isEmpty() || m_stopped)
        return !m_stopped;
    m_passed += bytes.size();
    if (!m_sink(bytes))
        m_stopped = true;
    return !m_stopped;
}

bool ProgrammeFilter::process(QByteArrayView b, bool last)
{
    m_runStart = 0;
    if (!m_started) {
        if (b.size() < 2 && !last) {
            m_carry = b.toByteArray();
            return true;
        }
        m_started = true;
        if (b.size() >= 2 && Markup::looksLikeUtf16(b))
            m_state = State::Off;
    }
    qsizetype pos = 0;
    while (pos < b.size() && !m_stopped) {
        const Step s = step(b, pos, last);
        if (!s.needMore) {
            pos = s.next;
            continue;
        }
        if (b.size() - s.next > maxHeldBack) {
            // Held back too long: let the parser have the bytes as they are from here on.
            if (!m_skipping) {
                m_state = State::Off;
                pos = s.next;
                continue;
            }
            return emit({}); // inside a dropped programme: drop them
        }
        if (passing())
            emit(b.sliced(m_runStart, s.next - m_runStart));
        m_carry = b.sliced(s.next).toByteArray();
        return !m_stopped;
    }
    if (passing())
        emit(b.sliced(m_runStart, pos - m_runStart));
    return !m_stopped;
}

ProgrammeFilter::Step ProgrammeFilter::step(QByteArrayView b, qsizetype pos, bool last)
{
    switch (m_state) {
    case State::Off:
        return { b.size() };
    case State::Comment:
        return until(b, pos, "-->", last);
    case State::CData:
        return until(b, pos, "]]>", last);
    case State::Instruction:
        return until(b, pos, "?>", last);
    case State::Doctype:
        return doctype(b, pos);
    case State::Text:
    case State::Skip:
        break;
    }
    const qsizetype at = findMarkup(b, pos);
    if (at < 0)
        return { b.size() };
    return markup(b, at, last);
}

ProgrammeFilter::Step ProgrammeFilter::markup(QByteArrayView b, qsizetype at, bool last)
{
    const QByteArrayView rest = b.sliced(at);
    if (rest.size() < lookahead && !last)
        return { at, true };
    // Most tags of a guide are neither of the kinds below: one look at the next byte settles them.
    switch (rest.size() > 1 ? rest[1] : '\0') {
    case '!':
        if (rest.startsWith("<!--")) {
            enter(State::Comment);
            return { at + 4 };
        }
        if (rest.startsWith("<![CDATA[")) {
            enter(State::CData);
            return { at + 9 };
        }
        if (m_state == State::Text && rest.startsWith("<!DOCTYPE")) {
            enter(State::Doctype);
            return { at + 9 };
        }
        break;
    case '?':
        enter(State::Instruction);
        return { at + 2 };
    case 'p':
        if (opensTag(rest, "<programme"))
            return programmeStart(b, at, last);
        break;
    case '/':
        if (m_state == State::Skip && opensTag(rest, "</programme"))
            return programmeEnd(b, at, last);
        break;
    default:
        break;
    }
    return { at + 1 };
}

ProgrammeFilter::Step ProgrammeFilter::programmeStart(QByteArrayView b, qsizetype at, bool last)
{
    const qsizetype end = Markup::tagEnd(b, at);
    if (end < 0)
        return last ? Step { b.size() } : Step { at, true };
    // Judged by its length alone, as a tag held back that long is, so that the reads do not matter.
    if (end - at >= maxHeldBack) {
        if (m_skipping)
            return { end + 1 };
        enter(State::Off);
        return { at };
    }
    const bool selfClosing = b[end - 1] == '/';
    if (m_state == State::Skip) {
        m_depth += selfClosing ? 0 : 1;
        return { end + 1 };
    }
    if (!dropped(b.sliced(at, end + 1 - at))) {
        if (m_state == State::Text)
            m_lastProgrammeAt = m_passed + (at - m_runStart);
        return { end + 1 };
    }
    emit(b.sliced(m_runStart, at - m_runStart));
    m_runStart = end + 1;
    if (!m_droppedAny)
        m_firstDropAt = m_passed;
    m_droppedAny = true;
    if (!selfClosing) {
        m_skipping = true;
        m_depth = 1;
        enter(State::Skip);
    }
    return { end + 1 };
}

ProgrammeFilter::Step ProgrammeFilter::programmeEnd(QByteArrayView b, qsizetype at, bool last)
{
    const qsizetype end = b.indexOf('>', at);
    if (end < 0)
        return last ? Step { b.size() } : Step { at, true };
    // One held back that long would have been dropped unread.
    if (end - at >= maxHeldBack)
        return { end + 1 };
    if (--m_depth == 0) {
        m_skipping = false;
        m_runStart = end + 1;
        enter(State::Text);
    }
    return { end + 1 };
}

ProgrammeFilter::Step ProgrammeFilter::until(QByteArrayView b, qsizetype pos, QByteArrayView terminator, bool last)
{
    const qsizetype at = b.indexOf(terminator, pos);
    if (at >= 0) {
        enter(m_skipping ? State::Skip : State::Text);
        return { at + terminator.size() };
    }
    if (last)
        return { b.size() };
    // The terminator may be cut by the end of these bytes: keep its possible beginning.
    return { std::max(pos, b.size() - (terminator.size() - 1)), true };
}

ProgrammeFilter::Step ProgrammeFilter::doctype(QByteArrayView b, qsizetype pos)
{
    for (qsizetype i = pos; i < b.size(); ++i) {
        const char c = b[i];
        if (m_quote) {
            m_quote = c == m_quote ? 0 : m_quote;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            // Entities declared here could hold markup: leave such a document to the parser.
            enter(State::Off);
            return { i + 1 };
        } else if (c == '>') {
            enter(State::Text);
            return { i + 1 };
        }
    }
    return { b.size() };
}

bool ProgrammeFilter::dropped(QByteArrayView startTag) const
{
    QByteArrayView value;
    switch (channelOf(startTag, value)) {
    case Channel::Absent:
        return true;
    case Channel::Unclear:
        return false;
    case Channel::Plain:
        break;
    }
    return !m_wanted.contains(QByteArray::fromRawData(value.data(), value.size()));
}
