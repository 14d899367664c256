#include "content/audio/AudioContent.h"

#include <memory>

#include "audio/AudioBundleLoader.h"
#include "audio/AudioObject.h"
#include "audio/FabricAudioWrapper.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "framework/assets/AssetBundleManager.h"

namespace
{
engine::AudioMixer& CreateMixer(engine::AssetRegistry& assets)
{
    auto& mixer = assets.Create<engine::AudioMixer>("MasterMixer");
    mixer.AddGroup("Music");
    mixer.AddGroup("SFX");
    mixer.ExposeParameter("MusicVolume", 0.0f);
    mixer.ExposeParameter("SFXVolume", 0.0f);
    mixer.AddSnapshot({"Default", {{"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}}});
    mixer.AddSnapshot({"Ducked", {{"MusicVolume", -12.0f}, {"SFXVolume", 0.0f}}});
    return mixer;
}
} // namespace

void RegisterAudioContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    engine::AudioMixer& mixer = CreateMixer(assets);
    runtime.GetServer<engine::AudioMiddleware>().AddMixer(mixer);
    auto& loader = assets.Create<AudioWrappers::AudioBundleLoader>("AudioBundleLoader");
    loader.m_sfxBundleName = "audio_sfx";
    loader.m_sfxBundleNames = {"audio_characters"};
    loader.m_musicBundleName = "audio_music";
    loader.m_musicBundleNames = {"audio_music_vorlin", "audio_music_tasket", "audio_music_plumbrook"};
    loader.mixer = &mixer;
    if (auto* manager = assets.Find<Vantu::AssetBundleManager>("AssetBundleManager"))
    {
        manager->AudioBundleLoader = &loader;
    }
    // The audio object lives from the first scene on (the boot scene, or the scene a run starts in).
    runtime.GetSceneManager().AddSceneLoadedListener([&runtime, &loader](engine::Scene&) {
        if (runtime.FindObjectOfType<FabricAssetBundle::FabricAudioWrapper>() != nullptr)
        {
            return;
        }
        AudioWrappers::CreateAudioObject(runtime);
        // A run that starts in a level has no boot loader to start the bundle manager's handlers.
        auto* manager = runtime.GetAssets().Find<Vantu::AssetBundleManager>("AssetBundleManager");
        if (manager != nullptr && !manager->IsInit())
        {
            loader.Init(*manager);
        }
    });
}
