#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace pathterrain
{

/// How a path point shapes the outline around it.
enum class PointType : int32_t
{
    Free = 0,
    Locked = 1,
    Auto = 2,
    AutoSymmetrical = 3,
    Sharp = 4,
    CircleCorner = 5,
};

/// A point's control record: its cubic handles (offsets from the point) and corner radius.
struct PointControl
{
    float radius = 0.0f;
    engine::Vector2 controlNext;
    engine::Vector2 controlPrev;
    PointType type = PointType::Sharp;
};

/// A point's data record. Kept for the editor and read back; it does not change the build.
struct PointData
{
    int32_t directionOverride = 0;
    std::vector<int32_t> cutOverrides;
    float scale = 1.0f;
};

enum class FillMode : int32_t
{
    Normal = 0,
    Inverted = 1,
    None = 2,
};

enum class EdgeMode : int32_t
{
    Normal = 0,
    Inverted = 1,
    None = 2,
};

enum class ColliderMode : int32_t
{
    None = 0,
    Polygon2D = 1,
    Edge2D = 2,
    Mesh3D = 3,
};

} // namespace pathterrain
