#pragma once

#include <QLocale>
#include <QString>

// The process-wide language switch. Written on the main thread by the language choice only;
// read from any thread (parsers name unnamed items while the language changes).
namespace Tr
{
[[nodiscard]] bool english();
void setEnglish(bool english);
// English times with a 24-hour clock; French always uses 24 hours.
[[nodiscard]] bool clock24();
void setClock24(bool clock24);
// "en_US" in English, else "fr_FR".
[[nodiscard]] QLocale locale();

// The English text when the interface is English at the moment of the call, else the French one.
[[nodiscard]] inline QString pick(const QString &french, const QString &english)
{
    return Tr::english() ? english : french;
}
} // namespace Tr
