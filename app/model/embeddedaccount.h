#pragma once

#include "source/source.h"
#include "xtream/xtreamaccount.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A ready Xtream account a build may carry in its resources: base64 of a JSON object with the
// string members "serveur", "utilisateur" and "motdepasse". Without the resource the app simply
// has no packaged account.
namespace EmbeddedAccount
{
[[nodiscard]] QString resourcePath();
// Read anew on every call; absent when the resource is missing, malformed or incomplete.
[[nodiscard]] std::optional<Source> load();
// The account held by a file's content, read strictly.
[[nodiscard]] std::optional<XtreamAccount> decode(const QByteArray &content);
} // namespace EmbeddedAccount
