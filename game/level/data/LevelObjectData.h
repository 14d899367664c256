#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/JsonRecord.h"
#include "level/data/LevelRecordJson.h"

namespace VurOzaCore
{

struct EditorObjectPose;

/// Where one placed object of a level sits, and which template it is made from.
class LevelObjectData
{
public:
    /// The id of the object within its level.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
    const std::string& PrefabGuid() const { return prefabGuid; }
    void SetPrefabGuid(std::string guid) { prefabGuid = std::move(guid); }
    /// The template index of data version 0. Warning: not used for the lookup since version 1.
    int32_t PrefabIndex() const { return prefabIndex; }
    /// Layer index 0 to 4; other values are the level root's to correct.
    int32_t Layer() const { return layer; }
    void SetLayer(int32_t value) { layer = value; }
    /// Editor: captures the pose: the local position, the sprite's size when it draws sliced or tiled
    /// (else the local scale's x and y), the rotation about z.
    void SaveDataFrom(const EditorObjectPose& pose);
    /// Sets the template guid and the instance id together.
    void Init(std::string guid, int32_t newInstanceId);

    int32_t prefabIndex = 0;
    std::string prefabGuid;
    int32_t instanceId = 0;
    int32_t layer = 0;
    /// Local position within the layer.
    engine::Vector3 position;
    /// For a sliced or tiled sprite its size (and its box collider's); otherwise the local scale.
    engine::Vector2 scale;
    /// Degrees about the z axis.
    float rotation = 0.0f;

    friend constexpr auto JsonFields(engine::JsonTag<LevelObjectData>)
    {
        using D = LevelObjectData;
        return std::tuple{
            engine::JsonMember("prefabIndex", &D::prefabIndex), engine::JsonMember("prefabGuid", &D::prefabGuid),
            engine::JsonMember("instanceId", &D::instanceId),   engine::JsonMember("layer", &D::layer),
            engine::JsonMember("position", &D::position),       engine::JsonMember("scale", &D::scale),
            engine::JsonMember("rotation", &D::rotation)};
    }
};

} // namespace VurOzaCore
