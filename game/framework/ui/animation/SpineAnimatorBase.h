#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonAnimationState.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// One animation request for a skeleton component of kind `TSkeleton`, usually filled in by content.
template <class TSkeleton>
struct SpineAnimation
{
    std::string name;
    bool loop = false;
    /// Plays on this skeleton instead of the wrapper's own; may be null.
    engine::Ref<TSkeleton> animatorOverride;
    /// Weight of this animation when a loop picks a variant.
    float loopProbability = 1.0f;
    /// Random variants of a looping animation.
    std::vector<SpineAnimation> loopClips;

    SpineAnimation() = default;
    SpineAnimation(std::string name_, bool loop_, float loopProbability_ = 1.0f, std::vector<SpineAnimation> clips = {})
        : name(std::move(name_)), loop(loop_), loopProbability(loopProbability_), loopClips(std::move(clips))
    {}
};

/// A stack of animation requests over a skeleton component (world-space or canvas): the top plays; a
/// one-shot removes itself when it completes, so the looping animation below it (an idle) plays
/// again; a looping animation may break into weighted random variants after each cycle. The two
/// animators differ only in the hooks below.
template <class TSkeleton>
class SpineAnimatorBase : public MonoBehaviour
{
public:
    using Animation = SpineAnimation<TSkeleton>;

    struct StackedAnimation
    {
        Animation animation;
        int track = 0;
        bool clearTracks = false;
        bool hasStarted = false;
        bool hasEnded = false;
    };

    /// Pushes a request and plays the top of the stack.
    void SetAnimation(const Animation& animation, int track = 0, bool clearTracks = false);
    /// Pushes without playing (the animation to return to, before SetAnimation of a one-shot).
    void PushAnimation(const Animation& animation, int track = 0, bool clearTracks = false);
    /// Empties the stack; what plays now goes on until replaced.
    void ClearStack();
    /// True when no request is current or the current one has ended.
    bool CurrentAnimationEnded() const { return !m_currentAnimation || m_currentAnimation->hasEnded; }
    /// True once the completion hook is attached to the skeleton.
    bool HasInitialized() const { return m_initialized; }
    /// The current entry's time over its end on that track; 0 without an entry.
    float GetCurrentTrackProgress(int trackIndex);
    /// Whether the skeleton's data has an animation of exactly that name (false without a skeleton).
    static bool HasAnimation(const TSkeleton* skeleton, const std::string& name);
    const std::vector<StackedAnimation>& GetStack() const { return m_animationStack; }

protected:
    void OnDestroy() override;

    /// The wrapper's own skeleton, the first on this object or its descendants; may be null.
    TSkeleton* FindSkeleton();
    /// Hooks the completion and event reports once per animation state (new data brings a new one).
    void Attach();
    /// Called once per animation state when the hooks are attached.
    virtual void OnAttached(TSkeleton& /*skeleton*/) {}
    /// Called after a request was set on a skeleton.
    virtual void OnAnimationSet(TSkeleton& /*skeleton*/) {}
    /// Called when a request names an animation the skeleton lacks.
    virtual void OnAnimationMissing(const std::string& /*name*/) {}
    /// Called for each event the attached animation state reports.
    virtual void OnEvent(const engine::SkeletonEventData& /*event*/) {}

private:
    void PlayAnimation(StackedAnimation request);
    void PlayNextAnimation();
    void OnComplete();
    void TryRandomLoopAnimation(const Animation& animation);
    void Detach();

    std::vector<StackedAnimation> m_animationStack;
    std::optional<StackedAnimation> m_currentAnimation;
    engine::Ref<TSkeleton> m_animator;
    const engine::SkeletonAnimationState* m_attachedState = nullptr;
    int m_completeHandler = 0;
    int m_eventHandler = 0;
    bool m_initialized = false;
};

} // namespace Vantu
