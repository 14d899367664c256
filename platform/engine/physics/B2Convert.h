/*
 * Converts vectors between engine and Box2D types, component by component and unscaled.
 */
#pragma once

#include <box2d/b2_math.h>

#include "engine/core/Vector2.h"

namespace engine::detail
{

inline b2Vec2 ToB2(Vector2 v)
{
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

} // namespace engine::detail
