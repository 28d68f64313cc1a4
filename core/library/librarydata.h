#pragma once

#include "catalog/contentref.h"
#include "catalog/episode.h"
#include "playbackposition.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The per-device library. Every rule is a pure operation on the value; it does no I/O.
struct LibraryData {
    static constexpr int historyLimit = 60;
    static constexpr int watchedLimit = 5000;
    static constexpr double resumeFrom = 15.0;

    QList<ContentRef> favorites;
    QList<ContentRef> history;
    QHash<QString, PlaybackPosition> positions;
    QStringList watched;
    std::optional<QString> lastLiveId;

    bool operator==(const LibraryData &) const = default;

    struct NextEpisode {
        Episode episode;
        std::optional<PlaybackPosition> resume;
    };

    // True when added, false when removed.
    bool toggleFavorite(const ContentRef &ref);
    [[nodiscard]] bool isFavorite(const QString &id) const;
    [[nodiscard]] QList<ContentRef> favoritesOf(ContentKind kind) const;
    void addHistory(const ContentRef &ref);
    [[nodiscard]] QList<ContentRef> recentLive(int limit) const;
    void markWatched(const QString &id);
    // A non-finite position or duration is never stored: it would be written as null and make
    // the whole library file unreadable.
    bool setPosition(const QString &id, const PlaybackPosition &position);
    [[nodiscard]] std::optional<PlaybackPosition> resume(const QString &id) const;
    [[nodiscard]] QList<ContentRef> continueWatching(int limit) const;
    [[nodiscard]] std::optional<NextEpisode> nextEpisode(const QList<Episode> &episodes) const;

    // The library file's form: compact JSON, dates as seconds since 1970.
    [[nodiscard]] QByteArray toJson() const;
    // Absent when the file is unreadable as a whole (no partial reading).
    [[nodiscard]] static std::optional<LibraryData> fromJson(const QByteArray &bytes);
};

namespace LibraryFile
{
// <AppDataLocation>/Nuvoro/library.json (the temporary folder when there is none); the folder
// is not created here.
[[nodiscard]] QString defaultPath();
[[nodiscard]] QString folder();
} // namespace LibraryFile
