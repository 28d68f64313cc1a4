/*
 * Turns a list of movies or series into display order: provider, most recent, by title or best
 * rated. The sort functions go through `orderOf`, which computes one key per item and then
 * stable-sorts positions instead of the items themselves. Titles get the richest key: the folded
 * name is encoded as bytes whose plain order already ranks digit runs by value, and the first
 * eight bytes are also kept as an integer for quick comparisons. `titleKey` and `compareTitles`
 * must agree on that encoding, since the sort tries the integer first and the full key only on a
 * tie. The remaining functions give each order its stored text and its translated label.
 */
#include "catalogsort.h"

#include "text/texttools.h"
#include "text/tr.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace CatalogSorting
{

QString rawValue(CatalogSort sort)
{
    switch (sort) {
    case CatalogSort::provider:
        return QStringLiteral("provider");
    case CatalogSort::recent:
        return QStringLiteral("recent");
    case CatalogSort::title:
        return QStringLiteral("title");
    case CatalogSort::rating:
        return QStringLiteral("rating");
    }
    return {};
}

// Goes through `rawValue` for each case, so the texts are written in one place and both directions
// stay in step. Unknown or empty text gives no value.
std::optional<CatalogSort> fromRawValue(QStringView raw)
{
    for (CatalogSort sort : allCases) {
        if (raw == rawValue(sort))
            return sort;
    }
    return std::nullopt;
}

QString label(CatalogSort sort)
{
    switch (sort) {
    case CatalogSort::provider:
        return Tr::pick(QStringLiteral("Ordre du fournisseur"), QStringLiteral("Provider order"));
    case CatalogSort::recent:
        return Tr::pick(QStringLiteral("Ajouts récents"), QStringLiteral("Recently added"));
    case CatalogSort::title:
        return Tr::pick(QStringLiteral("Titre (A → Z)"), QStringLiteral("Title (A → Z)"));
    case CatalogSort::rating:
        return Tr::pick(QStringLiteral("Mieux notés"), QStringLiteral("Top rated"));
    }
    return {};
}

QString menuLabel(CatalogSort sort)
{
    return sort == CatalogSort::provider ? Tr::pick(QStringLiteral("Trier"), QStringLiteral("Sort")) : label(sort);
}

namespace
{

// Maps UTF-16 units so that comparing them gives code point order: surrogates move above U+FFFF.
inline char16_t inCodePointOrder(char16_t unit)
{
    // U+E000..U+FFFF slide down to 0xD800..0xF7FF and surrogates go up to 0xF800..0xFFFF. For
    // example 0xFF01 becomes 0xF701 and the surrogate 0xD83D becomes 0xF83D, so the character
    // beyond U+FFFF sorts last, as its code point requires.
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

// Only ASCII digits count, unlike `QChar::isDigit`: `appendNumber` writes each digit as a single
// byte.
inline bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Characters below "0" move up by one, so that no key byte is zero and the number marker fits
// between "/" and ":"; digits never stand alone. The form is UTF-8's, which keeps the order of
// code points (a lone surrogate counts by its own value).
constexpr char32_t numberMarker = 0x31;

void appendCharacter(QByteArray &key, char32_t c)
{
    // "/" (0x2F) becomes 0x30, just under the marker 0x31, while ":" stays at 0x3A. The shift
    // cannot collide with "0", because `numericKey` sends digits to `appendNumber`.
    if (c < 0x30)
        ++c;
    if (c < 0x80) {
        key.append(char(c));
    } else if (c < 0x800) {
        key.append(char(0xC0 | (c >> 6)));
        key.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        key.append(char(0xE0 | (c >> 12)));
        key.append(char(0x80 | ((c >> 6) & 0x3F)));
        key.append(char(0x80 | (c & 0x3F)));
    } else {
        key.append(char(0xF0 | (c >> 18)));
        key.append(char(0x80 | ((c >> 12) & 0x3F)));
        key.append(char(0x80 | ((c >> 6) & 0x3F)));
        key.append(char(0x80 | (c & 0x3F)));
    }
}

// A digit run without its leading zeros: the marker, its length (longer is larger), its digits.
void appendNumber(QByteArray &key, QStringView digits)
{
    // "7" gives 31 01 37 and "12" gives 31 02 31 32, so 7 comes first on the length byte alone.
    // Equal lengths fall through to the digits, whose byte order is their numeric order. The
    // caller must have removed the leading zeros, or the length would no longer reflect the size
    // of the number.
    key.append(char(numberMarker));
    const auto length = quint32(digits.size());
    if (length < 0xFF) {
        key.append(char(length));
    } else {
        // 0xFF announces a four-byte length, highest byte first, so runs of 255 digits or more
        // rank above the shorter ones and still by length among themselves.
        key.append(char(0xFF));
        for (int shift = 24; shift >= 0; shift -= 8)
            key.append(char((length >> shift) & 0xFF));
    }
    for (QChar digit : digits)
        key.append(char(digit.unicode()));
}

quint64 prefixOf(const QByteArray &key)
{
    // The first byte lands in the highest position, so comparing integers equals comparing bytes.
    // A short key is padded with zeros: "a" gives 0x6100000000000000, below "ab" at
    // 0x6162000000000000. The `quint8` cast prevents a byte above 0x7F from being sign-extended
    // over the others.
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? quint8(key[i]) : 0);
    return prefix;
}

// The sort key of the recent order: an undated item counts as the first day of year 1.
qint64 dateKey(const std::optional<QDateTime> &date)
{
    // The recent order is descending, so this low value sends undated items to the end.
    static const qint64 distantPast = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return date && date->isValid() ? date->toMSecsSinceEpoch() : distantPast;
}

// A missing rating counts as 0; so does a NaN, which would make the order inconsistent.
double ratingKey(const std::optional<double> &rating)
{
    return rating && !std::isnan(*rating) ? *rating : 0.0;
}

const std::optional<QDateTime> &dateOf(const Movie &movie)
{
    return movie.added;
}
const std::optional<QDateTime> &dateOf(const Series &series)
{
    return series.lastModified;
}

// Folding dominates the title order on long lists, so long lists fold on every core.
template <typename Make> void fillTitleKeys(std::vector<TitleKey> &keys, Make make)
{
    // 5000 keys make chunks starting at 0, 2048 and 4096, the last one ending at 5000. Chunks
    // never overlap, so the threads write to `keys` without a lock; `make` must be callable from
    // several threads at once.
    constexpr size_t chunk = 2048;
    if (keys.size() <= chunk) {
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = make(i);
        return;
    }
    std::vector<size_t> starts;
    for (size_t start = 0; start < keys.size(); start += chunk)
        starts.push_back(start);
    // Blocks until every chunk is done, which keeps the locals captured by reference alive for the
    // workers.
    QtConcurrent::blockingMap(starts, [&](size_t start) {
        const size_t end = std::min(start + chunk, keys.size());
        for (size_t i = start; i < end; ++i)
            keys[i] = make(i);
    });
}

template <typename Key, typename Before> QList<qsizetype> stableOrder(const std::vector<Key> &keys, Before before)
{
    QList<qsizetype> positions(qsizetype(keys.size()));
    // Starting from 0, 1, 2... is what makes the stable sort leave tied items in delivered order.
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    std::stable_sort(positions.begin(), positions.end(),
        [&](qsizetype a, qsizetype b) { return before(keys[size_t(a)], keys[size_t(b)]); });
    return positions;
}

// Sorts (prefix, position) pairs so that most comparisons stay inside one array.
QList<qsizetype> titleOrder(const std::vector<TitleKey> &keys)
{
    struct Slot {
        quint64 prefix;
        qsizetype position;
    };
    std::vector<Slot> slots;
    slots.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        slots.push_back({ keys[i].prefix, qsizetype(i) });
    std::stable_sort(slots.begin(), slots.end(), [&](const Slot &a, const Slot &b) {
        // Settles most pairs without touching `keys`. Folded texts "episode 1" and "episode 2"
        // share their first eight bytes and so need the full comparison.
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return compareTitles(keys[size_t(a.position)], keys[size_t(b.position)]) < 0;
    });
    QList<qsizetype> positions;
    positions.reserve(qsizetype(slots.size()));
    for (const Slot &slot : slots)
        positions.append(slot.position);
    return positions;
}

template <typename Item> QList<qsizetype> orderOf(const QList<Item> &items, CatalogSort sort)
{
    switch (sort) {
    // Leaves the switch for the identity order built at the end.
    case CatalogSort::provider:
        break;
    case CatalogSort::recent: {
        std::vector<qint64> keys;
        keys.reserve(size_t(items.size()));
        for (const Item &item : items)
            keys.push_back(dateKey(dateOf(item)));
        return stableOrder(keys, [](qint64 a, qint64 b) { return a > b; });
    }
    case CatalogSort::title: {
        std::vector<TitleKey> keys(size_t(items.size()));
        fillTitleKeys(keys, [&](size_t i) { return titleKey(items[qsizetype(i)].name); });
        return titleOrder(keys);
    }
    // Ratings 7.5, none and 8.1 give keys 7.5, 0 and 8.1, hence positions 2, 0, 1.
    case CatalogSort::rating: {
        std::vector<double> keys;
        keys.reserve(size_t(items.size()));
        for (const Item &item : items)
            keys.push_back(ratingKey(item.rating));
        return stableOrder(keys, [](double a, double b) { return a > b; });
    }
    }
    QList<qsizetype> positions(items.size());
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return positions;
}

template <typename Item> QList<Item> sortedOf(const QList<Item> &items, CatalogSort sort)
{
    // Nothing to reorder: the returned list shares its data with `items`.
    if (sort == CatalogSort::provider || items.size() < 2)
        return items;
    QList<Item> result;
    result.reserve(items.size());
    for (qsizetype position : orderOf(items, sort))
        result.append(items[position]);
    return result;
}

} // namespace

TitleKey titleKey(const QString &name)
{
    TitleKey key;
    // The steps depend on each other: the numeric key is built from the folded text and the prefix
    // from the numeric key.
    key.folded = TextTools::fold(name);
    key.numeric = numericKey(key.folded);
    key.prefix = prefixOf(key.numeric);
    key.name = name.normalized(QString::NormalizationForm_C);
    return key;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return inCodePointOrder(x) < inCodePointOrder(y) ? -1 : 1;
    }
    // One text begins with the other, or they are equal: the shorter comes first.
    return sign(int(a.size() > b.size()) - int(a.size() < b.size()));
}

int compareNumeric(QStringView a, QStringView b)
{
    // Builds both keys on each call; a sort should use `TitleKey`, which holds them ready. "02"
    // and "2" compare equal here.
    const QByteArray x = numericKey(a);
    const QByteArray y = numericKey(b);
    return sign(x.compare(y));
}

QByteArray numericKey(QStringView text)
{
    QByteArray key;
    key.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            // Skips leading zeros but keeps the last digit of the run: "007" becomes "7" and "000"
            // becomes "0", so a number is never empty.
            while (i + 1 < text.size() && text[i] == u'0' && isDigit(text[i + 1]))
                ++i;
            qsizetype end = i;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            appendNumber(key, text.sliced(i, end - i));
            i = end;
            continue;
        }
        char32_t codePoint = text[i].unicode();
        // A surrogate pair is encoded as one code point and consumes two units; a lone surrogate
        // goes through as it is.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        appendCharacter(key, codePoint);
        ++i;
    }
    return key;
}

int compareTitles(const TitleKey &a, const TitleKey &b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    // Still zero for "02" against "2"; the folded texts then put "02" first, since "0" is below
    // "2".
    if (const int numeric = sign(a.numeric.compare(b.numeric)))
        return numeric;
    // Catalogues repeat names a lot: equal texts are told by a plain comparison first.
    if (a.folded != b.folded)
        return compareCodePoints(a.folded, b.folded);
    // Reached when only case, accents or width differ.
    return a.name == b.name ? 0 : compareCodePoints(a.name, b.name);
}

QList<qsizetype> order(const QList<Movie> &items, CatalogSort sort)
{
    return orderOf(items, sort);
}
QList<qsizetype> order(const QList<Series> &items, CatalogSort sort)
{
    return orderOf(items, sort);
}
QList<Movie> sorted(const QList<Movie> &items, CatalogSort sort)
{
    return sortedOf(items, sort);
}
QList<Series> sorted(const QList<Series> &items, CatalogSort sort)
{
    return sortedOf(items, sort);
}

} // namespace CatalogSorting
