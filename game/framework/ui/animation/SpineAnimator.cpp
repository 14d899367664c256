/*
 * Adds three things to the stack in the base class: hooking the handlers at awake, having the
 * skeleton clear its state on disable, and null-checked skin changes.
 */
#include "framework/ui/animation/SpineAnimator.h"

namespace Vantu
{

void SpineAnimator::OnAwake()
{
    Attach();
}

void SpineAnimator::OnAttached(engine::SkeletonAnimation& skeleton)
{
    skeleton.SetClearStateOnDisable(true);
}

bool SpineAnimator::HasAnimation(const Animation& animation)
{
    return HasAnimation(GetSkeletonAnimation(), animation.name);
}

void SpineAnimator::SetSkin(const std::string& name)
{
    if (engine::SkeletonAnimation* skeleton = GetSkeletonAnimation())
    {
        skeleton->SetSkin(name);
    }
}

} // namespace Vantu
