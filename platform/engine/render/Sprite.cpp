/*
 * Builds sprites and converts their pixel rectangles into local world units and texture
 * coordinates. Both factories clamp sizes to zero or more, and the textured one builds on the
 * shape one.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine
{

std::shared_ptr<Sprite> Sprite::CreateShape(std::string name, SpriteShape shape, Vector2 size, float pixelsPerUnit,
                                            float cornerRadius)
{
    std::shared_ptr<Sprite> sprite(new Sprite(std::move(name)));
    sprite->m_shape = shape;
    sprite->m_rect = Rect(0.0f, 0.0f, std::max(size.x, 0.0f), std::max(size.y, 0.0f));
    // A zero, negative or NaN scale becomes 100, so GetLocalBounds never divides by zero.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->m_cornerRadius = std::max(cornerRadius, 0.0f);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit)
{
    std::shared_ptr<Sprite> sprite = CreateShape(std::move(name), SpriteShape::Rectangle, rect.Size(), pixelsPerUnit);
    sprite->m_texture = std::move(texture);
    // CreateShape kept only the size, so the rect is set again with its offset in the texture.
    sprite->m_rect = Rect(rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f));
    sprite->m_pivot = pivot;
    return sprite;
}

Rect Sprite::GetLocalBounds() const
{
    const Vector2 size = m_rect.Size() / m_pixelsPerUnit;
    // With a centred pivot, 200x100 pixels at 100 per unit give (-1, -0.5, 2, 1).
    return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
}

Rect Sprite::GetUvRect() const
{
    if (!m_texture || m_texture->GetWidth() <= 0 || m_texture->GetHeight() <= 0)
    {
        return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const float w = static_cast<float>(m_texture->GetWidth());
    const float h = static_cast<float>(m_texture->GetHeight());
    // Pixel y runs up and v runs down, so the rect's top edge gives the v origin: y 0 and height
    // 64 on a 256 texture start at 0.75.
    return Rect(m_rect.x / w, 1.0f - (m_rect.y + m_rect.height) / h, m_rect.width / w, m_rect.height / h);
}

} // namespace engine
