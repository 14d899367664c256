/*
 * Runs each flight as a coroutine that makes a flyer, steers it along a Bezier curve to a target
 * that may move, and reports the end through a callback. The two spawn methods differ only in the
 * maker function they hand to Fly. A flight number per flyer object, raised at each launch, lets a
 * delayed disposal tell whether the object has since been launched again. Objects are held through
 * Ref across waits, because they can be destroyed in between.
 */
#include "board/services/InGameFlyerManager.h"

#include <cmath>

#include "board/services/ParticleManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "framework/geometry/Bezier.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{
using engine::Vector3;

void InGameFlyerManager::SpawnFlyer(const engine::Template& prefab, engine::Transform& target, Vector3 startPosition,
                                    engine::AnimationCurve flightPath, const engine::Template* endParticle,
                                    float duration, float startScale, bool randomiseDirection, bool allowFlip,
                                    FlyerCallback startCallback, FlyerCallback endCallback)
{
    // The template is captured by address and used only after Fly's first wait, so it must outlive
    // this call. The same goes for endParticle, which is read when the flight ends.
    FlyerMaker make = [template_ = &prefab](Vector3 start) -> engine::GameObject* {
        engine::GameObject* made = Vantu::GameObjectPool::New(*template_);
        if (made != nullptr)
        {
            made->GetTransform().SetPosition(start);
        }
        return made;
    };
    StartCoroutine(Fly(std::move(make), engine::Ref<engine::Transform>(&target), startPosition, std::move(flightPath),
                       endParticle, duration, startScale, randomiseDirection, allowFlip, std::move(startCallback),
                       std::move(endCallback)));
}

void InGameFlyerManager::SpawnParticleFlyer(const engine::Template& particles, engine::Transform& target,
                                            Vector3 startPosition, engine::AnimationCurve flightPath,
                                            const engine::Template* endParticle, float duration, float startScale,
                                            bool randomiseDirection, bool allowFlip, FlyerCallback startCallback,
                                            FlyerCallback endCallback)
{
    // The particle service is looked up when the flyer is made, not when the flight is requested,
    // so a service destroyed in between yields null and drops the flight.
    FlyerMaker make = [service = m_particleManager, template_ = &particles](Vector3 start) -> engine::GameObject* {
        ParticleManager* manager = service.Get();
        engine::GameObject* made =
            manager != nullptr ? manager->InstantiateParticles(template_, start, false) : nullptr;
        if (made != nullptr)
        {
            made->GetTransform().SetPosition(start);
            if (auto* system = made->GetComponent<engine::ParticleSystem>())
            {
                system->Play();
            }
        }
        return made;
    };
    StartCoroutine(Fly(std::move(make), engine::Ref<engine::Transform>(&target), startPosition, std::move(flightPath),
                       endParticle, duration, startScale, randomiseDirection, allowFlip, std::move(startCallback),
                       std::move(endCallback)));
}

engine::Routine InGameFlyerManager::Fly(FlyerMaker make, engine::Ref<engine::Transform> target, Vector3 startPosition,
                                        engine::AnimationCurve flightPath, const engine::Template* endParticle,
                                        float duration, float startScale, bool randomiseDirection, bool allowFlip,
                                        FlyerCallback startCallback, FlyerCallback endCallback)
{
    co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime()};
    // The target may have been destroyed or deactivated during the wait. Leaving here, or below
    // when no flyer is made, calls neither callback and leaves the counters untouched.
    if (!target || !target->GetGameObject().ActiveInHierarchy())
    {
        co_return;
    }
    engine::GameObject* made = make(startPosition);
    if (made == nullptr)
    {
        co_return;
    }
    engine::Ref<engine::GameObject> flyer(made);
    // Counted before the start callback, so a DisposeAfterDelay made from that callback already
    // refers to this flight.
    ++m_flights[made];
    if (startCallback)
    {
        startCallback(made, &target->GetGameObject());
    }

    ++m_activeFlights;
    engine::Transform& flyerTransform = made->GetTransform();
    // Read after the start callback, so a scale set there becomes the base for the whole flight.
    const Vector3 endScale = flyerTransform.GetLocalScale();
    const Vector3 flipScale(-endScale.x, endScale.y, endScale.z);
    const Vector3 targetPos = target->GetPosition();
    const Vector3 delta = targetPos - startPosition;
    // Offsets the path sideways by half the distance. From (0, 0) to (4, 0) this is (0, 2), which
    // puts the midpoint at (2, 2), or at (2, -2) when the direction is reversed.
    Vector3 perpendicular = Vector3(-delta.y, delta.x, delta.z).Normalized() * (delta.Magnitude() * 0.5f);
    if (randomiseDirection && GetRuntime().GetRandom().Value() <= 0.5f)
    {
        perpendicular = perpendicular * -1.0f;
    }
    const Vector3 midpoint = startPosition + delta * 0.5f + perpendicular;
    Vantu::Bezier curve;
    // The midpoint is no node of the curve; it only shapes the tangents. In the example above they
    // are (1.6, 1.6) at the start and (1.6, -1.6) at the target.
    curve.AddNode(startPosition, (midpoint - startPosition) * TANGENT_LENGTH);
    curve.AddNode(targetPos, (targetPos - midpoint) * TANGENT_LENGTH);

    float timer = 0.0f;
    bool targetLost = false;
    // A duration of zero or less skips the loop, which also avoids dividing by it, and goes
    // straight to the end handling. A destroyed flyer ends the loop too, and the end callback then
    // gets a null flyer.
    while (timer < duration && flyer)
    {
        if (!target)
        {
            targetLost = true;
            break;
        }
        timer += GetRuntime().GetTime().DeltaTime();
        const Vector3 current = target->GetPosition();
        const Vector3 dir = (current - midpoint) * TANGENT_LENGTH;
        // Only the end node follows the target; the start and the midpoint stay as they were at
        // launch, so the path bends towards the new position.
        curve.Item(1)->Set(current, dir, dir * -1.0f);
        const float progress = std::min(timer / duration, 1.0f);
        // Half a sine wave: with a start scale of 1 the factor runs from 1 to 1.25 half-way and
        // back to 1.
        const float scale = std::sin(progress * engine::Mathf::PI) * SWELL + startScale;
        const Vector3 p = curve.GetPoint(flightPath.Evaluate(progress), false);
        // The heading is the step from the present position to the next point, so it must be taken
        // before the position is updated.
        const Vector3 heading = p - flyerTransform.GetPosition();
        float angle = engine::Vector2::SignedAngle({0.0f, 1.0f}, {heading.x, heading.y}) - 90.0f;
        const bool flip = angle > 90.0f || angle < -90.0f;
        // Turning by a further 180 degrees keeps the flyer from being upside down. A signed angle
        // of 90 gives 0 and no flip; one of -90 gives -180, which flips to -360 and is level
        // again. The turn applies even without allowFlip, which controls only the mirroring.
        if (flip)
        {
            angle -= 180.0f;
        }
        flyerTransform.SetLocalEulerAngles({0.0f, 0.0f, angle});
        flyerTransform.SetLocalScale((allowFlip && flip ? flipScale : endScale) * scale);
        flyerTransform.SetPosition(p);
        co_await engine::WaitForSeconds{GetRuntime().GetTime().DeltaTime()};
    }
    // Lowered before the end callback, so a callback that reads ActiveFlights no longer counts
    // this flight.
    --m_activeFlights;
    if (targetLost)
    {
        if (endCallback)
        {
            endCallback(flyer.Get(), nullptr);
        }
        co_return;
    }
    if (engine::GameObject* live = flyer.Get())
    {
        // The search includes children, so a flyer that carries its particle system on a child
        // object is stopped as well.
        if (auto* system = live->GetComponentInChildren<engine::ParticleSystem>())
        {
            system->Stop();
        }
    }
    if (!target)
    {
        co_return;
    }
    if (ParticleManager* particles = m_particleManager.Get(); particles != nullptr && endParticle != nullptr)
    {
        particles->EmitParticles(endParticle, target->GetPosition());
    }
    if (endCallback)
    {
        endCallback(flyer.Get(), &target->GetGameObject());
    }
}

// Gives 0 for an object that has never been launched here.
unsigned InGameFlyerManager::FlightOf(const engine::GameObject* flyer) const
{
    auto it = m_flights.find(flyer);
    return it == m_flights.end() ? 0 : it->second;
}

void InGameFlyerManager::DisposeAfterDelay(engine::GameObject* flyer, float delay)
{
    // The flight number is read now, before the delay, so that it stands for the flight the caller
    // means.
    StartCoroutine(DisposeLater(engine::Ref<engine::GameObject>(flyer), FlightOf(flyer), delay));
}

engine::Routine InGameFlyerManager::DisposeLater(engine::Ref<engine::GameObject> flyer, unsigned flight, float delay)
{
    if (delay > 0.0f)
    {
        co_await engine::WaitForSeconds{delay};
    }
    // If the flyer was on flight 3 when disposal was requested and is on flight 4 now, the object
    // belongs to the newer flight and must not go back to the pool.
    if (engine::GameObject* live = flyer.Get(); live != nullptr && FlightOf(live) == flight)
    {
        Vantu::GameObjectPool::Dispose(live);
    }
}

} // namespace VurOzaCore
