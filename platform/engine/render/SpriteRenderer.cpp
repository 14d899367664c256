#include "engine/render/SpriteRenderer.h"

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
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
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
    painter.DrawSprite(*m_sprite, m_sprite->GetLocalBounds(), worldToScreen * GetTransform().LocalToWorldMatrix(),
                       m_color * GetMaterialTint(), m_flipX, m_flipY);
}

} // namespace engine
