#pragma once

#include <span>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/TextMarkup.h"

namespace engine
{

enum class TextAlignment
{
    Left,
    Center,
    Right,
};

/// How runs are laid out: wrapped at maxWidth pixels (0: only at line breaks), lines aligned.
struct TextLayoutSettings
{
    float maxWidth = 0.0f;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    /// An outline this many pixels wide around every glyph (0: none); the image grows by it on each side.
    int outline = 0;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// Lays text runs out in lines and draws them with SDL_ttf into an image.
class TextRasterizer
{
public:
    /// The size in pixels the runs take when laid out.
    static Vector2 Measure(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings);
    /// The runs drawn into a transparent image of their measured size (empty for empty text).
    static PixelBuffer Render(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings);
};

} // namespace engine
