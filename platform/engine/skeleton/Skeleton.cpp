/*
 * Holds the pose of one skeleton as local poses and the matrices computed from them. Poses start
 * from the shared data with the active skin's overrides on top, and callers then change them
 * through GetLocalPose. The bone getters read the stored matrices, so UpdateWorldTransforms must
 * run after a change of pose before they show it.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace engine
{

// The data must not be null. Both arrays get one slot per bone before the pose is filled in and
// the matrices are computed from it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data))
{
    m_local.resize(m_data->GetBones().size());
    m_world.resize(m_data->GetBones().size());
    SetToSetupPose();
    UpdateWorldTransforms();
}

// Null means that the bone keeps its own look, either because no skin is active or because the
// skin does not mention it.
const SkeletonSkinOverride* Skeleton::SkinFor(int bone) const
{
    if (!m_skin)
    {
        return nullptr;
    }
    const auto it = m_skin->bones.find(bone);
    return it == m_skin->bones.end() ? nullptr : &it->second;
}

BonePose Skeleton::GetSetupPose(int bone) const
{
    const SkeletonBoneData& data = m_data->GetBones()[static_cast<std::size_t>(bone)];
    BonePose pose{data.position, data.rotation, data.scale, data.color};
    if (const SkeletonSkinOverride* skin = SkinFor(bone); skin && skin->color)
    {
        pose.color = *skin->color;
    }
    return pose;
}

SpriteShape Skeleton::GetShape(int bone) const
{
    const SkeletonSkinOverride* skin = SkinFor(bone);
    return skin && skin->shape ? *skin->shape : m_data->GetBones()[static_cast<std::size_t>(bone)].shape;
}

Vector2 Skeleton::GetSize(int bone) const
{
    const SkeletonSkinOverride* skin = SkinFor(bone);
    return skin && skin->size ? *skin->size : m_data->GetBones()[static_cast<std::size_t>(bone)].size;
}

void Skeleton::SetToSetupPose()
{
    for (std::size_t i = 0; i < m_local.size(); ++i)
    {
        m_local[i] = GetSetupPose(static_cast<int>(i));
    }
}

// A refused name leaves the current skin in place. The skin pointer refers into the data, which
// m_data keeps alive.
bool Skeleton::SetSkin(const std::string& name)
{
    const SkeletonSkinData* skin = name.empty() ? nullptr : m_data->FindSkin(name);
    if (!name.empty() && !skin)
    {
        return false;
    }
    m_skin = skin;
    m_skinName = name;
    // Only colours are stored in the local poses, so only they need refreshing; shape and size are
    // looked up through the skin on each call. Position, rotation and scale keep their animated
    // values.
    for (std::size_t i = 0; i < m_local.size(); ++i)
    {
        m_local[i].color = GetSetupPose(static_cast<int>(i)).color;
    }
    return true;
}

void Skeleton::UpdateWorldTransforms()
{
    const std::vector<SkeletonBoneData>& bones = m_data->GetBones();
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        const BonePose& pose = m_local[i];
        const Matrix4x4 local =
            Matrix4x4::TRS({pose.position.x, pose.position.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, pose.rotation),
                           {pose.scale.x, pose.scale.y, 1.0f});
        const int parent = bones[i].parent;
        // A parent must come before its children in the bone list, or a child would be built on
        // the parent's matrix from the previous update.
        m_world[i] = parent < 0 ? local : m_world[static_cast<std::size_t>(parent)] * local;
    }
}

const Matrix4x4& Skeleton::GetBoneMatrix(int bone) const
{
    // The getter returns a reference, so the fallback needs storage that outlives the call.
    static const Matrix4x4 IDENTITY = Matrix4x4::Identity();
    return bone >= 0 && static_cast<std::size_t>(bone) < m_world.size() ? m_world[static_cast<std::size_t>(bone)]
                                                                        : IDENTITY;
}

Vector2 Skeleton::GetBoneWorldPosition(int bone) const
{
    const Vector3 position = GetBoneMatrix(bone).GetPosition();
    return {position.x, position.y};
}

float Skeleton::GetBoneWorldRotation(int bone) const
{
    // The transformed x axis gives the angle: an axis of (0, 1) yields 90 degrees. Turns beyond
    // half a circle wrap, so 270 reads as -90.
    const Vector3 axis = GetBoneMatrix(bone).MultiplyVector({1.0f, 0.0f, 0.0f});
    return std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
}

Vector2 Skeleton::GetBoneWorldScale(int bone) const
{
    const Matrix4x4& matrix = GetBoneMatrix(bone);
    const Vector3 x = matrix.MultiplyVector({1.0f, 0.0f, 0.0f});
    const Vector3 y = matrix.MultiplyVector({0.0f, 1.0f, 0.0f});
    // Lengths have no sign, so a bone mirrored with scale -2 reports 2.
    return {std::hypot(x.x, x.y), std::hypot(y.x, y.y)};
}

} // namespace engine
