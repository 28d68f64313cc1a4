#pragma once

#include "xtream/xtreamaccount.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

// The one source the app is configured with: an Xtream account, a playlist address with an
// optional guide address, or the built-in demo. A plain value; stored as JSON.
class Source
{
public:
    enum class Kind { Xtream, Playlist, Demo };

    struct Playlist {
        QString url; // as the user gave it, not yet a URL
        std::optional<QString> epg;
        bool operator==(const Playlist &) const = default;
    };
    struct Demo {
        bool operator==(const Demo &) const = default;
    };

    Source(XtreamAccount account);
    Source(Playlist playlist);
    Source(Demo demo = {}); // a default Source is the demo

    [[nodiscard]] static Source xtream(const XtreamAccount &account) { return Source(account); }
    [[nodiscard]] static Source playlist(const QString &url, const std::optional<QString> &epg = std::nullopt)
    {
        return Source(Playlist { url, epg });
    }
    [[nodiscard]] static Source demo() { return Source(Demo {}); }

    [[nodiscard]] Kind kind() const { return Kind(m_value.index()); }
    // The payload of the matching case, else null.
    [[nodiscard]] const XtreamAccount *xtreamAccount() const { return std::get_if<XtreamAccount>(&m_value); }
    [[nodiscard]] const Playlist *playlistSource() const { return std::get_if<Playlist>(&m_value); }

    // The folder name of the source's disk cache: "x-" + hash of server U+001F user name,
    // "p-" + hash of the playlist address, or "demo". Password and guide address take no part.
    [[nodiscard]] QString cacheKey() const;

    // {"xtream": {"_0": account}}, {"playlist": {"url", ["epg"]}} or {"demo": {}}.
    [[nodiscard]] QJsonObject toJson() const;
    // Nothing (and `error` set) unless the object holds exactly one of the three keys with a
    // well-formed value; other keys are ignored.
    [[nodiscard]] static std::optional<Source> fromJson(const QJsonObject &object, QString *error = nullptr);

    bool operator==(const Source &) const = default;

private:
    std::variant<XtreamAccount, Playlist, Demo> m_value;
};

[[nodiscard]] size_t qHash(const Source &source, size_t seed = 0);
