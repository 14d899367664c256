/*
 * Sets up the game's sound for one runtime: a mixer, the bundle loader, the start logo's template
 * and the provider of session analytics. Registration happens at once, while the logo is built on
 * instantiation and the audio object at the first scene load that finds none. The mixer exists
 * before the loader because the loader keeps a pointer to it.
 */
#include "content/audio/AudioContent.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/AudioBundleLoader.h"
#include "audio/AudioLogoPlayer.h"
#include "audio/AudioObject.h"
#include "audio/FabricAudioWrapper.h"
#include "content/audio/AudioSessionReport.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"

namespace
{
// Both snapshots set the same two exposed parameters and differ in the music alone: 0 in Default,
// -12 in Ducked. A new parameter belongs in both, so that a change of snapshot settles its value
// too.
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

// The logo's sound is a built-in resource: it plays before any bundle has loaded.
std::shared_ptr<const engine::AudioClip> LoadStartLogoClip(const engine::Runtime& runtime)
{
    // Holds the reason for a failed lookup from the start; the read and the WAV parse get its
    // address to report their own. Any failure falls through to the one warning and a null clip.
    std::string error = "no resource \"" + std::string(START_LOGO_RESOURCE) + "\"";
    if (const std::optional<std::filesystem::path> path = runtime.GetResources().Find(START_LOGO_RESOURCE))
    {
        if (const std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(*path, &error))
        {
            if (auto clip = engine::AudioClip::LoadWav(START_LOGO_RESOURCE, *bytes, &error))
            {
                return clip;
            }
        }
    }
    Vantu::Debug::LogWarning("[Audio] The start logo stays silent: " + error);
    return nullptr;
}

engine::GameObject& BuildStartLogo(engine::Runtime& runtime, engine::Transform* parent)
{
    engine::GameObject& logo = runtime.CreateGameObject(START_LOGO_TEMPLATE, parent);
    // Without a clip there is no source, and the player removes itself on its first frame.
    if (std::shared_ptr<const engine::AudioClip> clip = LoadStartLogoClip(runtime))
    {
        logo.AddComponent<engine::AudioSource>().clip = std::move(clip);
    }
    // Added last and with or without a clip, so the source, if there is one, is already on the
    // object.
    logo.AddComponent<AudioWrappers::AudioLogoPlayer>();
    return logo;
}
} // namespace

void RegisterAudioContent(engine::Runtime& runtime)
{
    Vantu::SingletonRegistry& registry = Vantu::SingletonRegistry::Of(runtime);
    // The report object is looked up when the interface is asked for, not now. The lambda keeps a
    // reference to the registry, which must outlive it.
    registry.SetProvider<AudioWrappers::IAudioSessionAnalytics>(
        [&registry] { return &registry.Value<AudioSessionReport>(); });
    runtime.GetTemplates().Register({START_LOGO_TEMPLATE, BuildStartLogo});
    engine::AssetRegistry& assets = runtime.GetAssets();
    engine::AudioMixer& mixer = CreateMixer(assets);
    runtime.GetServer<engine::AudioMiddleware>().AddMixer(mixer);
    auto& loader = assets.Create<AudioWrappers::AudioBundleLoader>("AudioBundleLoader");
    loader.m_sfxBundleName = "audio_sfx";
    loader.m_sfxBundleNames = {"audio_characters"};
    loader.m_musicBundleName = "audio_music";
    loader.m_musicBundleNames = {"audio_music_vorlin", "audio_music_tasket", "audio_music_plumbrook"};
    loader.mixer = &mixer;
    // The manager must already be registered under this name, else the loader is not attached to
    // it.
    if (auto* manager = assets.Find<Vantu::AssetBundleManager>("AssetBundleManager"))
    {
        manager->AudioBundleLoader = &loader;
    }
    // The audio object lives from the first scene on (the boot scene, or the scene a run starts in).
    runtime.GetSceneManager().AddSceneLoadedListener([&runtime, &loader](engine::Scene&) {
        // The listener runs at later scene loads as well; this test keeps the audio object single.
        if (runtime.FindObjectOfType<FabricAssetBundle::FabricAudioWrapper>() != nullptr)
        {
            return;
        }
        AudioWrappers::CreateAudioObject(runtime);
        // A run that starts in a level has no boot loader to start the bundle manager's handlers.
        auto* manager = runtime.GetAssets().Find<Vantu::AssetBundleManager>("AssetBundleManager");
        // A manager that is already initialised is left alone, so the loader is not started a
        // second time from here.
        if (manager != nullptr && !manager->IsInit())
        {
            loader.Init(*manager);
        }
    });
}
