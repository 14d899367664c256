#pragma once

#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/ui/animation/SpineAnimatorBase.h"

namespace Vantu
{

/// The animation stack over a world-space skeleton (board objects): attached at creation, and the
/// skeleton clears its tracks whenever it is disabled.
class SpineAnimator : public SpineAnimatorBase<engine::SkeletonAnimation>
{
public:
    using SpineAnimatorBase::HasAnimation;
    bool HasAnimation(const Animation& animation);
    void SetSkin(const std::string& name);
    /// The skeleton, the first on this object or its descendants; may be null.
    engine::SkeletonAnimation* GetSkeletonAnimation() { return FindSkeleton(); }

protected:
    void OnAwake() override;
    void OnAttached(engine::SkeletonAnimation& skeleton) override;
};

} // namespace Vantu
