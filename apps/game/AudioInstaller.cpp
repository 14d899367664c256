/*
 * Fetches the audio middleware from the runtime, and starts a capture only when the options hold a
 * path.
 */
#include "AudioInstaller.h"

#include "engine/audio/AudioMiddleware.h"

namespace glimmer
{

void InstallAudio(engine::Runtime& runtime, const GameOptions& options)
{
    engine::AudioMiddleware& audio = runtime.GetServer<engine::AudioMiddleware>();
    if (!options.audioCapturePath.empty())
    {
        audio.CaptureTo(options.audioCapturePath);
    }
}

} // namespace glimmer
