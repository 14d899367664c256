#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

/// Rectangle tests.
class RectExt
{
public:
    /// Whether the rectangle's point nearest to center lies strictly closer than radius.
    static constexpr bool OverlapsCircle(const engine::Rect& rect, engine::Vector2 center, float radius)
    {
        const float dx = center.x - engine::Mathf::Clamp(center.x, rect.XMin(), rect.XMax());
        const float dy = center.y - engine::Mathf::Clamp(center.y, rect.YMin(), rect.YMax());
        return dx * dx + dy * dy < radius * radius;
    }
};
