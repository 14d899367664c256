/*
 * Keeps a skeleton and its animation state together and poses the skeleton lazily. Advance moves
 * only the state and marks the pose as pending; the next GetSkeleton or Draw applies it once.
 * SetData fills or empties both together, so the other methods test only the skeleton.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include "engine/core/Rect.h"
#include "engine/render/Painter.h"

namespace engine
{

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data)
{
    m_skeleton.reset();
    m_state.reset();
    m_posePending = false;
    if (data)
    {
        // Copies the pointer, and the next line moves it; swapping the two would hand the skeleton
        // a null pointer.
        m_skeleton.emplace(data);
        m_state.emplace(std::move(data));
    }
}

bool SkeletonPlayer::HasAnimation(const std::string& name) const
{
    return m_skeleton && m_skeleton->GetData().FindAnimation(name) != nullptr;
}

void SkeletonPlayer::Advance(float seconds)
{
    if (!m_skeleton)
    {
        return;
    }
    m_state->Update(seconds * m_timeScale);
    // A handler may have emptied the player (SetData(nullptr)) during the reports.
    m_posePending = m_skeleton.has_value();
}

void SkeletonPlayer::ApplyPendingPose() const
{
    if (m_posePending && m_skeleton)
    {
        m_posePending = false;
        m_state->Apply(*m_skeleton);
    }
}

void SkeletonPlayer::ClearToSetupPose()
{
    if (!m_skeleton)
    {
        return;
    }
    m_state->ClearTracks();
    m_posePending = false;
    m_skeleton->SetToSetupPose();
    m_skeleton->UpdateWorldTransforms();
}

void SkeletonPlayer::Draw(Painter& painter, const Matrix4x4& toScreen, Color tint) const
{
    if (!m_skeleton)
    {
        return;
    }
    // Goes through GetSkeleton so that a pending pose is applied before sizes and matrices are
    // read.
    const Skeleton& skeleton = GetSkeleton();
    const std::vector<SkeletonBoneData>& bones = skeleton.GetData().GetBones();
    for (const int bone : skeleton.GetData().GetDrawOrder())
    {
        const Vector2 size = skeleton.GetSize(bone);
        const Color color = skeleton.GetLocalPose(bone).color;
        if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f)
        {
            continue;
        }
        // Centres the shape on the bone's origin: a size of 4 by 2 starts at (-2, -1).
        const Rect rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
        painter.DrawShape(skeleton.GetShape(bone), rect, bones[static_cast<std::size_t>(bone)].cornerRadius,
                          toScreen * skeleton.GetBoneMatrix(bone),
                          {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a});
    }
}

} // namespace engine
