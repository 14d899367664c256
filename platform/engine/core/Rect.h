#pragma once

#include "engine/core/Vector2.h"

namespace engine
{

/// An axis-aligned rectangle by its minimum corner and size (y up).
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return Mathf::Min(x, x + width); }
    constexpr float XMax() const { return Mathf::Max(x, x + width); }
    constexpr float YMin() const { return Mathf::Min(y, y + height); }
    constexpr float YMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }

    /// Whether the point lies inside; the minimum edges are inside, the maximum edges are not.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    /// Whether the two rectangles share an area.
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
