/*
 * Places UI transforms on the bones of a canvas skeleton. Adding an overlay looks up its bone
 * index once and turns on the late update, which then copies the bone's pose to the overlay each
 * time it runs. The update stays registered until RemoveOverlay leaves the list empty.
 */
#include "framework/ui/animation/SkeletonGraphicUI.h"

#include <algorithm>

namespace Vantu
{

void SkeletonGraphicUI::OnAwake()
{
    FindAnimator();
}

void SkeletonGraphicUI::FindAnimator()
{
    if (!m_animator)
    {
        m_animator = GetComponent<engine::SkeletonGraphic>();
    }
}

engine::Skeleton* SkeletonGraphicUI::Skeleton()
{
    engine::SkeletonGraphic* animator = m_animator.Get();
    return animator && animator->GetPlayer().IsValid() ? &animator->GetSkeleton() : nullptr;
}

engine::SkeletonAnimationState* SkeletonGraphicUI::AnimationState()
{
    engine::SkeletonGraphic* animator = m_animator.Get();
    return animator && animator->GetPlayer().IsValid() ? &animator->GetAnimationState() : nullptr;
}

void SkeletonGraphicUI::AddOverlay(engine::Transform& transform, const std::string& boneName)
{
    // Repeated here because an overlay may be added before OnAwake has run.
    FindAnimator();
    engine::SkeletonGraphic* animator = m_animator.Get();
    const engine::Skeleton* skeleton = Skeleton();
    // The name is not looked up again, so an overlay added while the skeleton has no data keeps -1
    // and is never placed.
    m_overlays.push_back(
        {engine::Ref<engine::Transform>(transform), skeleton ? skeleton->GetData().FindBone(boneName) : -1});
    if (animator)
    {
        // A step of zero time leaves the animation where it is.
        animator->Advance(0.0f);
    }
    RegisterLateUpdate();
}

void SkeletonGraphicUI::RemoveOverlay(const engine::Transform& transform)
{
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [&](const Overlay& overlay) { return overlay.transform.Get() == &transform; });
    if (found != m_overlays.end())
    {
        m_overlays.erase(found);
    }
    if (m_overlays.empty())
    {
        UnregisterLateUpdate();
    }
}

void SkeletonGraphicUI::SetLocalSpineBoneTransformUI(engine::Transform& transform, const engine::Skeleton& skeleton,
                                                     int bone)
{
    const float importScale = skeleton.GetData().GetScale();
    const engine::Vector2 position = skeleton.GetBoneWorldPosition(bone);
    const engine::Vector2 scale = skeleton.GetBoneWorldScale(bone);
    // Dividing undoes the import scale: at 0.01 a bone at x = 1.5 puts the overlay at 150. A scale
    // of zero falls back to 1 to avoid dividing by zero.
    const float divisor = importScale != 0.0f ? importScale : 1.0f;
    transform.SetLocalPosition({position.x / divisor, position.y / divisor, 0.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, skeleton.GetBoneWorldRotation(bone)});
    transform.SetLocalScale({scale.x, scale.y, 1.0f});
}

void SkeletonGraphicUI::OnLateUpdate()
{
    const engine::Skeleton* skeleton = Skeleton();
    if (!skeleton)
    {
        return;
    }
    engine::Transform& own = GetTransform();
    for (const Overlay& overlay : m_overlays)
    {
        engine::Transform* transform = overlay.transform.Get();
        if (!transform || overlay.bone < 0)
        {
            continue;
        }
        SetLocalSpineBoneTransformUI(*transform, *skeleton, overlay.bone);
        engine::Transform* parent = transform->GetParent();
        if (parent != &own)
        {
            // The local position just written is really a point in the skeleton object's space, so
            // it goes to world space and then into the parent's. With unrotated, unscaled objects,
            // a bone at x = 20, the skeleton at 100 and the parent at 50, world x is 120 and local
            // x becomes 70. Without a parent the world position is used as it is.
            const engine::Vector3 world = own.TransformPoint(transform->GetLocalPosition());
            transform->SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
        }
    }
}

} // namespace Vantu
