#pragma once

#include <QString>
#include <QStringView>

// Allocation-free lookups over the fixed tables of TextTools, keyed by upper-case tokens.
namespace TextTools::detail
{

// The badge of a quality tag (possibly empty), or nullptr when the token is none.
[[nodiscard]] const QString *qualityBadge(QStringView upperToken);
[[nodiscard]] const QString *languageBadge(QStringView upperToken);
[[nodiscard]] bool isPrefixCode(QStringView upperToken);
[[nodiscard]] bool isSmallWord(QStringView upperToken);

// Characters that separate a provider code from the name ("FR: ...", "UK | ...").
[[nodiscard]] constexpr bool isSeparator(char16_t c)
{
    switch (c) {
    case u'|':
    case u':':
    case u'-':
    case u'/':
    case 0x2013:
    case 0x2014:
    case 0x258E:
    case 0x2503:
    case 0x23AE:
    case 0x2502:
    case 0x00BB:
    case 0x2022:
    case 0x2726:
    case 0x2605:
    case 0x2B50:
    case 0xFE31:
    case 0xFF5C:
        return true;
    default:
        return false;
    }
}

} // namespace TextTools::detail
