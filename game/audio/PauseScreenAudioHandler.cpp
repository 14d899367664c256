/*
 * The toggle events and the start-up check both end in SendMute, which hands a 0 or 1 to the audio
 * wrapper. The toggles take the state from their event's arguments and keep it in a field, while
 * CheckForMute reads the preferences.
 */
#include "audio/PauseScreenAudioHandler.h"

#include "audio/AudioPreferences.h"
#include "framework/audio/AudioWrapper.h"

namespace AudioWrappers
{
namespace
{
void SendMute(std::string_view eventName, std::string_view parameterName, float value)
{
    // With no wrapper instance the value is dropped, not queued.
    if (Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->SetFabricParameter(eventName, parameterName, value);
    }
}
} // namespace

void PauseScreenAudioHandler::MapActions()
{
    MapAction("ToggleMusicMasterVolume", &PauseScreenAudioHandler::ToggleMusicVolume);
    MapAction("ToggleSFXMasterVolume", &PauseScreenAudioHandler::ToggleSFXMasterVolume);
}

void PauseScreenAudioHandler::ToggleMusicVolume(ToggleMusicAudioEventArgs& args)
{
    // Despite the parameter's name, muted sends 0 and unmuted sends 1.
    musicVolume = args.IsMuted ? 0.0f : 1.0f;
    SendMute("MuteMusic", "mute_music", musicVolume);
}

void PauseScreenAudioHandler::ToggleSFXMasterVolume(ToggleSFXMasterVolumeEventArgs& args)
{
    sfxVolume = args.IsMuted ? 0.0f : 1.0f;
    SendMute("MuteSFX", "mute_sfx", sfxVolume);
}

void PauseScreenAudioHandler::CheckForMute()
{
    SendMute("MuteMusic", "mute_music", IsMutedByPreference(GetRuntime(), MUSIC_MUTE_KEY) ? 0.0f : 1.0f);
    SendMute("MuteSFX", "mute_sfx", IsMutedByPreference(GetRuntime(), SFX_MUTE_KEY) ? 0.0f : 1.0f);
}

} // namespace AudioWrappers
