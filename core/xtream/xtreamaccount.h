#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

// An account on an Xtream Codes server; builds every address of its API and streams.
struct XtreamAccount {
    QString server; // scheme, host, optional port and path prefix; no trailing "/" once normalised
    QString username;
    QString password;

    using Param = std::pair<QString, QString>;

    bool operator==(const XtreamAccount &) const = default;

    // All three texts non-empty (spaces count as filled).
    [[nodiscard]] bool isComplete() const;

    // server + "/player_api.php" with the query "username", "password", then "action" when given,
    // then `params` in order. Every name and value is percent-encoded by hand, so a "+" goes out
    // as "%2B" and the server reads back exactly what was given.
    [[nodiscard]] std::optional<QUrl> apiURL(
        const std::optional<QString> &action = std::nullopt, const QList<Param> &params = {}) const;

    // server + "/live/", "/movie/" or "/series/" + user + "/" + password + "/" + id + "." + ext,
    // with user name and password each encoded as one path segment. An empty `ext` gives "mp4" for
    // movies, "mkv" for episodes and nothing for live streams.
    [[nodiscard]] std::optional<QUrl> liveURL(const QString &streamId, const QString &ext) const;
    [[nodiscard]] std::optional<QUrl> movieURL(const QString &streamId, const QString &ext) const;
    [[nodiscard]] std::optional<QUrl> episodeURL(const QString &episodeId, const QString &ext) const;

    // The server text as typed or pasted, made into "scheme://host[:port][/prefix]": a missing
    // scheme becomes "http://", and query, fragment, a trailing API file name and trailing "/" go.
    // Works on the text itself, so case and escapes the user gave are kept.
    [[nodiscard]] static QString normalizeServer(const QString &text);

    // An account from a pasted get.php, player_api.php or xmltv.php link carrying "username" and
    // "password" query items; nothing for any other text.
    [[nodiscard]] static std::optional<XtreamAccount> fromPlaylistURL(const QString &text);

    // {"server", "username", "password"}, all three required text.
    [[nodiscard]] QJsonObject toJson() const;
    // Nothing (and `error` set) when the value is not such an object.
    [[nodiscard]] static std::optional<XtreamAccount> fromJson(const QJsonValue &value, QString *error = nullptr);
};

[[nodiscard]] size_t qHash(const XtreamAccount &account, size_t seed = 0);
