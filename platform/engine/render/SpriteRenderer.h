#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// Draws a sprite at the object's transform, tinted by its colour (and the material's). A material
/// with a shine strength above 0 adds a white highlight band across the sprite at the shine's
/// position (Material::SHINE_STRENGTH, Material::SHINE_POSITION).
class SpriteRenderer : public Renderer
{
public:
    /// The sprite, or null to draw nothing.
    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool GetFlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool GetFlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    /// The world-space box the sprite covers (axis-aligned around the transformed corners).
    Rect GetWorldBounds() const;

    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    /// The band's width as a share of the sprite's, and its opacity at full strength.
    static constexpr float SHINE_BAND_WIDTH = 0.3f;
    static constexpr float SHINE_ALPHA = 0.7f;

    void DrawShine(Painter& painter, const Material& material, const Rect& bounds, const Matrix4x4& toScreen) const;

    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace engine
