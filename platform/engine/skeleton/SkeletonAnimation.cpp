/*
 * Connects a skeleton player to the frame loop and the world: Update feeds it the frame time, and
 * Render draws it through the object's matrix.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine
{

void SkeletonAnimation::Update()
{
    m_player.Advance(GetRuntime().GetTime().DeltaTime());
}

void SkeletonAnimation::OnDisable()
{
    if (m_clearStateOnDisable)
    {
        m_player.ClearToSetupPose();
    }
    Renderer::OnDisable();
}

Vector3 SkeletonAnimation::GetBoneWorldPosition(const std::string& bone) const
{
    // Missing data and an unknown bone both end as -1 and share one fallback. Validity is tested
    // first because GetSkeleton needs data.
    const int index = m_player.IsValid() ? m_player.GetSkeleton().GetData().FindBone(bone) : -1;
    if (index < 0)
    {
        return GetTransform().GetPosition();
    }
    const Vector2 local = m_player.GetSkeleton().GetBoneWorldPosition(index);
    // The skeleton is flat, so its bones lie at z 0 of the object.
    return GetTransform().LocalToWorldMatrix().MultiplyPoint3x4({local.x, local.y, 0.0f});
}

void SkeletonAnimation::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    m_player.Draw(painter, worldToScreen * GetTransform().LocalToWorldMatrix(), GetMaterialTint());
}

} // namespace engine
