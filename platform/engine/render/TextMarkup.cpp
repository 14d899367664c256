/*
 * Splits marked-up text into runs of uniform style in a single pass from left to right. A stack of
 * styles carries the state: an opening tag pushes a changed copy of the top, a closing tag pops
 * it, and text takes whatever style is on top. Tags that cannot be understood stay in the output
 * as literal text.
 */
#include "engine/render/TextMarkup.h"

#include <charconv>
#include <optional>

namespace engine
{
namespace
{

// Accepts the lower-case names below, or # followed by six or eight hex digits; anything else
// gives nothing, and the tag is then shown as text.
std::optional<Color> ParseColor(std::string_view value)
{
    struct Named
    {
        std::string_view name;
        Color color;
    };
    static constexpr Named NAMES[] = {{"white", Color::White()}, {"black", Color::Black()}, {"red", Color::Red()},
                                      {"green", Color::Green()}, {"blue", Color::Blue()},   {"yellow", Color::Yellow()},
                                      {"grey", Color::Gray()},   {"gray", Color::Gray()}};
    for (const Named& named : NAMES)
    {
        if (value == named.name)
        {
            return named.color;
        }
    }
    if (value.size() != 7 && value.size() != 9)
    {
        return std::nullopt;
    }
    if (value.front() != '#')
    {
        return std::nullopt;
    }
    // Alpha starts at 255, so the six-digit form, which fills just the first three components, is
    // opaque.
    unsigned components[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i)
    {
        const char* first = value.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(first, first + 2, components[i], 16);
        // Both digits must be consumed: for "1g" the parser stops after the 1 without an error,
        // and only the end pointer reveals it.
        if (error != std::errc() || end != first + 2)
        {
            return std::nullopt;
        }
    }
    return Color(Color32(static_cast<std::uint8_t>(components[0]), static_cast<std::uint8_t>(components[1]),
                         static_cast<std::uint8_t>(components[2]), static_cast<std::uint8_t>(components[3])));
}

/// Applies a tag to the style stack; false when the tag is not recognised.
bool ApplyTag(std::string_view tag, std::vector<TextStyle>& stack)
{
    const TextStyle current = stack.back();
    // A closing tag pops the latest style whatever its kind, so in "<b><i>x</b>y" the y is still
    // bold. The base style at the bottom is never popped, which keeps stack.back() valid; a
    // surplus closing tag is swallowed.
    if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size")
    {
        if (stack.size() > 1)
        {
            stack.pop_back();
        }
        return true;
    }
    TextStyle next = current;
    if (tag == "b")
    {
        next.bold = true;
    }
    else if (tag == "i")
    {
        next.italic = true;
    }
    else if (tag.starts_with("color="))
    {
        std::optional<Color> color = ParseColor(tag.substr(6));
        if (!color)
        {
            return false;
        }
        next.color = *color;
    }
    else if (tag.starts_with("size="))
    {
        std::string_view value = tag.substr(5);
        int size = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value and be positive, so "12px", "0" and a value too
        // large for an int are all refused.
        if (error != std::errc() || end != value.data() + value.size() || size <= 0)
        {
            return false;
        }
        next.size = size;
    }
    else
    {
        return false;
    }
    stack.push_back(next);
    return true;
}

void AddText(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style)
{
    if (text.empty())
    {
        return;
    }
    // Equal neighbours are merged, so "a<b></b>b" gives the single run "ab".
    if (!runs.empty() && runs.back().style == style)
    {
        runs.back().text += text;
        return;
    }
    runs.push_back(TextRun{std::string(text), style});
}

/// The sprite name of a <sprite name="N"> or <sprite name=N> tag.
std::optional<std::string_view> SpriteName(std::string_view tag)
{
    constexpr std::string_view PREFIX = "sprite name=";
    if (!tag.starts_with(PREFIX))
    {
        return std::nullopt;
    }
    std::string_view name = tag.substr(PREFIX.size());
    // Quotes are removed only as a pair; the length test keeps a lone quote from counting as both
    // ends.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    {
        name = name.substr(1, name.size() - 2);
    }
    return name.empty() ? std::nullopt : std::optional<std::string_view>(name);
}

} // namespace

std::vector<TextRun> TextMarkup::Parse(std::string_view markup, const TextStyle& base, const InlineSpriteTexts* sprites)
{
    std::vector<TextRun> runs;
    std::vector<TextStyle> stack{base};
    std::size_t i = 0;
    while (i < markup.size())
    {
        const std::size_t open = markup.find('<', i);
        if (open == std::string_view::npos)
        {
            AddText(runs, markup.substr(i), stack.back());
            break;
        }
        AddText(runs, markup.substr(i, open - i), stack.back());
        const std::size_t close = markup.find('>', open + 1);
        if (close == std::string_view::npos)
        {
            // Without a closing bracket the rest of the text is literal, including the "<".
            AddText(runs, markup.substr(open), stack.back());
            break;
        }
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        // A sprite tag with a name is consumed even when there is no table or no entry for it, so
        // it leaves no trace in the text.
        if (std::optional<std::string_view> sprite = SpriteName(tag))
        {
            if (sprites != nullptr)
            {
                if (auto found = sprites->find(*sprite); found != sprites->end())
                {
                    // The replacement is added as it stands, so tags inside it are not
                    // interpreted.
                    AddText(runs, found->second, stack.back());
                }
            }
        }
        else if (!ApplyTag(tag, stack))
        {
            // The tag runs to the first ">", and the scan resumes after it: "<x<b>" is one unknown
            // tag and is kept whole, without turning on bold.
            AddText(runs, markup.substr(open, close - open + 1), stack.back());
        }
        i = close + 1;
    }
    return runs;
}

// Shares Parse so that the plain text matches what the runs show: unknown tags remain and known
// sprites become their texts.
std::string TextMarkup::StripTags(std::string_view markup, const InlineSpriteTexts* sprites)
{
    std::string text;
    for (const TextRun& run : Parse(markup, TextStyle{}, sprites))
    {
        text += run.text;
    }
    return text;
}

} // namespace engine
