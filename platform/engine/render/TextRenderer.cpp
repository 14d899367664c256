/*
 * Keeps a label as a single sprite that is built on demand. SetText and SetFont only raise
 * m_dirty; the next Render then calls Rasterize, which replaces the sprite or leaves it null when
 * there is nothing to show.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderServer.h"
#include "engine/render/TextRasterizer.h"

namespace engine
{

void TextRenderer::SetText(std::string text)
{
    // Setting the same text every frame costs only this comparison.
    if (text != m_text)
    {
        m_text = std::move(text);
        m_dirty = true;
    }
}

void TextRenderer::SetFont(std::shared_ptr<Font> font)
{
    if (font != m_font)
    {
        m_font = std::move(font);
        m_dirty = true;
    }
}

void TextRenderer::Rasterize()
{
    // Cleared before the early returns, so an attempt without a font or text is not repeated on
    // each draw.
    m_dirty = false;
    m_sprite.reset();
    Font* font = m_font ? m_font.get() : GetRuntime().GetServer<RenderServer>().GetDefaultFont();
    if (!font || m_text.empty())
    {
        return;
    }
    // White glyphs let the tint multiplied in by Render set the colour without a new
    // rasterisation.
    const TextRun run{m_text, TextStyle{Color::White(), RASTER_PIXEL_SIZE}};
    TextLayoutSettings settings;
    settings.alignment = TextAlignment::Center;
    PixelBuffer pixels = TextRasterizer::Render(*font, std::span(&run, 1), settings);
    if (pixels.IsEmpty())
    {
        return;
    }
    const Rect rect(0.0f, 0.0f, static_cast<float>(pixels.width), static_cast<float>(pixels.height));
    // The font size is one unit at this scale; drawing scales the bounds by m_size.
    m_sprite = Sprite::Create("text", std::make_shared<Texture2D>("text", std::move(pixels)), rect, {0.5f, 0.5f},
                              static_cast<float>(RASTER_PIXEL_SIZE));
}

void TextRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    if (m_dirty)
    {
        Rasterize();
    }
    if (!m_sprite || m_size <= 0.0f)
    {
        return;
    }
    // A picture 128 pixels wide is 2 units at 64 pixels per unit, so an m_size of 0.5 draws it 1
    // unit wide.
    const Rect unit = m_sprite->GetLocalBounds();
    const Rect bounds(unit.x * m_size, unit.y * m_size, unit.width * m_size, unit.height * m_size);
    painter.DrawSprite(*m_sprite, bounds, worldToScreen * GetTransform().LocalToWorldMatrix(),
                       m_color * GetMaterialTint());
}

} // namespace engine
