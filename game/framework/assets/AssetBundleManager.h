#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/assets/AssetBundleManifest.h"
#include "framework/assets/BundleFileCache.h"
#include "framework/assets/LoadedAssetBundle.h"
#include "framework/events/LoginListener.h"
#include "framework/kernel/ManagerAsset.h"

namespace Vantu
{

class AssetBundleDownloader;
class IAssetHandler;
class SpriteAtlasBundleLoader;

/// The one catalogue and loader of asset bundles: a bundle comes, with its manifest dependencies,
/// from this run's cache, else a valid downloaded copy, else the shipped "Bundles" folder of the
/// app folder. At its initialisation it starts its handlers (downloader, sprite atlases, audio
/// bundles, localiser) and reports done once the first attempt of the run's login service has ended.
class AssetBundleManager : public ManagerAsset
{
public:
    // Configuration, set by the content wiring before Init. The audio and localisation handlers
    // belong to higher folders, which register them here.
    std::vector<std::string> m_preload;
    AssetBundleDownloader* Downloader = nullptr;
    SpriteAtlasBundleLoader* SpriteAtlasLoader = nullptr;
    IAssetHandler* AudioBundleLoader = nullptr;
    IAssetHandler* Localizer = nullptr;

    /// Loads the manifest and the shipped set, starts the handlers, and calls onInitDone once the
    /// first login attempt has ended (before returning when a login exists). A second call while
    /// initialised does nothing, not even keep the new callback. Without a login service the
    /// attempt counts as ended at once.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    /// Forgets the initialisation only: manifest, shipped set, cache and handlers survive.
    void Reset() override;
    /// Whether Init waits for the end of a login attempt.
    bool IsWaitingForLogin() const { return m_loginListener.IsListening(); }

    /// The bundle and all its manifest dependencies (the main one first); null when any is missing.
    /// Bundles opened before a failure stay cached.
    LoadedAssetBundle* LoadAssetBundle(const std::string& assetBundleName);
    /// The bundle alone: cached, else downloaded, else shipped; null when none opens.
    LoadedAssetBundle* LoadAssetBundleWithoutDependencies(const std::string& assetBundleName);
    /// The manifest name of a plain name, or the name unchanged.
    std::string GetAssetBundleNameWithHash(const std::string& assetBundleName) const;
    /// Whether the bundle and every dependency are shipped.
    bool IsAssetBundleIncluded(const std::string& assetBundleName);
    /// Unloads every cached bundle and empties the cache. Warning: entries handed out before are gone.
    void UnloadAllAssetBundles(bool forceUnload);
    const AssetBundleManifest* Manifest() const { return m_manifest.get(); }
    bool HasAssetBundles() const { return true; }
    /// The manifest bundle's name for the running platform.
    static std::string GetManifestAssetBundleName();

    /// Loads the shipped manifest when not loaded yet and rebuilds the name map; whether one exists.
    bool LoadManifest();
    void LoadManifestFromPath(const std::filesystem::path& localPath);
    /// Reads the shipped set from the "IncludedAssetBundles" resource (defaults when missing).
    void LoadIncludedBundles();
    /// Opens the bundle file; null (with the reason in error) on failure. Never deletes: only the
    /// caller knows whether the file is a downloaded copy or part of the read-only app folder. The
    /// cache (the runtime's, see BundleFileCache) keeps what the file holds if it tracks it.
    static std::unique_ptr<LoadedAssetBundle> LoadAssetBundleFromPath(const std::filesystem::path& localPath,
                                                                      std::string* error = nullptr,
                                                                      std::shared_ptr<BundleFileCache> cache = nullptr);
    std::set<std::string> GetAllFilesToDownload(bool excludeDownloaded);
    std::set<std::string> GetUpdatedIncludedFilesToDownload(bool excludeDownloaded);
    /// The login listener: logs the pending downloads and reports done.
    void OnVosselLogin();
    void CheckForNewAssetBundles();
    void PrinteDebugInfo() const;

    const std::filesystem::path& GetInternalBundlesPath() const { return m_internalBundlesPath; }
    const std::set<std::string>& GetIncludedBundles() const { return m_includedBundles; }

private:
    std::optional<std::string> DownloadedPath(const std::string& key);
    /// Deletes a downloaded copy that does not open, unless it lies in the app folder.
    void DeleteBrokenDownload(const std::filesystem::path& localPath) const;
    LoadedAssetBundle* Cache(const std::string& key, std::unique_ptr<LoadedAssetBundle> bundle);

    std::unique_ptr<AssetBundleManifest> m_manifest;
    std::map<std::string, std::unique_ptr<LoadedAssetBundle>> m_loadedAssetBundles;
    std::map<std::string, std::string> m_nameToHashedName;
    std::set<std::string> m_includedBundles;
    std::filesystem::path m_internalBundlesPath;
    InitDone m_onInitDone;
    LoginListener<> m_loginListener{&ILoginService::onLogin};
};

} // namespace Vantu
