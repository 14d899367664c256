#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "level/data/BezierGroundData.h"
#include "level/data/ChainData.h"
#include "level/data/DestroyableData.h"
#include "level/data/DynamicPlatformData.h"
#include "level/data/FerrData.h"
#include "level/data/LevelObjectData.h"
#include "level/data/LockData.h"
#include "level/data/MatchableData.h"
#include "level/data/PaintObjectData.h"
#include "level/data/PortalData.h"
#include "level/data/RescueAreaData.h"

namespace VurOzaCore
{

/// Where a placed object stands in the editor's scene, as its record captures it.
struct EditorObjectPose
{
    engine::Vector3 localPosition;
    engine::Vector3 localScale{1.0f, 1.0f, 1.0f};
    /// Degrees about the z axis.
    float localRotation = 0.0f;
    /// Whether the object's own sprite draws sliced or tiled: its size is then the record's scale.
    bool spriteSlicedOrTiled = false;
    engine::Vector2 spriteSize;
};

/// One placed object as the level editor collects it: the placement record of its `LevelObject`,
/// its pose, and the record of each board component it carries (none when it lacks the component).
/// Plain data, so that the writing side runs without a scene.
struct EditorLevelObject
{
    LevelObjectData data;
    EditorObjectPose pose;
    std::optional<DynamicPlatformData> dynamicPlatform;
    std::optional<LockData> lock;
    std::optional<ChainData> chain;
    std::optional<DestroyableData> destroyable;
    std::optional<RescueAreaData> rescueArea;
    std::optional<BezierGroundData> bezierGround;
    std::optional<FerrData> ferr;
    std::optional<MatchableData> matchable;
    std::optional<PortalData> portal;
    std::optional<PaintObjectData> paintObject;
    /// A nested block's recursive target amount (what breaking it fully counts for its goal).
    std::optional<int32_t> nestedTargetAmount;
    /// A jelly's colour.
    std::optional<int32_t> jellyMatchIndex;
};

} // namespace VurOzaCore
