/*
 * Plays a stack of animation requests on a skeleton and lets the skeleton's completion events
 * decide what comes next. Playing copies the back entry of the stack into the current request.
 * When a cycle completes, a one-shot is popped, a loop may push one of its variants, and whatever
 * is then on top is played. This chain runs only while the completion handler sits on the live
 * animation state, so each play checks that first.
 */
#include "framework/ui/SpineAnimator.h"

#include "engine/core/Runtime.h"

namespace Vantu
{

void SpineAnimator::OnAwake()
{
    Attach();
}

void SpineAnimator::OnDestroy()
{
    // The handler number belongs to the state that issued it, so it is removed only if the
    // skeleton still uses that same state. Reading the cached reference avoids a new search during
    // destruction.
    if (engine::SkeletonAnimation* skeleton = m_animator.Get(); skeleton && m_attachedState &&
                                                                skeleton->GetPlayer().IsValid() &&
                                                                &skeleton->GetAnimationState() == m_attachedState)
    {
        skeleton->GetAnimationState().RemoveHandler(m_completeHandler);
    }
    MonoBehaviour::OnDestroy();
}

engine::SkeletonAnimation* SpineAnimator::GetSkeletonAnimation()
{
    if (!m_animator)
    {
        m_animator = GetComponentInChildren<engine::SkeletonAnimation>(true);
    }
    return m_animator.Get();
}

void SpineAnimator::Attach()
{
    engine::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    // A state that is already hooked is left alone; a second handler would run OnComplete twice
    // per cycle.
    if (!skeleton || !skeleton->GetPlayer().IsValid() || &skeleton->GetAnimationState() == m_attachedState)
    {
        return;
    }
    skeleton->SetClearStateOnDisable(true);
    engine::SkeletonAnimationState& state = skeleton->GetAnimationState();
    engine::Ref<SpineAnimator> self(this);
    m_completeHandler = state.AddCompleteHandler([self](const engine::TrackEntry&) {
        if (SpineAnimator* animator = self.Get())
        {
            animator->OnComplete();
        }
    });
    m_attachedState = &state;
    m_initialized = true;
}

void SpineAnimator::SetAnimation(const Animation& animation, int track, bool clearTracks)
{
    PushAnimation(animation, track, clearTracks);
    PlayNextAnimation();
}

void SpineAnimator::PushAnimation(const Animation& animation, int track, bool clearTracks)
{
    m_animationStack.push_back({animation, track, clearTracks, false, false});
}

void SpineAnimator::ClearStack()
{
    m_animationStack.clear();
}

void SpineAnimator::PlayNextAnimation()
{
    if (!m_animationStack.empty())
    {
        PlayAnimation(m_animationStack.back());
    }
}

void SpineAnimator::PlayAnimation(StackedAnimation request)
{
    Attach();
    // The flags change only on the copy that becomes current, not on the stack entry.
    request.hasStarted = true;
    m_currentAnimation = request;
    engine::SkeletonAnimation* skeleton =
        request.animation.animatorOverride ? request.animation.animatorOverride.Get() : GetSkeletonAnimation();
    // An animation that cannot start reports no completion, so the request is marked ended here
    // and CurrentAnimationEnded turns true at once.
    if (!HasAnimation(skeleton, request.animation.name))
    {
        m_currentAnimation->hasEnded = true;
        return;
    }
    if (request.clearTracks)
    {
        skeleton->GetPlayer().ClearToSetupPose();
    }
    skeleton->GetAnimationState().SetAnimation(request.track, request.animation.name, request.animation.loop);
}

void SpineAnimator::OnComplete()
{
    if (m_currentAnimation)
    {
        // A loop keeps its place and so plays again. The pop takes the back entry, which relies on
        // the completed one-shot still being on top.
        if (!m_currentAnimation->animation.loop)
        {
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
    // Cleared after the variant choice, which still reads from it, and before the next play, which
    // stores its own request here.
    m_currentAnimation.reset();
    PlayNextAnimation();
}

void SpineAnimator::TryRandomLoopAnimation(const Animation& animation)
{
    // The loop's own weight is part of the total but is never subtracted, so it is the chance that
    // no variant is pushed. With a loop weight of 1 and clips of 0.5 and 0.5 the total is 2: a
    // draw of 0.3 picks the first clip, 0.8 the second, and 1.5 leaves 0.5 over, so the loop
    // simply repeats.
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

float SpineAnimator::GetCurrentTrackProgress(int trackIndex)
{
    engine::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    const engine::TrackEntry* entry =
        skeleton && skeleton->GetPlayer().IsValid() ? skeleton->GetAnimationState().GetCurrent(trackIndex) : nullptr;
    if (!entry || entry->GetAnimationEnd() <= 0.0f)
    {
        return 0.0f;
    }
    return entry->time / entry->GetAnimationEnd();
}

bool SpineAnimator::HasAnimation(const engine::SkeletonAnimation* skeleton, const std::string& name)
{
    return skeleton && skeleton->HasAnimation(name);
}

bool SpineAnimator::HasAnimation(const Animation& animation)
{
    return HasAnimation(GetSkeletonAnimation(), animation.name);
}

void SpineAnimator::SetSkin(const std::string& name)
{
    if (engine::SkeletonAnimation* skeleton = GetSkeletonAnimation())
    {
        skeleton->SetSkin(name);
    }
}

} // namespace Vantu
