#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// Draws a sprite at the object's transform, tinted by its colour (and the material's).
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
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace engine
