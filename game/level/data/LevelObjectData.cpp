/*
 * Fills a placed object's record in two independent steps, its identity and its pose.
 */
#include "level/data/LevelObjectData.h"

#include <utility>

#include "level/data/EditorLevelObject.h"

namespace VurOzaCore
{

void LevelObjectData::Init(std::string guid, int32_t newInstanceId)
{
    prefabGuid = std::move(guid);
    instanceId = newInstanceId;
}

void LevelObjectData::SaveDataFrom(const EditorObjectPose& pose)
{
    position = pose.localPosition;
    // One field holds either meaning, so reading it back takes knowing the sprite's draw mode.
    scale = pose.spriteSlicedOrTiled ? pose.spriteSize : engine::Vector2{pose.localScale.x, pose.localScale.y};
    rotation = pose.localRotation;
}

} // namespace VurOzaCore
