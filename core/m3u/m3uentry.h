#pragma once

#include <QHash>
#include <QString>
#include <optional>

// One playable item of a playlist, as the lines gave it.
struct M3UEntry {
    QString name;
    QString url;
    std::optional<QString> logo;
    QString group;
    std::optional<QString> tvgId;
    int num = 0;
    std::optional<QString> userAgent;

    bool operator==(const M3UEntry &) const = default;
};

// Every member moves as plain bytes, so lists of entries grow without copying each string.
Q_DECLARE_TYPEINFO(M3UEntry, Q_RELOCATABLE_TYPE);

inline size_t qHash(const M3UEntry &e, size_t seed = 0) noexcept
{
    return qHashMulti(seed, e.name, e.url, e.logo.value_or(QString()), e.logo.has_value(), e.group,
        e.tvgId.value_or(QString()), e.tvgId.has_value(), e.num, e.userAgent.value_or(QString()),
        e.userAgent.has_value());
}
