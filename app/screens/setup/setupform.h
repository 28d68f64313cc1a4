#pragma once

#include "source/source.h"

#include <QString>
#include <optional>

// What the setup screen's user typed, and the check that turns it into a source or into the
// message shown under the form. The check makes no network request.
class SetupForm
{
public:
    // The two forms; switching keeps what was typed in the other one.
    enum class Mode { Xtream, Playlist };

    struct Checked {
        std::optional<Source> source;
        QString message; // set exactly when there is no source
    };

    QString server;
    QString username;
    QString password;
    QString playlistURL;
    QString epgURL;

    // A pasted get.php, player_api.php or xmltv.php link with its user name and password is an
    // Xtream account in either form; in the playlist form it must still start with "http".
    [[nodiscard]] Checked check(Mode mode) const;

    [[nodiscard]] static QString playlistMessage();
    [[nodiscard]] static QString xtreamMessage();

private:
    [[nodiscard]] Checked checkPlaylist() const;
    [[nodiscard]] Checked checkXtream() const;
};
