/*
 * Tops up the skeleton's scaled advance with the unscaled time it lacks.
 */
#include "engine/skeleton/CustomSkeletonAnimation.h"

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine
{

void CustomSkeletonAnimation::Awake()
{
    anim = GetComponent<SkeletonAnimation>();
}

void CustomSkeletonAnimation::Update()
{
    const Time& time = GetRuntime().GetTime();
    const float scale = time.TimeScale();
    if (SkeletonAnimation* skeleton = anim.Get(); skeleton && scale < 1.0f && !Mathf::Approximately(scale, 1.0f))
    {
        // At scale 0.25 a real frame of 0.02 seconds adds 0.015 to the scaled 0.005.
        skeleton->Advance(time.UnscaledDeltaTime() * (1.0f - scale));
    }
}

} // namespace engine
