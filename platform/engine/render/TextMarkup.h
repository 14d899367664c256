#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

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

/// Text drawn in place of an inline sprite, by sprite name (we draw no inline images).
using InlineSpriteTexts = std::map<std::string, std::string, std::less<>>;

/// The rich-text tags: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N>, each closed by its
/// </tag>, and <sprite name="N">, drawn as the text given for N (nothing when none is given). A tag
/// that is not one of these, or is malformed, stays in the text as written.
class TextMarkup
{
public:
    /// Splits markup into runs of one style each, starting from base.
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base,
                                      const InlineSpriteTexts* sprites = nullptr);
    /// The text as shown: markup without its recognised tags.
    static std::string StripTags(std::string_view markup, const InlineSpriteTexts* sprites = nullptr);
};

} // namespace engine
