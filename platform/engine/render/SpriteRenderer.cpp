/*
 * Draws a sprite through the painter in its local bounds, with one matrix taking them to the
 * screen, then lays an optional shine band over it. The band is clipped to the same bounds and
 * uses the same matrix, so it follows the sprite's rotation and scale.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace engine
{

Rect SpriteRenderer::GetWorldBounds() const
{
    if (!m_sprite)
    {
        const Vector3 p = GetTransform().GetPosition();
        return Rect(p.x, p.y, 0.0f, 0.0f);
    }
    const Rect local = m_sprite->GetLocalBounds();
    const Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    // Starting from inverted infinities lets the first corner set both limits.
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    // All four corners are needed, because under rotation any of them can be the outermost.
    for (Vector2 corner :
         {local.Min(), local.Max(), Vector2{local.XMin(), local.YMax()}, Vector2{local.XMax(), local.YMin()}})
    {
        const Vector2 p = toWorld.MultiplyPoint3x4(corner);
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

void SpriteRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    if (!m_sprite)
    {
        return;
    }
    const Rect bounds = m_sprite->GetLocalBounds();
    const Matrix4x4 toScreen = worldToScreen * GetTransform().LocalToWorldMatrix();
    painter.DrawSprite(*m_sprite, bounds, toScreen, m_color * GetMaterialTint(), m_flipX, m_flipY);
    if (const std::shared_ptr<Material>& material = GetMaterial(); material != nullptr)
    {
        DrawShine(painter, *material, bounds, toScreen);
    }
}

void SpriteRenderer::DrawShine(Painter& painter, const Material& material, const Rect& bounds,
                               const Matrix4x4& toScreen) const
{
    const float strength = Mathf::Clamp01(material.GetFloat(Material::SHINE_STRENGTH));
    if (strength <= 0.0f || bounds.width <= 0.0f)
    {
        return;
    }
    // The band crosses the sprite from its left edge to its right as the position sweeps down.
    const float sweep =
        (Material::SHINE_REST - material.GetFloat(Material::SHINE_POSITION)) / (2.0f * Material::SHINE_REST);
    const float band = bounds.width * SHINE_BAND_WIDTH;
    // A sweep of 0 puts the band just outside the left edge and 1 just outside the right. For
    // bounds from -1 to 1 the band is 0.6 wide; at 0.5 it is centred on 0 and covers -0.3 to 0.3.
    const float centre = bounds.XMin() - band * 0.5f + sweep * (bounds.width + band);
    const float from = std::max(bounds.XMin(), centre - band * 0.5f);
    const float to = std::min(bounds.XMax(), centre + band * 0.5f);
    if (to <= from)
    {
        return;
    }
    // The sprite colour's alpha scales the band, so a fading sprite takes its shine along:
    // strength 0.5 at alpha 0.5 gives 0.175.
    painter.DrawShape(SpriteShape::Rectangle, Rect(from, bounds.y, to - from, bounds.height), 0.0f, toScreen,
                      Color(1.0f, 1.0f, 1.0f, SHINE_ALPHA * strength * m_color.a));
}

} // namespace engine
