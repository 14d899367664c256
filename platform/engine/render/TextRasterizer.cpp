/*
 * Turns styled text runs into positioned lines and paints them into an RGBA image. Measure and
 * Render both go through Layout and BlockSize, so they agree on the size, except for the outline
 * margin that only Render adds. Layout cuts runs into words, measures them with SDL_ttf and stacks
 * the lines. Render then aligns each line and blends its pieces, one glyph surface at a time. The
 * laid-out pieces point into the caller's runs, so the runs must outlive the lines.
 */
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <SDL_ttf.h>

namespace engine
{
namespace
{

// A word in one style. The style pointer refers to the caller's run, and x counts from the line's
// left edge before alignment is applied.
struct Piece
{
    std::string text;
    const TextStyle* style = nullptr;
    TTF_Font* font = nullptr;
    float width = 0.0f;
    float x = 0.0f;
};

// The height includes the line spacing factor but the ascent does not, so extra spacing goes below
// the glyphs.
struct Line
{
    std::vector<Piece> pieces;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
    float y = 0.0f;
};

int StyleBits(const TextStyle& style)
{
    return (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
}

// A null font, empty text or a failed measurement counts as zero width, so layout carries on.
float TextWidth(TTF_Font* font, const std::string& text)
{
    int w = 0;
    int h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
    {
        return 0.0f;
    }
    return static_cast<float>(w);
}

// Splits text into words with their trailing spaces, and line breaks as their own "\n" pieces.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string current;
    for (char c : text)
    {
        if (c == '\n')
        {
            if (!current.empty())
            {
                words.push_back(current);
                current.clear();
            }
            words.emplace_back("\n");
            continue;
        }
        // A word ends where a non-space follows a space, so "a  b" gives "a  " and "b". Joining
        // the words again restores the text exactly, and leading spaces form a piece of their own.
        if (c != ' ' && !current.empty() && current.back() == ' ')
        {
            words.push_back(current);
            current.clear();
        }
        current += c;
    }
    if (!current.empty())
    {
        words.push_back(current);
    }
    return words;
}

std::vector<Line> Layout(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings)
{
    // Starting with one line keeps lines.back() valid, even when there are no runs.
    std::vector<Line> lines(1);
    auto fitLine = [&](Line& line, TTF_Font* handle) {
        if (handle)
        {
            line.height = std::max(line.height, static_cast<float>(TTF_FontHeight(handle)) * settings.lineSpacing);
            line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(handle)));
        }
    };
    for (const TextRun& run : runs)
    {
        TTF_Font* handle = font.GetHandle(run.style.size, StyleBits(run.style));
        for (std::string& word : SplitWords(run.text))
        {
            if (word == "\n")
            {
                // The break sizes the line it ends, so a blank line inside a run is as tall as
                // that run's font.
                fitLine(lines.back(), handle);
                lines.emplace_back();
                continue;
            }
            const float width = TextWidth(handle, word);
            // With maxWidth 100, a word of 50 after 60 pixels makes 110 and moves to a new line. A
            // line without pieces is never wrapped, so a word wider than the limit stands alone
            // and overflows. Trailing spaces count towards the width.
            if (settings.maxWidth > 0.0f && !lines.back().pieces.empty() &&
                lines.back().width + width > settings.maxWidth)
            {
                lines.emplace_back();
            }
            // Taken only after the possible emplace_back, which may move the lines in memory.
            Line& line = lines.back();
            fitLine(line, handle);
            line.pieces.push_back(Piece{std::move(word), &run.style, handle, width, line.width});
            line.width += width;
        }
    }
    float y = 0.0f;
    for (Line& line : lines)
    {
        // Reached, for example, by the line after a final line break, which no word has sized. It
        // takes the first run's size, or 24 without runs.
        if (line.height <= 0.0f)
        {
            // An empty line keeps the height of the base style.
            fitLine(line, font.GetHandle(runs.empty() ? 24 : runs.front().style.size, 0));
        }
        line.y = y;
        y += line.height;
    }
    return lines;
}

// The lines are stacked, so the bottom of the last one is the block's height. Rounding up leaves
// room for a fractional size: one line of 37.5 pixels needs 38.
Vector2 BlockSize(const std::vector<Line>& lines)
{
    float width = 0.0f;
    float height = 0.0f;
    for (const Line& line : lines)
    {
        width = std::max(width, line.width);
        height = line.y + line.height;
    }
    return {std::ceil(width), std::ceil(height)};
}

// Draws 4-byte RGBA glyph pixels over the target with unpremultiplied alpha. Pixels outside the
// target are skipped, so left and top may be negative.
void Blend(PixelBuffer& target, const SDL_Surface& glyphs, int left, int top)
{
    for (int y = 0; y < glyphs.h; ++y)
    {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height)
        {
            continue;
        }
        // Rows are stepped by pitch, since a surface may pad its rows beyond w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(glyphs.pixels) + static_cast<std::size_t>(y) * glyphs.pitch;
        for (int x = 0; x < glyphs.w; ++x)
        {
            const int tx = left + x;
            if (tx < 0 || tx >= target.width)
            {
                continue;
            }
            const std::uint8_t* src = row + static_cast<std::size_t>(x) * 4;
            std::uint8_t* dst = target.rgba.data() + (static_cast<std::size_t>(ty) * target.width + tx) * 4;
            const float sa = src[3] / 255.0f;
            const float da = dst[3] / 255.0f;
            // With sa 0.5 over da 0.5, outA is 0.75, and a channel of 255 over 0 becomes 255 * 0.5
            // / 0.75 = 170. Over a fully transparent pixel the glyph's own colour comes through,
            // whatever colour lay there. The check on outA below avoids dividing by zero.
            const float outA = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c)
            {
                const float value = outA > 0.0f ? (src[c] * sa + dst[c] * da * (1.0f - sa)) / outA : 0.0f;
                dst[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
            dst[3] = static_cast<std::uint8_t>(std::clamp(outA * 255.0f, 0.0f, 255.0f));
        }
    }
}

/// One piece drawn in that colour and blended into the image at (x, y).
void BlendPiece(PixelBuffer& image, const Piece& piece, Color colour, int x, int y)
{
    const Color32 c(colour);
    // The owning pointers free both surfaces on every path out. A piece that fails to render or
    // convert is left out of the image.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rendered(
        TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{c.r, c.g, c.b, c.a}), SDL_FreeSurface);
    if (!rendered)
    {
        return;
    }
    // Blend reads bytes in the order R, G, B, A, which this format guarantees on either byte
    // order.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (rgba)
    {
        Blend(image, *rgba, x, y);
    }
}

} // namespace

Vector2 TextRasterizer::Measure(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings)
{
    return BlockSize(Layout(font, runs, settings));
}

PixelBuffer TextRasterizer::Render(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings)
{
    const std::vector<Line> lines = Layout(font, runs, settings);
    const Vector2 size = BlockSize(lines);
    const int outline = std::max(settings.outline, 0);
    // The margin is added on both sides, so an outline of 2 makes the image 4 pixels wider and
    // taller.
    PixelBuffer image = PixelBuffer::Filled(static_cast<int>(size.x) + 2 * outline,
                                            static_cast<int>(size.y) + 2 * outline, 255, 255, 255, 0);
    if (image.IsEmpty())
    {
        return image;
    }
    for (const Line& line : lines)
    {
        // Lines are aligned within the widest line, not within maxWidth. In a block of 100, a line
        // of 60 starts at 20 when centred and at 40 when right-aligned.
        float offset = 0.0f;
        if (settings.alignment == TextAlignment::Center)
        {
            offset = (size.x - line.width) * 0.5f;
        }
        else if (settings.alignment == TextAlignment::Right)
        {
            offset = size.x - line.width;
        }
        for (const Piece& piece : line.pieces)
        {
            if (!piece.font)
            {
                continue;
            }
            // Pieces of smaller styles share the line's baseline.
            const float top = line.y + line.ascent - static_cast<float>(TTF_FontAscent(piece.font));
            const int x = static_cast<int>(std::lround(offset + piece.x));
            const int y = static_cast<int>(std::lround(top));
            if (outline > 0)
            {
                // The outlined glyphs are as much larger on every side, so they start at the
                // unshifted corner; the font handle is shared, so its outline is put back.
                TTF_SetFontOutline(piece.font, outline);
                BlendPiece(image, piece, settings.outlineColor, x, y);
                TTF_SetFontOutline(piece.font, 0);
            }
            // Drawn after the outline so that the fill covers its inner part, and shifted by the
            // margin to sit in its middle.
            BlendPiece(image, piece, piece.style->color, x + outline, y + outline);
        }
    }
    return image;
}

} // namespace engine
