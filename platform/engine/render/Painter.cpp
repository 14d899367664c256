/*
 * Builds triangle lists in two shared buffers and hands them to the backend, one DrawTriangles
 * call per drawing. The drawing methods push vertices through ToVertex, which maps to the screen
 * and flips y, add indices, and end in Emit, which submits and empties the buffers. Several
 * methods number their vertices from 0, so they rely on the buffers being empty on entry. Clipping
 * is separate state: a stack of already intersected rectangles whose top is sent to the backend
 * after a push or an effective pop.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

constexpr int CIRCLE_SEGMENTS = 48;
constexpr int CORNER_SEGMENTS = 8;
/// Particles are small on screen: a coarser circle than a sprite's keeps a batch light.
constexpr int PARTICLE_SEGMENTS = 12;

// Adds segments + 1 points, both ends included, going counter-clockwise in a y-up space when
// toDegrees is the larger angle. Separate x and y radii make ellipses possible.
void AppendArc(std::vector<Vector2>& points, Vector2 center, Vector2 radius, float fromDegrees, float toDegrees,
               int segments)
{
    for (int i = 0; i <= segments; ++i)
    {
        const float angle =
            (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / segments) * Mathf::Deg2Rad;
        points.push_back({center.x + std::cos(angle) * radius.x, center.y + std::sin(angle) * radius.y});
    }
}

} // namespace

// The matrix answers pixels with y up from the bottom, while the backend counts y down from the
// top: on a 600-pixel-high target, p.y = 100 becomes 500.
RenderVertex Painter::ToVertex(Vector3 local, const Matrix4x4& toScreen, Color color, float u, float v) const
{
    const Vector3 p = toScreen.MultiplyPoint3x4(local);
    return RenderVertex{p.x, static_cast<float>(m_backend.GetHeight()) - p.y, color.r, color.g, color.b, color.a, u, v};
}

// Clearing keeps the vectors' capacity for the next drawing and restores the empty buffers that
// fixed indices depend on. A method that returns early must do so before pushing anything, or its
// leftovers would join the next drawing.
void Painter::Emit(const Texture2D* texture)
{
    m_backend.DrawTriangles(m_vertices, m_indices, texture);
    m_vertices.clear();
    m_indices.clear();
}

void Painter::DrawTexture(const Texture2D* texture, const Rect& rect, const Rect& uv, const Matrix4x4& toScreen,
                          Color color)
{
    const float u0 = uv.x;
    const float u1 = uv.x + uv.width;
    const float v0 = uv.y;
    const float v1 = uv.y + uv.height;
    // Corners run from bottom left counter-clockwise. The bottom ones take v1 because v grows
    // downwards in the texture while local y grows upwards. Assigning replaces the buffers'
    // contents, so indices 0 to 3 are right.
    m_vertices = {ToVertex({rect.XMin(), rect.YMin()}, toScreen, color, u0, v1),
                  ToVertex({rect.XMax(), rect.YMin()}, toScreen, color, u1, v1),
                  ToVertex({rect.XMax(), rect.YMax()}, toScreen, color, u1, v0),
                  ToVertex({rect.XMin(), rect.YMax()}, toScreen, color, u0, v0)};
    m_indices = {0, 1, 2, 0, 2, 3};
    Emit(texture);
}

void Painter::DrawPolygon(std::span<const Vector2> points, const Matrix4x4& toScreen, Color color,
                          const Texture2D* texture, const Rect& bounds, const Rect& uv)
{
    if (points.size() < 3)
    {
        return;
    }
    for (const Vector2& p : points)
    {
        // A flat bounds rectangle, such as the default empty one used for untextured shapes, would
        // divide by zero; its coordinate falls back to 0.
        const float tx = bounds.width != 0.0f ? (p.x - bounds.x) / bounds.width : 0.0f;
        const float ty = bounds.height != 0.0f ? (p.y - bounds.y) / bounds.height : 0.0f;
        // Texture v runs down while local y runs up.
        m_vertices.push_back(ToVertex(p, toScreen, color, uv.x + tx * uv.width, uv.y + (1.0f - ty) * uv.height));
    }
    // Fan of size - 2 triangles sharing point 0: five points give (0,1,2), (0,2,3) and (0,3,4).
    // The indices are absolute, so the points must be the first vertices in the buffer.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    {
        m_indices.insert(m_indices.end(), {0, i, i + 1});
    }
    Emit(texture);
}

void Painter::DrawShape(SpriteShape shape, const Rect& rect, float cornerRadius, const Matrix4x4& toScreen, Color color)
{
    const Vector2 center = rect.Center();
    const Vector2 half = rect.Size() * 0.5f;
    std::vector<Vector2> outline;
    switch (shape)
    {
    case SpriteShape::Rectangle: DrawTexture(nullptr, rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), toScreen, color); return;
    case SpriteShape::Circle:
        AppendArc(outline, center, half, 0.0f, 360.0f, CIRCLE_SEGMENTS);
        // The arc to 360 degrees ends where it began, so its 49th point repeats the first; without
        // it the fan has 48 distinct rim points.
        outline.pop_back();
        break;
    case SpriteShape::RoundedBox:
    {
        // The radius can't exceed half the shorter side, or the corner arcs would overlap. A 4 by
        // 2 rectangle with radius 3 gets r = 1 and inner = (1, 0), which makes its short ends half
        // circles.
        const float r = std::clamp(cornerRadius, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
        const Vector2 inner{std::fabs(half.x) - r, std::fabs(half.y) - r};
        // The four quarter arcs follow one another counter-clockwise from the right side, nine
        // points each, so the fan gets one continuous outline of 36 points. The straight edges
        // arise between one arc's last point and the next arc's first.
        AppendArc(outline, center + Vector2{inner.x, inner.y}, {r, r}, 0.0f, 90.0f, CORNER_SEGMENTS);
        AppendArc(outline, center + Vector2{-inner.x, inner.y}, {r, r}, 90.0f, 180.0f, CORNER_SEGMENTS);
        AppendArc(outline, center + Vector2{-inner.x, -inner.y}, {r, r}, 180.0f, 270.0f, CORNER_SEGMENTS);
        AppendArc(outline, center + Vector2{inner.x, -inner.y}, {r, r}, 270.0f, 360.0f, CORNER_SEGMENTS);
        break;
    }
    }
    DrawPolygon(outline, toScreen, color);
}

void Painter::DrawParticles(std::span<const ParticleQuad> particles, const Sprite* sprite,
                            const Matrix4x4& worldToScreen)
{
    if (particles.empty())
    {
        return;
    }
    // A non-null texture implies a non-null sprite, which is why the next line may read the
    // sprite's region after testing the texture alone.
    const Texture2D* texture = sprite != nullptr ? sprite->GetTexture().get() : nullptr;
    const Rect uv = texture != nullptr ? sprite->GetUvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const float u0 = uv.x;
    const float u1 = uv.x + uv.width;
    const float v0 = uv.y;
    const float v1 = uv.y + uv.height;
    for (const ParticleQuad& particle : particles)
    {
        // Many particles share the buffers, so each one's indices are offset by the number of
        // vertices already there.
        const int first = static_cast<int>(m_vertices.size());
        const float half = particle.size * 0.5f;
        const Vector3& c = particle.position;
        if (texture != nullptr)
        {
            m_vertices.push_back(ToVertex({c.x - half, c.y - half, c.z}, worldToScreen, particle.color, u0, v1));
            m_vertices.push_back(ToVertex({c.x + half, c.y - half, c.z}, worldToScreen, particle.color, u1, v1));
            m_vertices.push_back(ToVertex({c.x + half, c.y + half, c.z}, worldToScreen, particle.color, u1, v0));
            m_vertices.push_back(ToVertex({c.x - half, c.y + half, c.z}, worldToScreen, particle.color, u0, v0));
            m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            continue;
        }
        // A circle is a centre vertex plus 12 rim vertices. The modulo closes it: for i = 11 the
        // triangle is first, first + 12, first + 1.
        m_vertices.push_back(ToVertex(c, worldToScreen, particle.color));
        for (int i = 0; i < PARTICLE_SEGMENTS; ++i)
        {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / PARTICLE_SEGMENTS;
            m_vertices.push_back(ToVertex({c.x + std::cos(angle) * half, c.y + std::sin(angle) * half, c.z},
                                          worldToScreen, particle.color));
            m_indices.insert(m_indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % PARTICLE_SEGMENTS});
        }
    }
    Emit(texture);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& rect, const Matrix4x4& toScreen, Color color, bool flipX,
                         bool flipY)
{
    if (!sprite.GetTexture())
    {
        // The corner radius is in the sprite's own units, so it is scaled by how far rect
        // stretches the sprite's width: a sprite 2 wide drawn 4 wide turns a radius of 0.25 into
        // 0.5. A sprite of zero width gets square corners.
        const float scale = sprite.GetSize().x > 0.0f ? rect.width / sprite.GetSize().x : 0.0f;
        DrawShape(sprite.GetShape(), rect, sprite.GetCornerRadius() * std::fabs(scale), toScreen, color);
        return;
    }
    Rect uv = sprite.GetUvRect();
    if (flipX)
    {
        // Mirrors by starting at the far edge with a negative width: x = 0.25, width = 0.5 becomes
        // x = 0.75, width = -0.5, so DrawTexture computes u0 = 0.75 and u1 = 0.25.
        uv = Rect(uv.x + uv.width, uv.y, -uv.width, uv.height);
    }
    if (flipY)
    {
        uv = Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
    }
    DrawTexture(sprite.GetTexture().get(), rect, uv, toScreen, color);
}

void Painter::DrawMesh(std::span<const Vector3> points, std::span<const Color> colors, std::span<const int> triangles,
                       const Matrix4x4& toScreen, Color tint, std::span<const Vector2> uvs, const Texture2D* texture)
{
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        // Missing entries are tested per vertex, so a colour or uv list shorter than the points is
        // accepted: the remaining vertices take the plain tint or the default coordinate.
        const Color c = index < colors.size() ? colors[index] * tint : tint;
        const Vector2 uv = index < uvs.size() ? uvs[index] : Vector2();
        // The backend counts v down from the texture's top row.
        m_vertices.push_back(ToVertex(points[index], toScreen, c, uv.x, 1.0f - uv.y));
    }
    // Bad indices would make the backend read out of bounds; such triangles are dropped.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        // Adding 2 to t, rather than subtracting from the size, avoids unsigned wrap-around on an
        // empty list. One or two trailing indices that form no whole triangle are ignored.
        if (std::all_of(triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t) + 3,
                        [count](int index) { return index >= 0 && index < count; }))
        {
            m_indices.insert(m_indices.end(), triangles.begin() + static_cast<long>(t),
                             triangles.begin() + static_cast<long>(t) + 3);
        }
    }
    Emit(texture);
}

void Painter::DrawLine(std::span<const Vector3> points, float startWidth, float endWidth, Color startColor,
                       Color endColor, bool loop, const Matrix4x4& toScreen)
{
    // White is the neutral tint, so the two colours reach the strip unchanged.
    DrawLine(points, startWidth, endWidth, Gradient::Between(startColor, endColor), Color::White(), loop, toScreen);
}

void Painter::DrawLine(std::span<const Vector3> points, float startWidth, float endWidth, const Gradient& colors,
                       Color tint, bool loop, const Matrix4x4& toScreen)
{
    const std::size_t count = points.size();
    if (count < 2)
    {
        return;
    }
    // A loop has one more segment, joining the last point to the first through the modulo below:
    // four points give four segments, an open line three.
    const std::size_t segments = loop ? count : count - 1;
    for (std::size_t s = 0; s < segments; ++s)
    {
        const Vector3 a = points[s];
        const Vector3 b = points[(s + 1) % count];
        // Width and colour progress by segment number, not by distance. With four segments, the
        // second runs from 0.25 to 0.5 however long it is.
        const float ta = static_cast<float>(s) / static_cast<float>(segments);
        const float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
        // The direction drops z, so the strip is widened in the local xy plane. Each segment has
        // its own normal and hence its own four vertices; neighbours share none.
        const Vector2 normal = Vector2::Perpendicular(Vector2(b - a).Normalized());
        const Vector2 na = normal * (Mathf::LerpUnclamped(startWidth, endWidth, ta) * 0.5f);
        const Vector2 nb = normal * (Mathf::LerpUnclamped(startWidth, endWidth, tb) * 0.5f);
        const Color ca = colors.Evaluate(ta) * tint;
        const Color cb = colors.Evaluate(tb) * tint;
        const int base = static_cast<int>(m_vertices.size());
        m_vertices.push_back(ToVertex(a + Vector3(na), toScreen, ca));
        m_vertices.push_back(ToVertex(a - Vector3(na), toScreen, ca));
        m_vertices.push_back(ToVertex(b - Vector3(nb), toScreen, cb));
        m_vertices.push_back(ToVertex(b + Vector3(nb), toScreen, cb));
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Emit(nullptr);
}

void Painter::PushClip(const Rect& screenRect)
{
    Rect clip = screenRect;
    if (!m_clips.empty())
    {
        const Rect& outer = m_clips.back();
        const float x0 = std::max(outer.XMin(), clip.XMin());
        const float y0 = std::max(outer.YMin(), clip.YMin());
        const float x1 = std::min(outer.XMax(), clip.XMax());
        const float y1 = std::min(outer.YMax(), clip.YMax());
        // Rectangles that don't overlap would give a negative size. With an outer x range of 0 to
        // 100 and an inner one of 150 to 200, x0 is 150 and x1 is raised from 100 to 150, a width
        // of 0.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    // The intersection itself is stored, so PopClip can restore the outer limit without
    // recomputing it.
    m_clips.push_back(clip);
    ApplyClip();
}

void Painter::PopClip()
{
    if (!m_clips.empty())
    {
        m_clips.pop_back();
        ApplyClip();
    }
}

void Painter::ApplyClip()
{
    if (m_clips.empty())
    {
        // An empty stack lifts the limit altogether, unlike a rectangle of zero size.
        m_backend.SetClip(std::nullopt);
        return;
    }
    const Rect& clip = m_clips.back();
    const float height = static_cast<float>(m_backend.GetHeight());
    const int x0 = static_cast<int>(std::floor(clip.XMin()));
    const int x1 = static_cast<int>(std::ceil(clip.XMax()));
    // Flipping y swaps the edges: the top, YMax, gives the smaller y. Edges are rounded outwards
    // so partly covered pixels stay inside: at height 600, a y range of 10.4 to 50.6 becomes 549
    // to 590, a height of 41.
    const int y0 = static_cast<int>(std::floor(height - clip.YMax()));
    const int y1 = static_cast<int>(std::ceil(height - clip.YMin()));
    m_backend.SetClip(ClipRect{x0, y0, x1 - x0, y1 - y0});
}

} // namespace engine
