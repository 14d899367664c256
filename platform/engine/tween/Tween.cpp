/*
 * Plays one tween's timeline from a single number, the elapsed seconds. Advance adds to it and a
 * sequence sets it outright; both go through Goto, which waits out the delay, starts the tween
 * once, ends the loops that were passed and applies the current position. Callbacks may kill the
 * tween midway, so Goto checks that it is alive before going on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

// Above this many loop boundaries in one step, the loops in between are skipped, not replayed.
constexpr int MAX_LOOPS_PER_STEP = 1000;

// Where a timeline position falls: the loop, the time inside it, and whether the last loop is over.
struct LoopPosition
{
    int loop = 0;
    float local = 0.0f;
    bool done = false;
};

// With duration 2 and 3 loops, position 5 is loop 2 at local time 1, while position 6 is done:
// loop 2 at local time 2.
LoopPosition LoopAt(double position, double duration, int loops)
{
    const int last = std::max(loops, 1) - 1;
    // Avoids dividing by zero; a tween without length is over at once, even an endless one.
    if (duration <= 0.0)
    {
        return {last, static_cast<float>(duration), true};
    }
    const double whole = std::floor(position / duration);
    // Capped before the cast, since converting a double beyond the range of int is undefined.
    const int loop = whole > 1e9 ? 1000000000 : static_cast<int>(whole);
    if (loops > 0 && loop >= loops)
    {
        return {last, static_cast<float>(duration), true};
    }
    return {loop, static_cast<float>(position - loop * duration), false};
}

} // namespace

Tween& Tween::SetDelay(float seconds)
{
    m_delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetEase(Ease ease)
{
    m_ease = ease;
    // EaseValue prefers a curve, so an old one must go for the family to take effect.
    m_curve.reset();
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve)
{
    m_curve = std::move(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type)
{
    m_loops = loops < 0 ? -1 : std::max(loops, 1);
    m_loopType = type;
    return *this;
}
Tween& Tween::SetId(int id)
{
    m_id = id;
    return *this;
}
Tween& Tween::SetTarget(Object* target)
{
    m_target = target;
    // Kept apart from m_target, which is null both without a target and after its destruction;
    // TargetGone needs to tell these apart.
    m_hasTarget = target != nullptr;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime)
{
    m_unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetActive(bool active)
{
    m_active = active;
    return *this;
}
Tween& Tween::OnStart(Callback callback)
{
    m_onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(Callback callback)
{
    m_onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback)
{
    m_onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback)
{
    m_onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback)
{
    m_onKill = std::move(callback);
    return *this;
}

float Tween::GetFullDuration() const
{
    // The delay counts once: delay 1, duration 2 and 3 loops make 7.
    return m_delay + GetDuration() * static_cast<float>(std::max(m_loops, 1));
}

float Tween::EaseValue(float t) const
{
    return m_curve ? m_curve->Evaluate(t) : Easing::Evaluate(m_ease, t);
}

void Tween::Advance(double seconds)
{
    if (m_active)
    {
        Goto(m_elapsed + std::max(seconds, 0.0));
    }
}

void Tween::Goto(double elapsed)
{
    if (!IsAlive())
    {
        return;
    }
    if (TargetGone())
    {
        // Only the flag is set, so no callback runs; a later Kill returns early and skips OnKill
        // too.
        m_killed = true;
        return;
    }
    m_elapsed = elapsed;
    if (elapsed < m_delay || (!m_started && !Start()))
    {
        return;
    }
    const LoopPosition at = LoopAt(elapsed - m_delay, GetDuration(), m_loops);
    if (!EndLoopsBefore(at.loop))
    {
        return;
    }
    ApplyAt(at.local, at.loop);
    if (m_onUpdate)
    {
        m_onUpdate();
    }
    if (at.done && IsAlive())
    {
        Finish();
    }
}

bool Tween::Start()
{
    m_started = true;
    OnFirstStart();
    if (m_onStart)
    {
        m_onStart();
    }
    return IsAlive() && !TargetGone();
}

bool Tween::EndLoopsBefore(int loop)
{
    // A jump from loop 0 to 5000 sets the index to 4999, so only one loop end is played.
    if (loop - m_loopIndex > MAX_LOOPS_PER_STEP)
    {
        m_loopIndex = loop - 1;
    }
    const float duration = GetDuration();
    while (m_loopIndex < loop)
    {
        // Each passed loop is shown at its very end before its callback, so large steps do not
        // skip final values.
        ApplyAt(duration, m_loopIndex);
        if (m_onStepComplete)
        {
            m_onStepComplete();
        }
        if (!IsAlive())
        {
            return false;
        }
        ++m_loopIndex;
        OnLoopRestart();
    }
    return true;
}

void Tween::Finish()
{
    // Set before the callbacks, so a Goto or Complete called from within them returns at once.
    m_completed = true;
    if (m_onStepComplete)
    {
        m_onStepComplete();
    }
    if (m_onComplete)
    {
        m_onComplete();
    }
}

void Tween::Rewind()
{
    m_elapsed = 0.0;
    m_loopIndex = 0;
    m_completed = false;
    // m_started stays set, so the start callbacks do not run again in the next loop. A tween that
    // has not started has read no start values yet, so nothing is applied.
    if (m_started)
    {
        ApplyAt(0.0f, 0);
    }
}

void Tween::Complete()
{
    if (!IsAlive())
    {
        return;
    }
    // An endless tween stops just short of the boundary, or LoopAt would report the next loop:
    // with duration 2 in loop 1, 4 - 1e-9 still falls in loop 1.
    const double end =
        m_loops > 0 ? GetFullDuration() : m_delay + GetDuration() * (std::max(m_loopIndex, 0) + 1) - 1e-9;
    Goto(end);
    if (m_loops < 0 && IsAlive())
    {
        // An endless tween ends where its current loop ends.
        m_completed = true;
        if (m_onComplete)
        {
            m_onComplete();
        }
    }
}

void Tween::Kill(bool complete)
{
    if (m_killed)
    {
        return;
    }
    if (complete)
    {
        Complete();
    }
    // Set after Complete, which does nothing on a killed tween.
    m_killed = true;
    if (m_onKill)
    {
        // Moved out first, so the running function stays intact if the callback sets a new one.
        Callback onKill = std::move(m_onKill);
        onKill();
    }
}

Tween* TweenHandle::Get() const
{
    std::shared_ptr<Tween> tween = m_tween.lock();
    // The raw pointer does not keep the tween alive; that is up to its owner.
    return tween && tween->IsAlive() ? tween.get() : nullptr;
}

} // namespace engine
