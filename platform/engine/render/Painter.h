#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/render/Gradient.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// One particle of a batch: its centre in world space, its size and colour.
struct ParticleQuad
{
    Vector3 position;
    float size = 1.0f;
    Color color;
};

/// Turns sprites, shapes, meshes and lines into backend triangles. Geometry is given in a local space
/// with a matrix from it to screen pixels (origin bottom-left, y up, as cameras answer).
class Painter
{
public:
    explicit Painter(RenderBackend& backend) : m_backend(backend) {}

    RenderBackend& GetBackend() const { return m_backend; }

    /// Draws the sprite over rect: its texture region, or its shape when it has no art.
    void DrawSprite(const Sprite& sprite, const Rect& rect, const Matrix4x4& toScreen, Color color, bool flipX = false,
                    bool flipY = false);
    /// Draws a filled shape over rect; cornerRadius (local units) is for RoundedBox.
    void DrawShape(SpriteShape shape, const Rect& rect, float cornerRadius, const Matrix4x4& toScreen, Color color);
    /// Draws a part (uv, v down) of a texture over rect; a null texture fills rect with colour.
    void DrawTexture(const Texture2D* texture, const Rect& rect, const Rect& uv, const Matrix4x4& toScreen,
                     Color color);
    /// Draws a triangle fan around points[0] (any polygon that point 0 sees whole) in one colour; with a
    /// texture, uv maps bounds linearly onto the texture.
    void DrawPolygon(std::span<const Vector2> points, const Matrix4x4& toScreen, Color color,
                     const Texture2D* texture = nullptr, const Rect& bounds = {}, const Rect& uv = {});
    /// Draws triangles of local points with per-vertex colours (empty colours: all white) times tint.
    /// With a texture, uvs (one per point, v up from the texture's bottom; missing ones read 0, 0)
    /// pick each vertex's texel.
    void DrawMesh(std::span<const Vector3> points, std::span<const Color> colors, std::span<const int> triangles,
                  const Matrix4x4& toScreen, Color tint, std::span<const Vector2> uvs = {},
                  const Texture2D* texture = nullptr);
    /// Draws a strip of width (local units) through the points, colours blended from start to end.
    void DrawLine(std::span<const Vector3> points, float startWidth, float endWidth, Color startColor, Color endColor,
                  bool loop, const Matrix4x4& toScreen);
    /// The same strip coloured along its length by a gradient (0 at the first point), times tint.
    void DrawLine(std::span<const Vector3> points, float startWidth, float endWidth, const Gradient& colors, Color tint,
                  bool loop, const Matrix4x4& toScreen);
    /// Draws particles as one batch (a single backend call): squares of the sprite's texture region,
    /// or circles when the sprite is null or has no texture.
    void DrawParticles(std::span<const ParticleQuad> particles, const Sprite* sprite, const Matrix4x4& worldToScreen);
    /// Limits later draws to the part of the current limit inside a screen rectangle (pixels, y up).
    void PushClip(const Rect& screenRect);
    /// Restores the limit before the last PushClip; ignored when nothing was pushed.
    void PopClip();

private:
    void Emit(const Texture2D* texture);
    void ApplyClip();
    RenderVertex ToVertex(Vector3 local, const Matrix4x4& toScreen, Color color, float u = 0.0f, float v = 0.0f) const;

    RenderBackend& m_backend;
    std::vector<RenderVertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Rect> m_clips;
};

} // namespace engine
