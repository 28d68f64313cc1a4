#pragma once

#include "mediatrack.h"
#include "videoengine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

struct Episode;
struct Programme;

// The player's texts and small display rules, in the language in use when they are asked for.
namespace PlayerTexts
{

// The kit's formats, named here for the screen's rules.
[[nodiscard]] QString clock(double seconds);
// Hour of a date in the device's zone: French "HH:mm"; English "HH:mm" or "h:mm AM" by the
// 24-hour choice.
[[nodiscard]] QString hour(const QDateTime &date);

// The line under the spinner; empty when no line shows.
[[nodiscard]] QString spinnerText(VideoEngine::Status status, bool live, const QString &title);
[[nodiscard]] QString errorMessage(VideoEngine::Status status, bool live);
[[nodiscard]] QString episodeLine(const Episode &episode);
[[nodiscard]] QString countdownText(int seconds);
// "+10 s" / "−10 s".
[[nodiscard]] QString jumpText(double offset);
[[nodiscard]] QString playPauseLabel(VideoEngine::Status status);
// The time left as "−h:mm:ss"; empty while the length is unknown.
[[nodiscard]] QString remaining(double position, double duration);
// Share of a programme gone by at `now`, within 0...1; 0 for a programme without length.
[[nodiscard]] double progress(const Programme &programme, const QDateTime &now);
// "Next  21:00  Title".
[[nodiscard]] QString nextLine(const Programme &next);
[[nodiscard]] QString aspectTitle(VideoEngine::AspectMode mode);

// The fixed labels of the screen by name ("close", "retry", "live"...).
[[nodiscard]] QVariantMap labels();

// One section of the options menu.
struct MenuEntry {
    QString title;
    bool checked = false;
    int value = 0; // track id, or the picture mode's number
    bool operator==(const MenuEntry &) const = default;
};
struct MenuSection {
    enum class Kind { Audio, Subtitles, Picture };
    Kind kind = Kind::Picture;
    QString title;
    QList<MenuEntry> entries;
    bool operator==(const MenuSection &) const = default;
};
[[nodiscard]] QList<MenuSection> menu(const QList<MediaTrack> &audio, int currentAudio,
    const QList<MediaTrack> &subtitles, int currentSubtitle, VideoEngine::AspectMode aspect);

} // namespace PlayerTexts
