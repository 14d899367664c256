/*
 * Turns a bundle name into an open bundle held in a cache. A plain name is first mapped to the
 * manifest's hashed name, and that name is the key for the cache, the shipped set and the
 * downloader's lookups. Loading and listing calls fetch the manifest on demand, but the shipped
 * set is filled only by LoadIncludedBundles, so before Init no bundle counts as shipped. Init runs
 * in a fixed order: manifest, shipped set, handlers, then the wait for a login attempt, whose end
 * logs the pending downloads and reports completion.
 */
#include "framework/assets/AssetBundleManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleFormat.h"
#include "framework/assets/AssetBundlePolicy.h"
#include "framework/assets/IAssetHandler.h"
#include "framework/assets/SpriteAtlasBundleLoader.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

namespace
{
constexpr const char* NO_MANIFEST = "[AssetBundleManager] Failed to Load Asset Bundle Manifest";

// Compares whole path components after resolving both paths, so a shared text prefix is not
// enough: with the folder /app/data, /app/data/Bundles/x is inside while /app/database/x differs
// at the second name and is outside. The path counts as inside when the folder's components run
// out first.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}
} // namespace

void AssetBundleManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    m_onInitDone = onInitDone;
    SetIsInit(true);
    m_internalBundlesPath = std::filesystem::path(GetRuntime().GetApplication().DataPath()) / "Bundles";
    // The manifest comes before the shipped set because the default set looks up the hashed name
    // of "shared", and both come before the handlers, which receive this manager and may query it.
    LoadManifest();
    LoadIncludedBundles();

    IAssetHandler* handlers[] = {Downloader, SpriteAtlasLoader, AudioBundleLoader, Localizer};
    for (IAssetHandler* handler : handlers)
    {
        if (handler != nullptr)
        {
            handler->Init(*this);
        }
    }

    ILoginService* login = ILoginService::Of(GetRuntime());
    if (login == nullptr)
    {
        Debug::LogWarning("[AssetBundleManager] No backend client; not waiting for a login");
        OnVosselLogin();
    }
    else if (login->IsLoggedIn())
    {
        OnVosselLogin();
    }
    else
    {
        // The callback is kept in m_onInitDone, so the report can come long after Init has
        // returned.
        m_loginListener.Listen(*login, [this] { OnVosselLogin(); });
    }
}

void AssetBundleManager::Reset()
{
    // Stopping the listener keeps a login that ends after the reset from reporting completion for
    // the abandoned initialisation.
    m_loginListener.Stop();
    SetIsInit(false);
}

void AssetBundleManager::OnVosselLogin()
{
    // Only the first attempt to end counts; without this stop each later login would call the
    // completion callback again.
    m_loginListener.Stop();
    CheckForNewAssetBundles();
}

void AssetBundleManager::CheckForNewAssetBundles()
{
    // This only logs the names and starts no download. The query is not a pure read, though:
    // asking the downloader for a path also makes it forget copies that are gone or outdated.
    for (const std::string& name : GetAllFilesToDownload(true))
    {
        Debug::Log("AssetBundle " + name + " needs to be downloaded");
    }
    if (m_onInitDone)
    {
        m_onInitDone(std::type_index(typeid(AssetBundleManager)));
    }
}

std::string AssetBundleManager::GetManifestAssetBundleName()
{
    // GetPlatformName has no name for Linux and the editor, so these use the host platform's
    // manifest.
    return AssetBundlePolicy::GetPlatformName(AssetBundlePolicy::GetRunningPlatform())
        .value_or(std::string(AssetBundlePolicy::HOST_PLATFORM_NAME));
}

bool AssetBundleManager::LoadManifest()
{
    // A loaded manifest is kept for the life of the manager, while a failed load leaves it null,
    // so the next call tries the file again and logs again.
    if (m_manifest == nullptr)
    {
        if (m_internalBundlesPath.empty())
        {
            // Callers can get here before Init has set the folder.
            m_internalBundlesPath = std::filesystem::path(GetRuntime().GetApplication().DataPath()) / "Bundles";
        }
        LoadManifestFromPath(m_internalBundlesPath / GetManifestAssetBundleName());
    }
    if (m_manifest == nullptr)
    {
        return false;
    }
    m_nameToHashedName.clear();
    for (const std::string& name : m_manifest->GetAllAssetBundles())
    {
        // The hash is cut off only where the name really ends in it: "room1_0a1b" with hash "0a1b"
        // gives the entry "room1" -> "room1_0a1b". An empty hash leaves the suffix "_" of length 1
        // and is skipped, as is a name that would have nothing left before the suffix. Skipped
        // names get no entry and are used as they stand.
        const std::string suffix = "_" + m_manifest->GetAssetBundleHash(name);
        if (suffix.size() > 1 && name.size() > suffix.size() && name.ends_with(suffix))
        {
            m_nameToHashedName[name.substr(0, name.size() - suffix.size())] = name;
        }
    }
    return true;
}

void AssetBundleManager::LoadManifestFromPath(const std::filesystem::path& localPath)
{
    if (m_manifest != nullptr)
    {
        return;
    }
    std::string error;
    // This bundle never enters the cache and is released on return; the parsed manifest holds its
    // own copies of the strings.
    std::unique_ptr<LoadedAssetBundle> bundle =
        LoadAssetBundleFromPath(localPath, &error, BundleFileCache::Of(GetRuntime()));
    if (bundle == nullptr)
    {
        Debug::LogError("Failed to load AssetBundle manifest bundle from " + localPath.string() + ": " + error);
        return;
    }
    // Reading the text and parsing it share one error string, so the final log carries the reason
    // of whichever step failed.
    std::optional<std::string> text =
        bundle->assetBundle->LoadText(std::string(AssetBundleFormat::MANIFEST_ASSET), &error);
    if (text)
    {
        m_manifest = AssetBundleManifest::FromJson(*text, &error);
    }
    if (m_manifest == nullptr)
    {
        Debug::LogError("Failed to load AssetBundle manifest bundle from " + localPath.string() + ": " + error);
    }
}

void AssetBundleManager::LoadIncludedBundles()
{
    std::optional<std::string> text = GetRuntime().GetResources().LoadText(AssetBundleFormat::INCLUDED_RESOURCE);
    std::optional<nlohmann::json> json = text ? engine::Json::Parse(*text) : std::nullopt;
    // A damaged resource is treated like a missing one rather than ending the boot.
    if (!json || !json->is_object() || !(*json)["included"].is_array())
    {
        Debug::LogError("Failed to load IncludedAssetBundles.json. Use defaults.");
        // The fallback set holds the manifest bundle and "shared" under its hashed name, because
        // membership is tested with manifest names. If the manifest did not load, "shared" stays
        // unhashed.
        m_includedBundles = {GetManifestAssetBundleName(), GetAssetBundleNameWithHash("shared")};
        return;
    }
    // Entries that are not strings are skipped, and the finished set replaces the old one as a
    // whole.
    std::set<std::string> included;
    for (const nlohmann::json& element : (*json)["included"])
    {
        if (element.is_string())
        {
            included.insert(element.get<std::string>());
        }
    }
    m_includedBundles = std::move(included);
}

std::string AssetBundleManager::GetAssetBundleNameWithHash(const std::string& assetBundleName) const
{
    // A name that is already hashed normally has no entry and comes back unchanged, which lets
    // LoadAssetBundle pass its mapped key to a method that maps it again.
    auto found = m_nameToHashedName.find(assetBundleName);
    return found == m_nameToHashedName.end() ? assetBundleName : found->second;
}

bool AssetBundleManager::IsAssetBundleIncluded(const std::string& assetBundleName)
{
    if (!LoadManifest())
    {
        return false;
    }
    const std::string key = GetAssetBundleNameWithHash(assetBundleName);
    if (!m_includedBundles.contains(key))
    {
        return false;
    }
    // One pass is enough because the manifest's lists are already transitive, and they hold
    // manifest names, so no mapping is needed.
    for (const std::string& dependency : m_manifest->GetAllDependencies(key))
    {
        if (!m_includedBundles.contains(dependency))
        {
            return false;
        }
    }
    return true;
}

LoadedAssetBundle* AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName)
{
    if (!LoadManifest())
    {
        Debug::LogWarning(NO_MANIFEST);
        return nullptr;
    }
    const std::string key = GetAssetBundleNameWithHash(assetBundleName);
    Debug::Log("[AssetBundleManager] LoadAssetBundle :: assetBundleName " + key);
    LoadedAssetBundle* main = LoadAssetBundleWithoutDependencies(key);
    if (main == nullptr)
    {
        return nullptr;
    }
    // A missing dependency makes the whole call fail even though the main bundle is open. Nothing
    // is rolled back, so a later retry finds the opened ones in the cache.
    for (const std::string& dependency : m_manifest->GetAllDependencies(key))
    {
        if (LoadAssetBundleWithoutDependencies(dependency) == nullptr)
        {
            return nullptr;
        }
    }
    return main;
}

std::optional<std::string> AssetBundleManager::DownloadedPath(const std::string& key)
{
    return Downloader != nullptr ? Downloader->GetDowloadedFilePath(key) : std::nullopt;
}

LoadedAssetBundle* AssetBundleManager::Cache(const std::string& key, std::unique_ptr<LoadedAssetBundle> bundle)
{
    Debug::Log("[AssetBundleManager] LOADED " + key);
    // The raw pointer is taken before the move empties the unique_ptr. The cache owns the entry,
    // and its address stays the same while other entries are added.
    LoadedAssetBundle* entry = bundle.get();
    m_loadedAssetBundles[key] = std::move(bundle);
    return entry;
}

LoadedAssetBundle* AssetBundleManager::LoadAssetBundleWithoutDependencies(const std::string& assetBundleName)
{
    if (!LoadManifest())
    {
        Debug::LogWarning(NO_MANIFEST);
        return nullptr;
    }
    const std::string key = GetAssetBundleNameWithHash(assetBundleName);
    // Since the key is the mapped name, "room1" and "room1_0a1b" share one entry and the file is
    // opened once.
    if (auto cached = m_loadedAssetBundles.find(key); cached != m_loadedAssetBundles.end())
    {
        Debug::LogWarning("[AssetBundleManager] Asset Bundle '" + key + "' already loaded");
        return cached->second.get();
    }

    // A downloaded copy is tried before the shipped file, so a newer download takes the place of
    // what the app came with.
    const std::optional<std::string> downloaded = DownloadedPath(key);
    Debug::Log("[AssetBundleManager] LoadAssetBundleWithoutDependencies :: localPath " + downloaded.value_or(""));
    if (downloaded && !downloaded->empty())
    {
        if (std::unique_ptr<LoadedAssetBundle> bundle =
                LoadAssetBundleFromPath(*downloaded, nullptr, BundleFileCache::Of(GetRuntime())))
        {
            return Cache(key, std::move(bundle));
        }
        // A copy that does not open is removed from disk and from the downloader's list, then the
        // shipped file gets its turn. Downloader cannot be null here, since DownloadedPath gives a
        // path only when there is one.
        DeleteBrokenDownload(*downloaded);
        Downloader->HandleBrokenFilePath(key);
    }

    if (!m_includedBundles.contains(key))
    {
        return nullptr;
    }
    // The app folder is read-only: a shipped bundle that does not open stays for a reinstall to mend.
    const std::filesystem::path shippedPath = m_internalBundlesPath / key;
    std::string error;
    std::unique_ptr<LoadedAssetBundle> shipped =
        LoadAssetBundleFromPath(shippedPath, &error, BundleFileCache::Of(GetRuntime()));
    if (shipped == nullptr)
    {
        Debug::LogError("[AssetBundleManager] Shipped asset bundle skipped: " + shippedPath.string() + ": " + error);
        return nullptr;
    }
    return Cache(key, std::move(shipped));
}

std::unique_ptr<LoadedAssetBundle> AssetBundleManager::LoadAssetBundleFromPath(const std::filesystem::path& localPath,
                                                                               std::string* error,
                                                                               std::shared_ptr<BundleFileCache> cache)
{
    if (std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(localPath, error, std::move(cache)))
    {
        return std::make_unique<LoadedAssetBundle>(LoadedAssetBundle{std::move(bundle)});
    }
    return nullptr;
}

void AssetBundleManager::DeleteBrokenDownload(const std::filesystem::path& localPath) const
{
    if (IsInside(localPath, GetRuntime().GetApplication().DataPath()))
    {
        Debug::LogError("[AssetBundleManager] Broken downloaded asset bundle lies in the app folder; not deleted: " +
                        localPath.string());
        return;
    }
    std::string error;
    // A file that is already gone is no failure and is not logged as one.
    if (engine::File::Exists(localPath) && !engine::File::Delete(localPath, &error))
    {
        Debug::LogError("Failed to delete broken asset bundle file: " + localPath.filename().string() + "\n" + error);
    }
}

// Joins two disjoint groups: bundles that are not shipped, and shipped ones that may be replaced.
// With room1_aa, shared_bb and ui_cc in the manifest, the last two shipped and ui_cc in m_preload,
// false gives room1_aa and shared_bb. True keeps room1_aa only without a valid copy, and shared_bb
// only if its hash changed and the new copy is not there yet.
std::set<std::string> AssetBundleManager::GetAllFilesToDownload(bool excludeDownloaded)
{
    if (!LoadManifest())
    {
        Debug::Log("[AssetBundleManager] No Asset Bundle Manifest available");
        return {};
    }
    std::set<std::string> files;
    for (const std::string& name : m_manifest->GetAllAssetBundles())
    {
        if (m_includedBundles.contains(name))
        {
            continue;
        }
        if (excludeDownloaded && DownloadedPath(name))
        {
            continue;
        }
        files.insert(name);
    }
    files.merge(GetUpdatedIncludedFilesToDownload(excludeDownloaded));
    return files;
}

std::set<std::string> AssetBundleManager::GetUpdatedIncludedFilesToDownload(bool excludeDownloaded)
{
    if (!LoadManifest())
    {
        Debug::Log("No Asset Bundle Manifest available");
        return {};
    }
    std::set<std::string> files;
    for (const std::string& name : m_manifest->GetAllAssetBundles())
    {
        // m_preload is compared with manifest names, so an entry must carry the hash to exclude
        // its bundle.
        if (!m_includedBundles.contains(name) || std::ranges::find(m_preload, name) != m_preload.end())
        {
            continue;
        }
        // Without a downloader no update can be known, so no shipped bundle is pending.
        if (excludeDownloaded &&
            (Downloader == nullptr || !Downloader->HasAssetBundleBeenUpdated(name) || DownloadedPath(name)))
        {
            continue;
        }
        files.insert(name);
    }
    return files;
}

void AssetBundleManager::UnloadAllAssetBundles(bool forceUnload)
{
    for (auto& [name, entry] : m_loadedAssetBundles)
    {
        if (entry != nullptr && entry->assetBundle != nullptr)
        {
            // Each bundle is unloaded while its entry still exists; clearing the map afterwards
            // destroys the entries, and the next request opens the file anew.
            entry->assetBundle->Unload(forceUnload);
            Debug::Log("[AssetBundleManager] UNLOADED " + name);
        }
    }
    m_loadedAssetBundles.clear();
}

void AssetBundleManager::PrinteDebugInfo() const
{
    if (m_loadedAssetBundles.empty())
    {
        Debug::Log("No AssetBundles found");
        return;
    }
    for (const auto& [name, entry] : m_loadedAssetBundles)
    {
        Debug::Log(name + ": " + (entry != nullptr ? "Bundle in memory" : "Bundle NOT in memory"));
    }
}

} // namespace Vantu
