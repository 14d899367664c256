/*
 * Turns three mapped actions into posted audio events, building two of the event paths from
 * payload strings. The size word is kept between ability calls, so it outlives the call that set
 * it.
 */
#include "audio/AnimationAudioHandler.h"

#include <array>

#include "framework/audio/AudioWrapper.h"

namespace AudioWrappers
{

void AnimationAudioHandler::MapActions()
{
    MapAction("TriggerCharacterAbility", &AnimationAudioHandler::OnCharacterAbility);
    MapAction("LevelComplete", &AnimationAudioHandler::OnLevelComplete);
    MapAction("BirdAnimation", &AnimationAudioHandler::OnBirdVoice);
}

void AnimationAudioHandler::OnCharacterAbility(TriggerCharacterAbilityAudioEventArgs& args)
{
    constexpr std::array<const char*, 3> SIZES = {"small", "medium", "big"};
    // Levels 0, 1 and 2 index the table. The sign is checked before the cast, since a negative
    // level would become a huge index.
    if (args.Level >= 0 && args.Level < static_cast<int>(SIZES.size()))
    {
        explosionType = SIZES[static_cast<std::size_t>(args.Level)];
    }
    AudioWrapper::Post("gameplay/birds/" + args.CharacterName + "/explosion_" + explosionType,
                       args.SourceGameObject.Get());
}

void AnimationAudioHandler::OnLevelComplete(LevelCompleteAudioEventArgs& args)
{
    if (Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(args.EventName, args.Delay);
        // Pitch goes out as a second post under the same event name, after the delayed one.
        audio->PostEvent(args.EventName, engine::AudioAction::SetPitch, args.PitchFactor, nullptr);
    }
}

void AnimationAudioHandler::OnBirdVoice(BirdAnimationAudioEventArgs& args)
{
    AudioWrapper::Post("character/" + args.CharacterName + "/" + args.CharacterName + "_" + args.AnimationName);
}

} // namespace AudioWrappers
