#pragma once

#include "audio/AudioScript.h"
#include "framework/audio/AudioEventPayloads.h"

namespace AudioWrappers
{

/// The music and effects switches: mute parameters of the middleware, set from the preferences on
/// the first frame and from the switches' events after.
class PauseScreenAudioHandler : public AudioScript
{
public:
    void MapActions() override;
    void ToggleMusicVolume(ToggleMusicAudioEventArgs& args);
    void ToggleSFXMasterVolume(ToggleSFXMasterVolumeEventArgs& args);
    /// Sends both mute values from the preferences.
    void CheckForMute();

    float MusicVolume() const { return musicVolume; }
    float SfxVolume() const { return sfxVolume; }

protected:
    void OnStart() override { CheckForMute(); }

private:
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
};

} // namespace AudioWrappers
