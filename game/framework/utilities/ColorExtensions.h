#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"

namespace Vantu
{

/// Copies of colours with one channel replaced, and a channel-wise distance.
class ColorExtensions
{
public:
    static constexpr engine::Color WithR(engine::Color c, float r) { return {r, c.g, c.b, c.a}; }
    static constexpr engine::Color WithG(engine::Color c, float g) { return {c.r, g, c.b, c.a}; }
    static constexpr engine::Color WithB(engine::Color c, float b) { return {c.r, c.g, b, c.a}; }
    static constexpr engine::Color WithA(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

    /// The largest absolute difference over the four channels.
    static float Distance(engine::Color color, engine::Color other)
    {
        return std::max({std::fabs(color.r - other.r), std::fabs(color.g - other.g), std::fabs(color.b - other.b),
                         std::fabs(color.a - other.a)});
    }
};

} // namespace Vantu
