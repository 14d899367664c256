/*
 * Plays the character's Spine animations and, for most cues, posts a matching sound and announces
 * a music event. The appearance paths share Appear, which rebuilds the animation stack, while
 * Merge and Attack clear the stack themselves before setting their own animation. The character
 * name and the game object travel with the audio arguments, so scripts can tell which bird is
 * sounding.
 */
#include "board/boosters/BoosterAnimator.h"

#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"

// The idle is requested before the entrance, so it is already on the stack to take over once the
// entrance ends.
void BoosterAnimator::Appear(const Animation& entrance)
{
    ClearStack();
    SetAnimation(m_animations.idle, 0, true);
    SetAnimation(entrance, 0, false);
    MorvuAudio::Announce(MorvuAudio::GameEventType::INGAME_BOOSTER_CREATED_ANIMATION_STARTED, 0.0);
    AudioWrapper::Post("gameplay/bird_appear", &GetGameObject());
}

void BoosterAnimator::PostBirdAnimation(const char* animationName)
{
    BirdAnimationAudioEventArgs args(&GetGameObject(), animationName, m_characterName);
    AudioWrapper::Post("BirdAnimation", args);
}

void BoosterAnimator::Created()
{
    Appear(m_animations.created);
    PostBirdAnimation("appear");
}

void BoosterAnimator::Streak()
{
    // The fallback returns at once because Created posts its own sounds; going on would post the
    // appearance twice.
    if (!HasAnimation(m_animations.streak))
    {
        Created();
        return;
    }
    Appear(m_animations.streak);
    AudioWrapper::Post("ui/ui_tolber_inflame", &GetGameObject());
    PostBirdAnimation("appear");
}

void BoosterAnimator::Trigger()
{
    SetAnimation(m_animations.triggered, 0, true);
    MorvuAudio::Announce(MorvuAudio::GameEventType::INGAME_BOOSTER_TRIGGERED_ANIMATION_STARTED, 0.0);
}

void BoosterAnimator::Merge()
{
    ClearStack();
    SetAnimation(m_animations.merge, 0, true);
    MorvuAudio::Announce(MorvuAudio::GameEventType::INGAME_BOOSTER_MERGE_ANIMATION_STARTED, 0.0);
    AudioWrapper::Post("gameplay/bird_merge", &GetGameObject());
    PostBirdAnimation("merge");
}

void BoosterAnimator::Attack(int level)
{
    const Animation* attacks[] = {&m_animations.attack1, &m_animations.attack2, &m_animations.attack3};
    // The level is a zero-based index, so level 1 plays Attack2. Level 3 leaves the current
    // animation running, yet the audio below still receives the 3.
    if (level >= 0 && level < 3)
    {
        // Nothing may follow the attack: the booster waits for it to end before it leaves the board.
        ClearStack();
        SetAnimation(*attacks[level], 0, true);
    }
    TriggerCharacterAbilityAudioEventArgs args(&GetGameObject(), level, m_characterName);
    AudioWrapper::Post("TriggerCharacterAbility", args);
    MorvuAudio::Announce(MorvuAudio::GameEventType::INGAME_BOOSTER_ATTACK_ANIMATION_STARTED, 0.0);
}

void BoosterAnimator::ResetAnimations()
{
    ClearStack();
    SetAnimation(m_animations.created, 0, false);
}

void BoosterAnimator::AddTrackEntryEventHandler(const std::string& eventName, std::function<void()> handler)
{
    engine::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    // Without a valid player the handler is dropped silently, so the skeleton must be ready before
    // a caller registers here. Registering the same handler twice makes it run twice per event.
    if (!skeleton || !skeleton->GetPlayer().IsValid())
    {
        return;
    }
    skeleton->GetAnimationState().AddEventHandler(
        [eventName, handler = std::move(handler)](const engine::TrackEntry&, const engine::SkeletonEventData& event) {
            if (event.name == eventName)
            {
                handler();
            }
        });
}

void BoosterAnimator::OnDisable()
{
    ClearStack();
    SetAnimation(m_animations.created, 0, true);
}
