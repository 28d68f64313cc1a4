#pragma once

#include "catalog/movie.h"
#include "catalog/series.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// How the movie and series lists order their cards. Every order but `provider` is a strict weak
// order applied with a stable sort, so items it does not separate keep their delivered order.
enum class CatalogSort { provider, recent, title, rating };

namespace CatalogSorting
{

// In menu order.
inline constexpr std::array<CatalogSort, 4> allCases { CatalogSort::provider, CatalogSort::recent, CatalogSort::title,
    CatalogSort::rating };

// "provider", "recent", "title", "rating".
[[nodiscard]] QString rawValue(CatalogSort sort);
// Exactly the four raw values, case-sensitive.
[[nodiscard]] std::optional<CatalogSort> fromRawValue(QStringView raw);
// The order's name in the current language.
[[nodiscard]] QString label(CatalogSort sort);
// The sort menu's capsule: "Trier" / "Sort" in the provider order, else the order's name.
[[nodiscard]] QString menuLabel(CatalogSort sort);

// What the title order compares, computed once per item rather than at every comparison.
struct TitleKey {
    // `numericKey` of the folded name, and its first eight bytes as a number so that most
    // comparisons of a sort never leave the sorted array.
    QByteArray numeric;
    quint64 prefix = 0;
    QString folded; // case, accents and width folded
    QString name; // the display name, canonically composed
};
[[nodiscard]] TitleKey titleKey(const QString &name);
// Three-way title comparison: folded texts with digit runs by value, then the folded texts by code
// points (so "02" and "2" are told apart), then the names by code points. Negative when a comes
// first; zero only for identical names.
[[nodiscard]] int compareTitles(const TitleKey &a, const TitleKey &b);
// Digit runs (0-9) compare by their value, every other character by its code point.
[[nodiscard]] int compareNumeric(QStringView a, QStringView b);
// Bytes whose plain byte order is the order of compareNumeric: every character in a UTF-8-like form
// of its code point, every digit run as one number token that sits between "/" and ":", ordered by
// value. Never holds a zero byte except inside a very long run's length.
[[nodiscard]] QByteArray numericKey(QStringView text);
// Plain code point order (UTF-16 compares surrogates below U+E000..U+FFFF).
[[nodiscard]] int compareCodePoints(QStringView a, QStringView b);

// The positions of `items` in display order. `provider` gives 0, 1, 2, ...
[[nodiscard]] QList<qsizetype> order(const QList<Movie> &items, CatalogSort sort);
[[nodiscard]] QList<qsizetype> order(const QList<Series> &items, CatalogSort sort);

[[nodiscard]] QList<Movie> sorted(const QList<Movie> &items, CatalogSort sort);
[[nodiscard]] QList<Series> sorted(const QList<Series> &items, CatalogSort sort);

} // namespace CatalogSorting
