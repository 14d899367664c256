/*
 * Moves an icon along a curve, frame by frame, from its current position to a target. Init stores
 * the target and options, then StartFlight computes the path and registers for updates; Replay
 * enters at the same point. Each update turns elapsed time into progress through the Position
 * curve and takes place, size and rotation from it. Once time passes the last key, Arrive
 * unregisters, runs the callback, spawns the effect and destroys the icon if asked.
 */
#include "screens/widgets/RewardObjectFloater.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "framework/kernel/Debug.h"

namespace
{

// A missing curve and a curve without keys both give the fallback.
float Evaluate(const Vantu::AnimationCurveVariable* curve, float at, float fallback)
{
    return curve != nullptr && curve->CurrentValue().Length() > 0 ? curve->CurrentValue().Evaluate(at) : fallback;
}

} // namespace

RewardObjectFloater* RewardObjectFloater::Create(engine::Runtime& runtime, const engine::Template& prefab,
                                                 engine::Transform* parent, engine::Vector3 start,
                                                 engine::Vector3 target, Action onReachTarget)
{
    engine::GameObject& copy = runtime.Instantiate(prefab, parent);
    auto* floater = copy.GetComponent<RewardObjectFloater>();
    if (floater == nullptr)
    {
        Vantu::Debug::LogError("[RewardObjectFloater] Template " + prefab.name + " has no floater");
        runtime.Destroy(&copy);
        return nullptr;
    }
    copy.GetTransform().SetAsLastSibling();
    // The position must be set before Init, which takes it as the start of the flight.
    copy.GetTransform().SetPosition(start);
    floater->Init(target, std::move(onReachTarget), false, true);
    return floater;
}

void RewardObjectFloater::Init(engine::Vector3 target, Action callback, bool useRealtime, bool destroyOnTarget)
{
    m_targetPosition = target;
    m_onComplete = std::move(callback);
    m_useRealtime = useRealtime;
    m_destroyOnTarget = destroyOnTarget;
    if (m_background)
    {
        m_background->GetGameObject().SetActive(false);
    }
    if (m_text)
    {
        m_text->GetGameObject().SetActive(false);
    }
    StartFlight();
}

void RewardObjectFloater::Setup(std::shared_ptr<engine::Sprite> sprite, const std::string& text)
{
    if (m_image)
    {
        m_image->SetSprite(std::move(sprite));
    }
    if (m_text)
    {
        m_text->SetText(text);
    }
}

// The callback is still stored after a landing, so it runs again at the end of the repeated
// flight.
void RewardObjectFloater::Replay()
{
    GetTransform().SetPosition(m_startPosition);
    StartFlight();
}

void RewardObjectFloater::StartFlight()
{
    CalculatePath();
    m_flying = true;
    RegisterUpdate();
}

float RewardObjectFloater::GetTime() const
{
    const engine::Time& time = GetRuntime().GetTime();
    return m_useRealtime ? time.UnscaledTime() : time.GameTime();
}

// A positive bend pushes to the left of the travel direction. From (0, 0) to (100, 0) with bend
// 0.2 and curveDistance 1, the normal is (0, 1) and the result is (50, 20).
engine::Vector3 RewardObjectFloater::Midpoint(engine::Vector3 start, engine::Vector3 target, float bend,
                                              float curveDistance)
{
    const engine::Vector3 delta = target - start;
    const engine::Vector3 normal = engine::Vector3(-delta.y, delta.x, delta.z).Normalized();
    return start + delta * 0.5f * curveDistance + normal * delta.Magnitude() * bend;
}

void RewardObjectFloater::CalculatePath()
{
    const engine::Vector3 start = GetTransform().GetPosition();
    m_startPosition = start;
    // A fresh curve drops the nodes of an earlier flight, which a replay would otherwise add to.
    m_curve = Vantu::Bezier();
    engine::Random& random = GetRuntime().GetRandom();
    const float bend = Evaluate(CurveAmount, random.Value(), 0.0f);
    // The factors multiply, so a random 1.2 with 0.5 for x and 1 for y gives 0.6 of normal speed.
    m_speedMultiplier = Evaluate(SpeedRandomization, random.Value(), 1.0f) *
                        Evaluate(SpeedMultiplierPerX, m_screenPosition.x, 1.0f) *
                        Evaluate(SpeedMultiplierPerY, m_screenPosition.y, 1.0f);
    m_midpoint = Midpoint(start, m_targetPosition, bend, CurveDistanceFromStartPoint);
    // Both tangents follow the travel direction: towards the midpoint at the start, away from it
    // at the target. For the midpoint (50, 20) between (0, 0) and (100, 0) they are (50, 20) and
    // (50, -20).
    m_curve.AddNode(start, m_midpoint - start);
    m_curve.AddNode(m_targetPosition, m_targetPosition - m_midpoint);
    m_startTime = GetTime();
}

void RewardObjectFloater::OnUpdate()
{
    UpdateFunction();
}

void RewardObjectFloater::UpdateFunction()
{
    const float elapsed = (GetTime() - m_startTime) * m_speedMultiplier;
    const bool hasKeys = Position != nullptr && Position->CurrentValue().Length() > 0;
    // The key check comes first because the time check reads the last key. With a last key at 1
    // and a multiplier of 2, the icon lands just after half a second.
    if (!hasKeys || elapsed > Position->CurrentValue().Keys().back().time)
    {
        Arrive();
        return;
    }
    const float t = Position->CurrentValue().Evaluate(elapsed);
    // Scaling is read at the progress along the path, not at the elapsed time.
    const float s = Evaluate(Scaling, t, 1.0f);
    const engine::Vector3 point = m_curve.GetPoint(t, false);
    engine::Transform& transform = GetTransform();
    engine::Vector3 scale{s, s, s};
    if (TurnTowardsTarget)
    {
        // The direction is the step from the previous frame's position, so the rotation has to be
        // worked out before the icon is moved.
        const engine::Vector3 step = point - transform.GetPosition();
        const float angle = engine::Vector2::SignedAngle({0.0f, 1.0f}, {step.x, step.y}) - 90.0f;
        // Beyond a quarter turn the icon would appear upside down, so it is turned by another half
        // circle and flipped in x instead. An angle of -180 becomes -360, which is no turn at all,
        // with a mirrored image.
        const bool mirrored = angle > 90.0f || angle < -90.0f;
        transform.SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, mirrored ? angle - 180.0f : angle));
        if (mirrored)
        {
            scale.x = -s;
        }
    }
    transform.SetLocalScale(scale);
    transform.SetPosition(point);
}

void RewardObjectFloater::Arrive()
{
    m_flying = false;
    // Unregistering before the callback lets a Replay started from it keep its own registration.
    UnregisterUpdate();
    // The callback may destroy this icon; the reference shows that before any member is used
    // again.
    engine::Ref<RewardObjectFloater> self = *this;
    if (m_onComplete)
    {
        // The copy keeps the running function alive if the callback replaces m_onComplete or
        // destroys the icon.
        Action complete = m_onComplete;
        complete();
    }
    if (!self)
    {
        return;
    }
    if (EffectOnReachTarget != nullptr)
    {
        // The landing frame does not move the icon, so the effect uses the exact target point.
        GetRuntime().Instantiate(*EffectOnReachTarget, GetTransform().GetParent(), m_targetPosition,
                                 engine::Quaternion::Identity());
    }
    if (m_destroyOnTarget)
    {
        GetRuntime().Destroy(&GetGameObject());
    }
}
