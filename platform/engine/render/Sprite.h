#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine
{

/// The outline a sprite without art is drawn as.
enum class SpriteShape
{
    Rectangle,
    Circle,
    RoundedBox,
};

/// A drawable picture: part of a texture, or a shape filled with the renderer's colour when there is
/// no art. Sizes are in pixels; the renderer's pixelsPerUnit maps them to world units.
class Sprite : public Object
{
public:
    /// A sprite without art: a shape of the given pixel size. cornerRadius (pixels) is for RoundedBox.
    static std::shared_ptr<Sprite> CreateShape(std::string name, SpriteShape shape, Vector2 size,
                                               float pixelsPerUnit = 100.0f, float cornerRadius = 0.0f);
    /// A sprite showing rect (pixels, y up from the bottom-left) of texture. A null texture gives a rectangle shape.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    SpriteShape GetShape() const { return m_shape; }
    /// The art, or null for a shape sprite.
    const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
    /// The area of the texture (or the shape's size) in pixels.
    const Rect& GetRect() const { return m_rect; }
    /// The native size in pixels.
    Vector2 GetSize() const { return m_rect.Size(); }
    /// Normalised point of the rect that sits on the object's position.
    Vector2 GetPivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot) { m_pivot = pivot; }
    float GetPixelsPerUnit() const { return m_pixelsPerUnit; }
    float GetCornerRadius() const { return m_cornerRadius; }
    /// Nine-slice borders in pixels (left, bottom, right, top); zero means none.
    Vector4 GetBorder() const { return m_border; }
    void SetBorder(Vector4 border) { m_border = border; }
    /// The local rectangle in world units that the sprite covers around its pivot.
    Rect GetLocalBounds() const;
    /// The texture coordinates of the rect (0..1, v down as backends take them).
    Rect GetUvRect() const;

private:
    explicit Sprite(std::string name) : Object(std::move(name)) {}

    SpriteShape m_shape = SpriteShape::Rectangle;
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
    float m_cornerRadius = 0.0f;
    Vector4 m_border;
};

} // namespace engine
