#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class AudioSource;
}

namespace AudioWrappers
{

/// Plays the start logo's sound once, from the audio source on its object, unless music or effects
/// are muted; its object survives scene loads until the sound has played out.
class AudioLogoPlayer : public Vantu::MonoBehaviour
{
public:
    static constexpr const char* MusicMuteKey = "MusicMuted";
    static constexpr const char* SFXMuteKey = "SfxMuted";

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::AudioSource* m_source = nullptr;
};

} // namespace AudioWrappers
