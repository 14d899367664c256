#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// A stack of animation requests over a world-space skeleton: the top plays; a one-shot removes
/// itself when it completes, so the looping animation below it (an idle) plays again; a looping
/// animation may break into weighted random variants after each cycle.
class SpineAnimator : public MonoBehaviour
{
public:
    struct Animation
    {
        std::string name;
        bool loop = false;
        /// Plays on this skeleton instead of the wrapper's own; may be null.
        engine::Ref<engine::SkeletonAnimation> animatorOverride;
        /// Weight of this animation when a loop picks a variant.
        float loopProbability = 1.0f;
        /// Random variants of a looping animation.
        std::vector<Animation> loopClips;

        Animation() = default;
        Animation(std::string name_, bool loop_, float loopProbability_ = 1.0f, std::vector<Animation> clips = {})
            : name(std::move(name_)), loop(loop_), loopProbability(loopProbability_), loopClips(std::move(clips))
        {}
    };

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
    static bool HasAnimation(const engine::SkeletonAnimation* skeleton, const std::string& name);
    bool HasAnimation(const Animation& animation);
    void SetSkin(const std::string& name);
    /// The skeleton, the first on this object or its descendants; may be null.
    engine::SkeletonAnimation* GetSkeletonAnimation();
    const std::vector<StackedAnimation>& GetStack() const { return m_animationStack; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    /// Hooks the completion report once per animation state (a skeleton given new data has a new one).
    void Attach();
    void PlayAnimation(StackedAnimation request);
    void PlayNextAnimation();
    void OnComplete();
    void TryRandomLoopAnimation(const Animation& animation);

    std::vector<StackedAnimation> m_animationStack;
    std::optional<StackedAnimation> m_currentAnimation;
    engine::Ref<engine::SkeletonAnimation> m_animator;
    const engine::SkeletonAnimationState* m_attachedState = nullptr;
    int m_completeHandler = 0;
    bool m_initialized = false;
};

} // namespace Vantu
