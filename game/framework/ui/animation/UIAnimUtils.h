#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace Vantu
{

/// Small value helpers of the UI animations.
struct UIAnimUtils
{
    static constexpr engine::Color WithA(engine::Color color, float alpha) { return color.WithAlpha(alpha); }
    static constexpr engine::Vector3 WithZ(engine::Vector3 vector, float z) { return {vector.x, vector.y, z}; }
};

} // namespace Vantu
