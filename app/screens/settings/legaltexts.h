#pragma once

#include <QList>
#include <QString>

// The legal and privacy page's four blocks, in the interface language at the time of the call.
namespace LegalTexts
{
struct Block {
    QString title;
    // Paragraphs separated by a single line feed.
    QString body;
};

[[nodiscard]] QList<Block> blocks();
[[nodiscard]] QString pageTitle();
} // namespace LegalTexts
