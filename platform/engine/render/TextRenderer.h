#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// A label in the world: one line (or a few, at line breaks) of plain text centred on the object,
/// drawn among the world's renderers by sorting layer and order. The text is rasterised once per
/// change of text or font, at the first draw after it, so a backend that draws nothing never
/// rasterises; colour, size and transform only change how the picture is drawn.
class TextRenderer : public Renderer
{
public:
    /// Glyph pixels a font size of one world unit is drawn with.
    static constexpr int RASTER_PIXEL_SIZE = 64;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    /// The font, or null for the render server's default (the one the UI uses).
    const std::shared_ptr<Font>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font);
    /// The font size in world units (about the height of a capital letter and its descent).
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    /// Tints the glyphs (and the material's "_Color" on top).
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    /// The picture of the text as last rasterised: null before the first draw, for empty text or
    /// without a usable font. A new sprite stands for a new rasterisation.
    const std::shared_ptr<Sprite>& GetRasterizedSprite() const { return m_sprite; }

    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    void Rasterize();

    std::string m_text;
    std::shared_ptr<Font> m_font;
    float m_size = 0.5f;
    Color m_color = Color::White();
    std::shared_ptr<Sprite> m_sprite;
    bool m_dirty = true;
};

} // namespace engine
