#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroupDescription.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/assets/IAssetHandler.h"
#include "framework/assets/LoadedAssetBundle.h"

namespace engine
{
class AudioMixer;
class GameObject;
} // namespace engine

namespace AudioWrappers
{

class AudioMixerWrapper;

/// Builds the middleware's groups from the audio bundles once per run: the effects root and the
/// music root, then the further bundles of each kind under their root. A bundle holds group
/// descriptions (assets named "group...", JSON) and the WAV clips they name.
class AudioBundleLoader final : public engine::Asset, public Vantu::IAssetHandler
{
public:
    // Configuration.
    std::string m_sfxBundleName;
    std::vector<std::string> m_sfxBundleNames;
    std::string m_musicBundleName;
    std::vector<std::string> m_musicBundleNames;
    bool m_debugAudio = false;
    bool m_disableAudioSpawning = false;
    /// The mixer whose groups the descriptions' "mixerGroup" names; may be null.
    engine::AudioMixer* mixer = nullptr;

    void Init(Vantu::AssetBundleManager& manager) override;
    bool IsInit() const { return m_isInit; }
    /// Stops a later Init from being refused (the loader was disabled).
    void OnDisable() override { m_isInit = false; }

    engine::GameObject* InstantiateAudioGroup(const std::string& bundleName);
    void InstantiateUnderAudioGroup(engine::GameObject* root, const std::string& bundleName);
    /// Whether the whole sequence has run.
    bool IsLoaded() const { return m_loaded; }
    /// Decodes the clips of the configured bundles' groups, from their shipped copies, into the
    /// runtime's bundle cache: runtimes made after this one (and processes forked after it) then
    /// share them. Does nothing without a cache.
    void PreloadClips();

private:
    engine::Routine LoadSequence();
    /// Builds one object with a group component for each description of the bundle under parent.
    /// The bundle through the manager, or its shipped copy while the manager is not started.
    Vantu::LoadedAssetBundle* LoadBundle(const std::string& bundleName);
    std::vector<engine::GameObject*> BuildGroups(const std::string& bundleName, engine::GameObject& parent,
                                                 bool firstOnly);
    /// The shipped copy of a bundle, read through the runtime's bundle cache.
    std::unique_ptr<Vantu::LoadedAssetBundle> LoadShippedBundle(const std::string& bundleName) const;
    /// Calls visit with each readable group description of the bundle (only the first with firstOnly).
    static void ForEachGroup(
        const Vantu::AssetBundle& bundle, const std::string& bundleName, bool firstOnly,
        const std::function<void(const std::string& asset, engine::AudioGroupDescription& description)>& visit);
    /// The clips the description's events name that the bundle holds, decoded once per cache.
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>>
    LoadClips(const Vantu::AssetBundle& bundle, const std::string& bundleName,
              const engine::AudioGroupDescription& description);

    engine::Ref<engine::GameObject> audioRoot;
    Vantu::AssetBundleManager* assetBundleManager = nullptr;
    AudioMixerWrapper* m_audioMixerWrapper = nullptr;
    bool m_isInit = false;
    bool m_loaded = false;
    std::map<std::string, std::unique_ptr<Vantu::LoadedAssetBundle>> m_shippedBundles;
};

} // namespace AudioWrappers
