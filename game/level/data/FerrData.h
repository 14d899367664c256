#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vector2.h"

namespace VurOzaCore
{

/// A path-terrain ground shape's level-file record: the path toolkit's points and build modes.
struct FerrData
{
    /// The toolkit's control of one path point.
    struct PointControl
    {
        float radius = 0.0f;
        engine::Vector2 controlNext;
        engine::Vector2 controlPrev;
        /// 0 free, 1 locked, 2 automatic, 3 automatic symmetrical, 4 sharp, 5 circle corner.
        int32_t type = 0;
    };

    /// The toolkit's data of one path point.
    struct PointData
    {
        int32_t directionOverride = 0;
        std::vector<int32_t> cutOverrides;
        float scale = 0.0f;
    };

    /// The path: three lists with one entry per point.
    struct PathData
    {
        std::vector<engine::Vector2> positionList;
        std::vector<PointControl> pointControlList;
        std::vector<PointData> pointList;

        /// The number of points when the three lists have the same length; 0 otherwise.
        int32_t Count() const;
    };

    /// How the toolkit builds the shape: fill and edge 0 normal, 1 inverted, 2 none; collider 0 none,
    /// 1 2D polygon, 2 2D edge, 3 3D mesh.
    struct TerrainData
    {
        int32_t fillMode = 0;
        int32_t edgeMode = 0;
        int32_t colliderMode = 0;
    };

    int32_t instanceId = 0;
    /// Either may be missing from a file; a record without both leaves the object's shape as it is.
    std::optional<PathData> pathData;
    std::optional<TerrainData> terrainData;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
