#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine
{

enum class LoopType
{
    Restart,
    /// Every other loop plays backwards.
    Yoyo,
    /// Each loop continues from where the last ended (tweeners only).
    Incremental,
};

/// The base of tweeners and sequences: a timeline of delay then duration per loop, advanced by the
/// tween server on scaled (default) or real time. Settings may change until the tween starts
/// (after its delay). A tween whose target was destroyed stops quietly: no further updates, no
/// completion. Owned by the tween server (or its sequence); keep a TweenHandle, not a reference,
/// across frames.
class Tween : public std::enable_shared_from_this<Tween>
{
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Seconds before the first loop starts.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// Eases by a curve over [0, 1] instead of an easing family.
    Tween& SetEase(AnimationCurve curve);
    /// loops -1 repeats for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// An id for TweenServer::Kill(id).
    Tween& SetId(int id);
    /// The object the tween animates: the tween stops quietly once it is destroyed.
    Tween& SetTarget(Object* target);
    /// Advance on real (unscaled) time instead of game time.
    Tween& SetUpdate(bool unscaledTime);
    /// An inactive tween does not advance (it stays where it is).
    Tween& SetActive(bool active);
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    int GetId() const { return m_id; }
    /// The target (null when it had none or it was destroyed).
    Object* GetTarget() const { return m_target.Get(); }
    bool HasTarget() const { return m_hasTarget; }
    bool IsUnscaled() const { return m_unscaled; }
    bool IsActiveFlag() const { return m_active; }
    float GetDelay() const { return m_delay; }
    /// One loop's duration.
    virtual float GetDuration() const { return m_duration; }
    /// Delay plus every loop; infinite loops count once.
    float GetFullDuration() const;
    /// Seconds advanced so far, delay included.
    double GetElapsed() const { return m_elapsed; }
    bool IsStarted() const { return m_started; }
    bool IsComplete() const { return m_completed; }
    bool IsKilled() const { return m_killed; }
    /// Neither killed nor complete: it still plays or waits.
    bool IsAlive() const { return !m_killed && !m_completed; }

    /// Moves the timeline forward by seconds (used by the server and by sequences).
    void Advance(double seconds);
    /// Jumps to the end: final values, OnComplete. Infinite loops end their current loop.
    void Complete();
    /// Stops the tween; with complete it first jumps to the end. OnKill runs once.
    void Kill(bool complete = false);

protected:
    Tween() = default;

    /// Applies the state at local time (0..duration) of loop index.
    virtual void ApplyAt(float localTime, int loopIndex) = 0;
    /// Called when the first loop starts (start values are read here).
    virtual void OnFirstStart() {}
    /// Called when a new loop begins after the first.
    virtual void OnLoopRestart() {}
    /// The eased progress of t in [0, 1].
    float EaseValue(float t) const;
    LoopType GetLoopType() const { return m_loopType; }
    void SetDurationValue(float duration) { m_duration = duration; }

private:
    friend class Sequence;

    void Goto(double elapsed);
    /// The first loop begins: start values read, OnStart. False when that stopped the tween.
    bool Start();
    /// Plays the end of every loop before loop; false when a callback stopped the tween.
    bool EndLoopsBefore(int loop);
    /// The last loop ended: OnStepComplete, OnComplete.
    void Finish();
    /// Puts the timeline back to its start (sequence loops).
    void Rewind();
    bool TargetGone() const { return m_hasTarget && !m_target; }

    float m_delay = 0.0f;
    float m_duration = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::OutQuad;
    std::optional<AnimationCurve> m_curve;
    int m_id = 0;
    Ref<Object> m_target;
    bool m_hasTarget = false;
    bool m_unscaled = false;
    bool m_active = true;
    Callback m_onStart;
    Callback m_onUpdate;
    Callback m_onStepComplete;
    Callback m_onComplete;
    Callback m_onKill;

    double m_elapsed = 0.0;
    int m_loopIndex = 0;
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
};

/// A weak handle to a tween: empty once the server has dropped it.
class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : m_tween(tween) {}

    /// The tween while it still plays or waits, else null.
    Tween* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    Tween* operator->() const { return Get(); }

private:
    std::weak_ptr<Tween> m_tween;
};

} // namespace engine
