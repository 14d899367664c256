#pragma once

#include "engine/core/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// How a piece of text looks.
struct TextStyle
{
    Color color = Color::White();
    int size = 24;
    bool bold = false;
    bool italic = false;

    bool operator==(const TextStyle&) const = default;
};

/// A piece of text in one style.
struct TextRun
{
    std::string text;
    TextStyle style;
};

/// The rich-text tags: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N>, each closed by its
/// </tag>. A tag that is not one of these, or is malformed, stays in the text as written.
class TextMarkup
{
public:
    /// Splits markup into runs of one style each, starting from base.
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
    /// The text as shown: markup without its recognised tags.
    static std::string StripTags(std::string_view markup);
};

} // namespace engine
