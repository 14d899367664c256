/*
 * Runs an object's late update only while it has work: turning the upright child back and counting
 * a highlight down. OnLateUpdate suspends itself once the body stays asleep; waking the body or
 * showing a highlight resumes it, so new work for the late update has to resume it as well.
 */
#include "board/balls/Spawnable.h"

#include "engine/core/Runtime.h"

namespace VurOzaCore
{

void Spawnable::OnEnable()
{
    MonoBehaviour::OnEnable();
    ++m_useCount;
    RegisterLateUpdate();
    m_rigidBody2D = GetComponent<engine::Rigidbody2D>();
}

void Spawnable::OnDisable()
{
    UnregisterLateUpdate();
    // Hidden here so that an object reused from its pool does not come back lit.
    ShowHighlight(false);
}

void Spawnable::Init(SpawnableSpawner& /*spawner*/) {}

void Spawnable::OnLateUpdate()
{
    if (engine::Transform* upright = fixedRotation.Get())
    {
        upright->SetRotation(engine::Quaternion::Identity());
    }
    // A highlight time counts only while the highlight shows: showing it again takes the update up.
    // Most objects have no time running, and they skip the count down at once.
    if (HighlightCounting())
    {
        UpdateHighlight();
    }
    const engine::Rigidbody2D* body = RigidBody2D();
    const bool asleep = body != nullptr && !body->IsAwake();
    // MayRest stands first because it records each look; behind the highlight test it would miss
    // the frames in which a highlight counts.
    if (m_lateUpdateWatch.MayRest(asleep) && !HighlightCounting())
    {
        SuspendLateUpdate();
    }
}

bool Spawnable::HighlightCounting() const
{
    const engine::SpriteRenderer* highlight = highlightRenderer.Get();
    return highlight != nullptr && highlight->IsEnabled() && m_highlightTimeLeft > 0.0f;
}

void Spawnable::OnBecameAwake()
{
    m_lateUpdateWatch.Woke();
    ResumeLateUpdate();
}

void Spawnable::UpdateHighlight()
{
    if (!HighlightCounting())
    {
        return;
    }
    m_highlightTimeLeft -= GetRuntime().GetTime().DeltaTime();
    if (m_highlightTimeLeft <= 0.0f)
    {
        ShowHighlight(false);
    }
}

void Spawnable::HighlightFor(float duration)
{
    m_highlightTimeLeft = duration;
    ResumeLateUpdate();
    ShowHighlight(true);
}

void Spawnable::ShowHighlight(bool enable)
{
    engine::SpriteRenderer* highlight = highlightRenderer.Get();
    if (highlight != nullptr && highlight->IsEnabled() != enable)
    {
        highlight->SetEnabled(enable);
    }
    if (enable)
    {
        ResumeLateUpdate();
    }
}

} // namespace VurOzaCore
