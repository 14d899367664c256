/*
 * Drives a spinner through a cycle of three states, one step per blast. The first blast starts the
 * loop and its sound; the second stops them, queues a throw and leaves the spinner in Activated,
 * where further blasts are ignored. The paint queue runs the throw on a later frame, and its
 * callback returns the state to Undamaged. Meanwhile the per-frame update keeps the spinning sound
 * in step with the audio mute.
 */
#include "board/objects/PaintObject.h"

#include "board/ILevelRoot.h"
#include "board/objects/PaintSystem.h"
#include "board/services/BoardAudio.h"
#include "engine/core/Runtime.h"
#include "framework/audio/MorvuAudio.h"

namespace VurOzaCore
{

void PaintObject::SetData(const PaintObjectData& data)
{
    m_data = data;
    MatchIndex = data.matchIndex;
}

void PaintObject::OnStart()
{
    UpdateVisuals();
    RegisterUpdate();
}

void PaintObject::OnUpdate()
{
    ApplyMute(MorvuAudio::isGameAudioTemporarilyMuted());
}

void PaintObject::UpdateVisuals()
{
    Vantu::SpineAnimator* animator = m_spineAnimator.Get();
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    if (animator != nullptr && MatchIndex >= 0 && static_cast<std::size_t>(MatchIndex) < m_indexSkinNames.size())
    {
        animator->SetSkin(m_indexSkinNames[static_cast<std::size_t>(MatchIndex)]);
    }
}

void PaintObject::ApplyMute(bool muted)
{
    if (muted == m_temporarily_muted)
    {
        return;
    }
    m_temporarily_muted = muted;
    BoardAudio::SetVolumeOn(SPIN_SOUND, GetGameObject(), muted ? 0.0f : 1.0f);
}

void PaintObject::AdvanceState()
{
    Vantu::SpineAnimator* animator = m_spineAnimator.Get();
    switch (m_state)
    {
    case State::Activated: return;
    case State::Undamaged:
        m_state = State::Damaged;
        if (animator != nullptr)
        {
            animator->ClearStack();
            animator->PushAnimation(m_animations.hitLoop);
            animator->SetAnimation(m_animations.hit);
        }
        BoardAudio::PostOn(SPIN_SOUND, GetGameObject());
        // Recorded as audible, so that the next update sees a difference if game audio is muted
        // and silences the sound just started.
        m_temporarily_muted = false;
        return;
    case State::Damaged:
        m_state = State::Activated;
        if (animator != nullptr)
        {
            animator->ClearStack();
            animator->PushAnimation(m_animations.still);
            animator->SetAnimation(m_animations.trigger);
        }
        BoardAudio::PostOn("gameplay/ballspinner_stop", GetGameObject());
        Throw();
        return;
    }
}

void PaintObject::Throw()
{
    ILevelRoot* level = Level();
    if (level == nullptr)
    {
        // Nothing is queued without a level, so no callback would reset the state later.
        m_state = State::Undamaged;
        return;
    }
    PaintSystem::Throw paint;
    paint.level = level;
    paint.flyerPrefab = m_flyerPrefab;
    // A random colour is settled before the tables are read, so sprite, trail and paint agree.
    paint.matchIndex = MatchIndex >= 0 ? MatchIndex : PaintSystem::RandomLevelColour(GetRuntime(), *level);
    if (const auto colour = static_cast<std::size_t>(paint.matchIndex); paint.matchIndex >= 0)
    {
        paint.flySprite = colour < m_indexFlySprites.size() ? m_indexFlySprites[colour] : nullptr;
        if (colour < m_indexFlyColors.size())
        {
            paint.flyColor = m_indexFlyColors[colour];
        }
    }
    paint.start = GetTransform().GetPosition();
    paint.amount = m_amount;
    paint.duration = m_paintFlightDuration;
    // The callback runs on a later frame, when the spinner may be gone, so it holds a weak handle.
    engine::Ref<PaintObject> self(this);
    paint.onDone = [self]() {
        if (PaintObject* spinner = self.Get())
        {
            spinner->m_state = State::Undamaged;
        }
    };
    PaintSystem::Of(GetRuntime()).Splatter(std::move(paint));
}

} // namespace VurOzaCore
