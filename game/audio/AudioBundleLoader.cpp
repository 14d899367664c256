/*
 * Builds the tree of audio groups under the scene's audio manager from asset bundles. Init starts
 * a coroutine that creates one root group each for effects and music, hangs the groups of the
 * further bundles beneath them, then rebuilds the hierarchy and fills the mixer list. PreloadClips
 * walks the same bundles through the same parsing and decoding steps but creates no objects.
 * Bundles come from the bundle manager once it is initialised, and otherwise from the shipped
 * folder.
 */
#include "audio/AudioBundleLoader.h"

#include "audio/AudioMixerWrapper.h"
#include "engine/audio/AudioGroupComponent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/kernel/Debug.h"

namespace AudioWrappers
{
namespace
{
// Matches the exact name. A null mixer, an empty name and an unknown name all give null; a group
// that is found stays owned by the mixer.
engine::AudioMixerGroup* FindGroup(engine::AudioMixer* mixer, const std::string& name)
{
    if (mixer == nullptr || name.empty())
    {
        return nullptr;
    }
    for (const auto& group : mixer->GetGroups())
    {
        if (group->GetName() == name)
        {
            return group.get();
        }
    }
    return nullptr;
}
} // namespace

void AudioBundleLoader::Init(Vantu::AssetBundleManager& manager)
{
    // Only the first call counts: a later one is ignored even if it passes another manager.
    if (m_isInit)
    {
        return;
    }
    m_isInit = true;
    // Set before the coroutine starts, because LoadBundle reads it. Only the address is kept, so
    // the manager must outlive its use here.
    assetBundleManager = &manager;
    GetRuntime().StartCoroutine(LoadSequence());
}

engine::Routine AudioBundleLoader::LoadSequence()
{
    co_await engine::NextFrame{};
    auto* manager = GetRuntime().FindObjectOfType<engine::AudioManagerComponent>();
    // Ending here leaves m_loaded false, and since m_isInit stays true a second Init does not try
    // again.
    if (manager == nullptr)
    {
        Vantu::Debug::LogError("[AudioBundleLoader] No audio manager in the scene; no audio is loaded");
        co_return;
    }
    // InstantiateAudioGroup takes its parent from audioRoot, so this must come before the first
    // bundle is built.
    audioRoot = &manager->GetGameObject();
    m_audioMixerWrapper = manager->GetComponent<AudioMixerWrapper>();
    engine::GameObject* sfxRoot = InstantiateAudioGroup(m_sfxBundleName);
    engine::GameObject* musicRoot = InstantiateAudioGroup(m_musicBundleName);
    // Without its root a kind's further bundles have nowhere to go: they are skipped.
    if (sfxRoot != nullptr)
    {
        for (const std::string& name : m_sfxBundleNames)
        {
            InstantiateUnderAudioGroup(sfxRoot, name);
        }
    }
    if (musicRoot != nullptr)
    {
        for (const std::string& name : m_musicBundleNames)
        {
            InstantiateUnderAudioGroup(musicRoot, name);
        }
    }
    // Done once, after the last bundle, so that the rebuild and the mixer list below it meet every
    // group that was built.
    manager->RebuildHierarchy();
    if (m_audioMixerWrapper != nullptr)
    {
        m_audioMixerWrapper->PopulateMixerList();
    }
    // Means that the sequence has finished, not that each bundle was found: missing bundles are
    // logged and passed over.
    m_loaded = true;
}

// With firstOnly the walk ends after the first group that parses, not the first one named: if
// "group_a" is unreadable and "group_b" parses, "group_b" is visited.
void AudioBundleLoader::ForEachGroup(
    const Vantu::AssetBundle& bundle, const std::string& bundleName, bool firstOnly,
    const std::function<void(const std::string& asset, engine::AudioGroupDescription& description)>& visit)
{
    for (const std::string& asset : bundle.GetAllAssetNames())
    {
        // A prefix test: rfind from position 0 can match only at the start, so "group_x" passes
        // and "x_group" is skipped.
        if (asset.rfind("group", 0) != 0)
        {
            continue;
        }
        // Parsed once per process where the harness keeps a bundle cache; each visit gets its own copy.
        const Vantu::AssetBundle::Decoder<engine::AudioGroupDescription> parse = [](const engine::Bytes& bytes,
                                                                                    std::string* error) {
            std::optional<engine::AudioGroupDescription> parsed = engine::AudioGroupDescription::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
            return parsed ? std::make_shared<const engine::AudioGroupDescription>(std::move(*parsed)) : nullptr;
        };
        const std::shared_ptr<const engine::AudioGroupDescription> parsed = bundle.LoadDecoded(asset, parse);
        if (parsed == nullptr)
        {
            Vantu::Debug::LogWarning("[AudioBundleLoader] Unreadable group \"" + asset + "\" in " + bundleName);
            continue;
        }
        // BuildGroups moves out of the description it is given, which must not happen to the
        // shared parsed one.
        engine::AudioGroupDescription description = *parsed;
        visit(asset, description);
        if (firstOnly)
        {
            break;
        }
    }
}

std::map<std::string, std::shared_ptr<const engine::AudioClip>>
AudioBundleLoader::LoadClips(const Vantu::AssetBundle& bundle, const std::string& bundleName,
                             const engine::AudioGroupDescription& description)
{
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    for (const engine::AudioEventDefinition& event : description.events)
    {
        for (const std::string& clipName : event.clips)
        {
            // A clip named by several events is decoded once, and a name the bundle lacks is
            // skipped without a warning. A clip that failed to decode is not recorded, so a second
            // event naming it tries and warns again.
            if (clips.count(clipName) != 0 || !bundle.Contains(clipName))
            {
                continue;
            }
            const Vantu::AssetBundle::Decoder<engine::AudioClip> decodeWav = [&clipName](const engine::Bytes& bytes,
                                                                                         std::string* error) {
                return std::shared_ptr<const engine::AudioClip>(engine::AudioClip::LoadWav(clipName, bytes, error));
            };
            std::string error;
            if (std::shared_ptr<const engine::AudioClip> clip = bundle.LoadDecoded(clipName, decodeWav, &error))
            {
                clips.emplace(clipName, std::move(clip));
            }
            else
            {
                Vantu::Debug::LogWarning("[AudioBundleLoader] Clip \"" + clipName + "\" of " + bundleName +
                                         " cannot be read: " + error);
            }
        }
    }
    return clips;
}

std::vector<engine::GameObject*> AudioBundleLoader::BuildGroups(const std::string& bundleName,
                                                                engine::GameObject& parent, bool firstOnly)
{
    std::vector<engine::GameObject*> built;
    Vantu::LoadedAssetBundle* loaded = LoadBundle(bundleName);
    // The empty result makes InstantiateAudioGroup return null, and LoadSequence then skips the
    // further bundles of that kind.
    if (loaded == nullptr || loaded->assetBundle == nullptr || !loaded->assetBundle->IsLoaded())
    {
        Vantu::Debug::LogError("Audio Bundle not found: " + bundleName, true);
        return built;
    }
    const Vantu::AssetBundle& bundle = *loaded->assetBundle;
    // Null when the parent object carries no group component; Initialise receives it as it is.
    auto* parentGroup = parent.GetComponent<engine::AudioGroupComponent>();
    ForEachGroup(bundle, bundleName, firstOnly,
                 [&](const std::string& asset, engine::AudioGroupDescription& description) {
                     // A description without a group name lends the object its asset name instead.
                     engine::GameObject& object = GetRuntime().CreateGameObject(
                         description.group.empty() ? asset : description.group, &parent.GetTransform());
                     auto& group = object.AddComponent<engine::AudioGroupComponent>();
                     group.mixerGroup = FindGroup(mixer, description.mixerGroup);
                     group.clips = LoadClips(bundle, bundleName, description);
                     // Moved only now, because the object name, the mixer group and the clips
                     // above are all read from the description. Initialise follows once the fields
                     // are filled.
                     group.description = std::move(description);
                     group.Initialise(parentGroup);
                     built.push_back(&object);
                 });
    return built;
}

// Goes round the manager's own loading and gives the caller ownership, so the bundle lives only as
// long as the returned pointer.
std::unique_ptr<Vantu::LoadedAssetBundle> AudioBundleLoader::LoadShippedBundle(const std::string& bundleName) const
{
    return Vantu::AssetBundleManager::LoadAssetBundleFromPath(
        std::filesystem::path(GetRuntime().GetApplication().DataPath()) / "Bundles" / bundleName, nullptr,
        Vantu::BundleFileCache::Of(GetRuntime()));
}

void AudioBundleLoader::PreloadClips()
{
    // Each bundle below is released at the end of its turn, so without a cache the decoding would
    // be wasted.
    if (Vantu::BundleFileCache::Of(GetRuntime()) == nullptr)
    {
        return;
    }
    // The flag repeats what LoadSequence does: root bundles give their first readable group,
    // further bundles all of theirs. Change the two together, or the preload covers other clips
    // than the real load.
    std::vector<std::pair<std::string, bool>> bundles = {{m_sfxBundleName, true}, {m_musicBundleName, true}};
    for (const std::vector<std::string>* further : {&m_sfxBundleNames, &m_musicBundleNames})
    {
        for (const std::string& name : *further)
        {
            bundles.emplace_back(name, false);
        }
    }
    for (const auto& [bundleName, firstOnly] : bundles)
    {
        // A plain reference: lambdas cannot capture structured bindings on every compiler we build with.
        const std::string& name = bundleName;
        if (std::unique_ptr<Vantu::LoadedAssetBundle> loaded = LoadShippedBundle(name))
        {
            const Vantu::AssetBundle& bundle = *loaded->assetBundle;
            ForEachGroup(bundle, name, firstOnly,
                         [&bundle, &name](const std::string&, const engine::AudioGroupDescription& description) {
                             // The returned map is dropped; only the decoding through LoadDecoded
                             // is wanted.
                             LoadClips(bundle, name, description);
                         });
        }
    }
}

Vantu::LoadedAssetBundle* AudioBundleLoader::LoadBundle(const std::string& bundleName)
{
    if (assetBundleManager == nullptr)
    {
        return nullptr;
    }
    if (assetBundleManager->IsInit())
    {
        return assetBundleManager->LoadAssetBundle(bundleName);
    }
    // A run that starts in a level never starts the manager: the shipped copy is read directly.
    std::unique_ptr<Vantu::LoadedAssetBundle>& shipped = m_shippedBundles[bundleName];
    // The map entry owns the bundle, so the raw pointer returned is good while the entry lives. A
    // failed load leaves the entry null and is tried again on the next request.
    if (shipped == nullptr)
    {
        shipped = LoadShippedBundle(bundleName);
    }
    return shipped.get();
}

engine::GameObject* AudioBundleLoader::InstantiateAudioGroup(const std::string& bundleName)
{
    engine::GameObject* root = audioRoot.Get();
    if (root == nullptr)
    {
        return nullptr;
    }
    std::vector<engine::GameObject*> built = BuildGroups(bundleName, *root, true);
    // At most one group was built because firstOnly was set, so the front is the root for this
    // kind.
    return built.empty() ? nullptr : built.front();
}

void AudioBundleLoader::InstantiateUnderAudioGroup(engine::GameObject* root, const std::string& bundleName)
{
    if (root != nullptr)
    {
        BuildGroups(bundleName, *root, false);
    }
}

} // namespace AudioWrappers
