#pragma once

#include <string>

#include "audio/AudioScript.h"
#include "framework/audio/AudioEventPayloads.h"

namespace AudioWrappers
{

/// Character sounds: ability explosions by size, the level-complete stinger and bird voices.
class AnimationAudioHandler : public AudioScript
{
public:
    void MapActions() override;
    void OnCharacterAbility(TriggerCharacterAbilityAudioEventArgs& args);
    void OnLevelComplete(LevelCompleteAudioEventArgs& args);
    void OnBirdVoice(BirdAnimationAudioEventArgs& args);

    /// The size word of the last ability sound; an unknown level keeps it.
    const std::string& ExplosionType() const { return explosionType; }

private:
    std::string explosionType;
};

} // namespace AudioWrappers
