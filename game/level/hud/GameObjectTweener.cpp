/*
 * Every enable sets the start scale and no rotation, then starts the scale tween and the spin
 * routine, with a delayed switch-off when one is set. Disabling kills the object's tweens and
 * stops the routine.
 */
#include "level/hud/GameObjectTweener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace VurOzaCore
{

void GameObjectTweener::OnEnable()
{
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vector3(ScaleStart, ScaleStart, ScaleStart));
    transform.SetLocalRotation(engine::Quaternion::Identity());
    engine::Tweens::Scale(transform, ScaleEnd, ScaleDuration).SetEase(ScaleType);
    if (DeactivateAfter > 0.0f)
    {
        engine::Ref<engine::GameObject> object(&GetGameObject());
        // The call holds a Ref, so an object destroyed before the delay ends is skipped.
        engine::Tweens::DelayedCall(GetRuntime(), DeactivateAfter, [object] {
            if (engine::GameObject* live = object.Get())
            {
                live->SetActive(false);
            }
        }).SetTarget(&transform);
    }
    m_spin = StartCoroutine(Spin());
}

void GameObjectTweener::OnDisable()
{
    engine::Tweens::Kill(GetGameObject());
    StopCoroutine(m_spin);
}

engine::Routine GameObjectTweener::Spin()
{
    // Seconds since this enable: at RotationSpeed 0.5, r = 0.5 gives 90 degrees.
    float r = 0.0f;
    while (true)
    {
        r += GetRuntime().GetTime().DeltaTime();
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, RotationSpeed * r * 360.0f});
        co_await engine::NextFrame{};
    }
}

} // namespace VurOzaCore
