/*
 * Drives a skeleton from a vector of requests whose last element is the one to play. PlayAnimation
 * copies that element into m_currentAnimation and starts it; the completion handler installed by
 * Attach leads back to OnComplete, which may pop or push a request and then plays the last element
 * again. The handler ids belong to the state in m_attachedState, and PlayAnimation calls Attach
 * first, so a replaced state is hooked before it is used.
 */
#include "framework/ui/animation/SpineAnimatorBase.h"

#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace Vantu
{

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::OnDestroy()
{
    Detach();
    MonoBehaviour::OnDestroy();
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::Detach()
{
    TSkeleton* skeleton = m_animator.Get();
    // The handler ids belong to the state that issued them, so they are removed only while the
    // skeleton still holds that same state.
    if (skeleton && m_attachedState && skeleton->GetPlayer().IsValid() &&
        &skeleton->GetAnimationState() == m_attachedState)
    {
        skeleton->GetAnimationState().RemoveHandler(m_completeHandler);
        skeleton->GetAnimationState().RemoveHandler(m_eventHandler);
    }
}

template <class TSkeleton>
TSkeleton* SpineAnimatorBase<TSkeleton>::FindSkeleton()
{
    if (!m_animator)
    {
        m_animator = GetComponentInChildren<TSkeleton>(true);
    }
    return m_animator.Get();
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::Attach()
{
    TSkeleton* skeleton = FindSkeleton();
    if (!skeleton || !skeleton->GetPlayer().IsValid() || &skeleton->GetAnimationState() == m_attachedState)
    {
        return;
    }
    OnAttached(*skeleton);
    engine::SkeletonAnimationState& state = skeleton->GetAnimationState();
    // The handlers go through a Ref, so a report arriving after this animator is gone does
    // nothing.
    engine::Ref<SpineAnimatorBase> self(this);
    m_completeHandler = state.AddCompleteHandler([self](const engine::TrackEntry&) {
        if (SpineAnimatorBase* animator = self.Get())
        {
            animator->OnComplete();
        }
    });
    m_eventHandler = state.AddEventHandler([self](const engine::TrackEntry&, const engine::SkeletonEventData& event) {
        if (SpineAnimatorBase* animator = self.Get())
        {
            animator->OnEvent(event);
        }
    });
    m_attachedState = &state;
    m_initialized = true;
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::SetAnimation(const Animation& animation, int track, bool clearTracks)
{
    PushAnimation(animation, track, clearTracks);
    PlayNextAnimation();
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::PushAnimation(const Animation& animation, int track, bool clearTracks)
{
    m_animationStack.push_back({animation, track, clearTracks, false, false});
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::ClearStack()
{
    m_animationStack.clear();
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::PlayNextAnimation()
{
    if (!m_animationStack.empty())
    {
        PlayAnimation(m_animationStack.back());
    }
}

// Taken by value, because a hook called from here may change the stack and invalidate a reference
// to its last element. The flags are set on the copy, not on the stack entry.
template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::PlayAnimation(StackedAnimation request)
{
    Attach();
    request.hasStarted = true;
    m_currentAnimation = request;
    TSkeleton* skeleton =
        request.animation.animatorOverride ? request.animation.animatorOverride.Get() : FindSkeleton();
    if (!HasAnimation(skeleton, request.animation.name))
    {
        // An animation that was not set reports no completion, so it is marked as ended here;
        // otherwise CurrentAnimationEnded would stay false.
        m_currentAnimation->hasEnded = true;
        OnAnimationMissing(request.animation.name);
        return;
    }
    if (request.clearTracks)
    {
        skeleton->GetPlayer().ClearToSetupPose();
    }
    skeleton->GetAnimationState().SetAnimation(request.track, request.animation.name, request.animation.loop);
    OnAnimationSet(*skeleton);
}

template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::OnComplete()
{
    if (m_currentAnimation)
    {
        if (!m_currentAnimation->animation.loop)
        {
            // ClearStack leaves m_currentAnimation alone, so a one-shot can complete when the
            // stack is already empty.
            if (!m_animationStack.empty())
            {
                m_animationStack.pop_back();
            }
            m_currentAnimation->hasEnded = true;
        }
        else if (!m_currentAnimation->animation.loopClips.empty())
        {
            TryRandomLoopAnimation(m_currentAnimation->animation);
        }
    }
    m_currentAnimation.reset();
    PlayNextAnimation();
}

// Subtracts the clip weights from a random number until it drops to zero or below. With weight 2
// for the loop itself and clips of 1 and 1, the total is 4: r = 0.5 picks the first clip, 1.5 the
// second, and 3 leaves 1 after both, so nothing is pushed and OnComplete plays the loop again.
template <class TSkeleton>
void SpineAnimatorBase<TSkeleton>::TryRandomLoopAnimation(const Animation& animation)
{
    float total = animation.loopProbability;
    for (const Animation& clip : animation.loopClips)
    {
        total += clip.loopProbability;
    }
    float r = GetRuntime().GetRandom().Range(0.0f, total);
    for (const Animation& clip : animation.loopClips)
    {
        r -= clip.loopProbability;
        if (r <= 0.0f)
        {
            PushAnimation(clip, 0, false);
            return;
        }
    }
}

template <class TSkeleton>
float SpineAnimatorBase<TSkeleton>::GetCurrentTrackProgress(int trackIndex)
{
    TSkeleton* skeleton = FindSkeleton();
    const engine::TrackEntry* entry =
        skeleton && skeleton->GetPlayer().IsValid() ? skeleton->GetAnimationState().GetCurrent(trackIndex) : nullptr;
    if (!entry || entry->GetAnimationEnd() <= 0.0f)
    {
        return 0.0f;
    }
    return entry->time / entry->GetAnimationEnd();
}

template <class TSkeleton>
bool SpineAnimatorBase<TSkeleton>::HasAnimation(const TSkeleton* skeleton, const std::string& name)
{
    return skeleton && skeleton->HasAnimation(name);
}

// The member definitions live in this source file, so a further skeleton kind needs its own
// instantiation line here to link.
template class SpineAnimatorBase<engine::SkeletonAnimation>;
template class SpineAnimatorBase<engine::SkeletonGraphic>;

} // namespace Vantu
