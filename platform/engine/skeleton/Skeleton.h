#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine
{

/// A bone's pose relative to its parent.
struct BonePose
{
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Color color = Color::White();
};

/// One posed instance of skeleton data: local poses, the active skin and the bones' transforms in
/// skeleton space (y up, before the owning object's transform).
class Skeleton
{
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& GetData() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& GetDataPtr() const { return m_data; }
    /// Every bone back to the setup pose (the skin's colours included).
    void SetToSetupPose();
    /// Switches skin by name; an empty name is the bones' own look. Unknown names are refused (false).
    bool SetSkin(const std::string& name);
    const std::string& GetSkinName() const { return m_skinName; }

    BonePose& GetLocalPose(int bone) { return m_local[static_cast<std::size_t>(bone)]; }
    const BonePose& GetLocalPose(int bone) const { return m_local[static_cast<std::size_t>(bone)]; }
    /// The setup pose of a bone with the skin applied.
    BonePose GetSetupPose(int bone) const;
    SpriteShape GetShape(int bone) const;
    Vector2 GetSize(int bone) const;
    /// Recomputes every bone's skeleton-space transform from the local poses.
    void UpdateWorldTransforms();

    /// The bone's transform in skeleton space; identity for an unknown index.
    const Matrix4x4& GetBoneMatrix(int bone) const;
    Vector2 GetBoneWorldPosition(int bone) const;
    /// The world angle of the bone's x axis, in degrees.
    float GetBoneWorldRotation(int bone) const;
    /// The lengths of the bone's world x and y axes.
    Vector2 GetBoneWorldScale(int bone) const;

private:
    const SkeletonSkinOverride* SkinFor(int bone) const;

    std::shared_ptr<const SkeletonData> m_data;
    const SkeletonSkinData* m_skin = nullptr;
    std::string m_skinName;
    std::vector<BonePose> m_local;
    std::vector<Matrix4x4> m_world;
};

} // namespace engine
