/*
 * Builds changed copies of vectors: arguments arrive by value and a new vector is returned, so the
 * caller's own vector stays as it was and the result must be used.
 */
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Vantu
{

/// Copies of vectors with named components replaced.
class VectorExtensions
{
public:
    // The vector type selects the overload: WithX on the 2D vector (1, 2) with 5 gives (5, 2),
    // while the 3D form also carries z over.
    static constexpr engine::Vector2 WithX(engine::Vector2 v, float x) { return {x, v.y}; }
    static constexpr engine::Vector2 WithY(engine::Vector2 v, float y) { return {v.x, y}; }
    static constexpr engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr engine::Vector3 WithXY(engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
    static constexpr engine::Vector3 WithXZ(engine::Vector3 v, float x, float z) { return {x, v.y, z}; }
    static constexpr engine::Vector3 WithYZ(engine::Vector3 v, float y, float z) { return {v.x, y, z}; }
};

} // namespace Vantu
