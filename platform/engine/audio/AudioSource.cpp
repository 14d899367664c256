/*
 * Plays a clip by holding the id of one middleware voice, with 0 meaning none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"

namespace engine
{

void AudioSource::Play()
{
    // Without this, a second Play would lose the old voice's id and leave it sounding.
    Stop();
    if (clip != nullptr)
    {
        m_voice = GetRuntime().GetServer<AudioMiddleware>().PlayClip(clip, bus, volume, loop);
    }
}

void AudioSource::Stop()
{
    if (m_voice != 0)
    {
        GetRuntime().GetServer<AudioMiddleware>().StopVoice(m_voice);
        m_voice = 0;
    }
}

bool AudioSource::IsPlaying() const
{
    return m_voice != 0 && GetRuntime().GetServer<AudioMiddleware>().IsVoicePlaying(m_voice);
}

} // namespace engine
