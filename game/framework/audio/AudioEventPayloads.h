#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/audio/AudioEventArgs.h"

// The payloads of the custom audio events that every folder posts; each names the event it drives.
// The "Popup" payload stands beside the popup base (framework/ui).

/// "PostAmbience": start or stop an ambience.
class PostAmbienceAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<PostAmbienceAudioEventArgs>(*this);
    }
    PostAmbienceAudioEventArgs(engine::GameObject* source, std::string eventName, bool stop)
        : AudioEventArgs(source), EventName(std::move(eventName)), Stop(stop)
    {}
    const std::string EventName;
    const bool Stop;
};

/// "TriggerCharacterAbility": a character's attack of level 0, 1 or 2.
class TriggerCharacterAbilityAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<TriggerCharacterAbilityAudioEventArgs>(*this);
    }
    TriggerCharacterAbilityAudioEventArgs(engine::GameObject* source, int level, std::string characterName)
        : AudioEventArgs(source), Level(level), CharacterName(std::move(characterName))
    {}
    const int Level;
    const std::string CharacterName;
};

/// "LevelComplete": the completion stinger, its delay and its pitch.
class LevelCompleteAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<LevelCompleteAudioEventArgs>(*this);
    }
    LevelCompleteAudioEventArgs(engine::GameObject* source, std::string eventName, float delay, float pitchFactor)
        : AudioEventArgs(source), EventName(std::move(eventName)), Delay(delay), PitchFactor(pitchFactor)
    {}
    const std::string EventName;
    const float Delay;
    const float PitchFactor;
};

/// "BirdAnimation": a character's voice for an animation ("appear", "merge").
class BirdAnimationAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<BirdAnimationAudioEventArgs>(*this);
    }
    BirdAnimationAudioEventArgs(engine::GameObject* source, std::string animationName, std::string characterName)
        : AudioEventArgs(source), AnimationName(std::move(animationName)), CharacterName(std::move(characterName))
    {}
    const std::string AnimationName;
    const std::string CharacterName;
};

/// "TolberMove": the progress track's character starts to move.
class TolberMoveAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override { return std::make_unique<TolberMoveAudioEventArgs>(*this); }
    TolberMoveAudioEventArgs(engine::GameObject* source, std::string eventName)
        : AudioEventArgs(source), EventName(std::move(eventName))
    {}
    const std::string EventName;
};

/// "ProgressBarFill": an experience particle reached the bar, filled to Level.
class ProgressBarLevelUpAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<ProgressBarLevelUpAudioEventArgs>(*this);
    }
    ProgressBarLevelUpAudioEventArgs(engine::GameObject* source, std::string eventName, float level)
        : AudioEventArgs(source), EventName(std::move(eventName)), Level(level)
    {}
    const std::string EventName;
    const float Level;
};

/// "CloudTransitions": the cloud cover opens.
class CloudTransitionAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<CloudTransitionAudioEventArgs>(*this);
    }
    CloudTransitionAudioEventArgs(engine::GameObject* source, std::string eventName)
        : AudioEventArgs(source), EventName(std::move(eventName))
    {}
    const std::string EventName;
};

/// "ToggleMusicMasterVolume": the music switch.
class ToggleMusicAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<ToggleMusicAudioEventArgs>(*this);
    }
    ToggleMusicAudioEventArgs(engine::GameObject* source, bool isMuted) : AudioEventArgs(source), IsMuted(isMuted) {}
    const bool IsMuted;
};

/// "ToggleSFXMasterVolume": the effects switch.
class ToggleSFXMasterVolumeEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override
    {
        return std::make_unique<ToggleSFXMasterVolumeEventArgs>(*this);
    }
    ToggleSFXMasterVolumeEventArgs(engine::GameObject* source, bool isMuted) : AudioEventArgs(source), IsMuted(isMuted)
    {}
    const bool IsMuted;
};
