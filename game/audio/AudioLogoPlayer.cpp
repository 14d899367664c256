/*
 * Ends by destroying its object on either path: at start when there is no source or a mute switch
 * is on, otherwise on the first update that finds the source stopped.
 */
#include "audio/AudioLogoPlayer.h"

#include "audio/AudioPreferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace AudioWrappers
{

void AudioLogoPlayer::OnAwake()
{
    GetRuntime().GetSceneManager().DontDestroyOnLoad(GetGameObject());
}

void AudioLogoPlayer::OnStart()
{
    m_source = GetComponent<engine::AudioSource>();
    if (m_source == nullptr || IsMutedByPreference(GetRuntime(), SFXMuteKey) ||
        IsMutedByPreference(GetRuntime(), MusicMuteKey))
    {
        GetRuntime().Destroy(&GetGameObject());
        return;
    }
    m_source->Play();
    // Updates start only after Play, so OnUpdate does not poll a source that was never started.
    RegisterUpdate();
}

void AudioLogoPlayer::OnUpdate()
{
    if (m_source == nullptr || !m_source->IsPlaying())
    {
        UnregisterUpdate();
        GetRuntime().Destroy(&GetGameObject());
    }
}

} // namespace AudioWrappers
