/*
 * Adds the components in the order their start-up needs. The audio wrapper looks up the script
 * handler when it awakes and initialises it, and that handler looks up the mixer wrapper, so both
 * must already be on the object when the wrapper comes to life.
 */
#include "audio/AudioObject.h"

#include "audio/AudioAnalytics.h"
#include "audio/AudioMixerWrapper.h"
#include "audio/AudioScriptHandler.h"
#include "audio/FabricAudioWrapper.h"
#include "audio/MorvuMusicEngine.h"
#include "engine/audio/AudioGroupComponent.h"
#include "engine/core/Runtime.h"

namespace AudioWrappers
{

engine::GameObject& CreateAudioObject(engine::Runtime& runtime, const AudioObjectOptions& options)
{
    engine::Runtime::BuildScope scope(runtime);
    engine::GameObject& object = runtime.CreateGameObject("AudioManager");
    object.AddComponent<engine::AudioManagerComponent>();
    object.AddComponent<AudioMixerWrapper>();
    object.AddComponent<AudioScriptHandler>();
    object.AddComponent<FabricAssetBundle::FabricAudioWrapper>();
    if (options.music)
    {
        object.AddComponent<Vantu::MorvuMusicEngine>();
    }
    if (options.analytics)
    {
        object.AddComponent<AudioAnalytics>();
    }
    return object;
}

} // namespace AudioWrappers
