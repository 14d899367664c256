#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine
{

/// Keeps the skeleton on the same object at real-time speed below time scale 1: it adds the real
/// time that the scaled advance leaves out, so a character still moves while the game stands still.
class CustomSkeletonAnimation : public Component
{
public:
    Ref<SkeletonAnimation> anim;

    void Awake() override;
    void Update() override;
};

} // namespace engine
