#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWindow;

// The one window's size and place, remembered between runs in the settings.
namespace WindowPlacement
{
inline constexpr QSize firstSize { 1180, 820 };
inline constexpr QSize minimumSize { 360, 600 };

// Where the window opens: the remembered frame when it fits the screen's available area, else
// brought inside it (never smaller than the minimum, never larger than the area); without a
// remembered frame the first size, centred.
[[nodiscard]] QRect fit(const std::optional<QRect> &remembered, const QRect &available);

// The remembered frame, if any.
[[nodiscard]] std::optional<QRect> remembered();
void restore(QWindow *window);
void remember(const QWindow *window);
} // namespace WindowPlacement
