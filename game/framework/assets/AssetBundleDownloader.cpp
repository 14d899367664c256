/*
 * Fetches bundle files through a remote asset service and remembers in the preferences where each
 * download lies. Init reads that list and the hash maps. DownloadFiles registers an operation in
 * m_operations under its id and sends it at once or, without a logged-in service, leaves it for
 * OnLogin. An answer must first take its operation out through Unregister, so a late or repeated
 * one has no effect on the file list. m_bundleHashMap feeds the remote file names, on which both
 * the requests and the check in GetDowloadedFilePath rest.
 */
#include "framework/assets/AssetBundleDownloader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundlePolicy.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/DeviceInfo.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/utilities/StringUtils.h"

namespace Vantu
{

namespace
{

/// Whether path lies inside folder (both made absolute and normal first).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // lexically_normal resolves ".." from the text alone, so /data/app/../x becomes /data/x and
    // does not count as inside /data/app. Symbolic links are not followed.
    const std::filesystem::path inner = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path outer = std::filesystem::absolute(folder).lexically_normal();
    // Compares whole path elements, not characters, so /data/app2 is not inside /data/app. Passing
    // both ends stops the walk at the shorter path.
    const auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    // All of the folder's elements must have matched, and the folder itself does not count as
    // inside.
    return end == outer.end() && inner != outer;
}

// Handlers added during the run are not called by it, since the loop walks the copy.
void InvokeAll(const std::vector<std::function<void()>>& handlers)
{
    // A copy: a handler may add to the operation while it runs.
    for (const std::function<void()>& handler : std::vector<std::function<void()>>(handlers))
    {
        if (handler)
        {
            handler();
        }
    }
}

} // namespace

// State and progress are set before the handlers run, so a handler that looks at the operation
// sees its final values.
void AssetBundleDownloader::DownloadingOperation::Complete()
{
    Debug::Log("[Complete]");
    progress = 1.0f;
    state = States::Complete;
    InvokeAll(onComplete);
}

// Progress keeps its last value, so the state is what tells a failure.
void AssetBundleDownloader::DownloadingOperation::Fail()
{
    Debug::Log("[Fail]");
    state = States::Failed;
    InvokeAll(onFailed);
}

// A repeated call does nothing until Reset has cleared m_isInit.
void AssetBundleDownloader::Init(AssetBundleManager& assetBundleManager)
{
    if (m_isInit)
    {
        return;
    }
    m_isInit = true;
    m_assetBundleManager = &assetBundleManager;
    // Comes before any login handling, because LoadDataFromAssets stores the checksum of the
    // built-in configuration that is read here.
    OnInit();
    if (remoteAssets != nullptr)
    {
        // The listener captures this, so Reset has to remove it before the downloader goes away.
        m_loginListener = remoteAssets->AddLoginListener([this] { OnLogin(); });
        // A login that is already done may bring no further event, so the configuration is
        // requested directly.
        if (remoteAssets->IsLoggedIn())
        {
            LoadDataFromAssets();
        }
    }
}

void AssetBundleDownloader::Reset()
{
    m_isInit = false;
    // The id is given back to the backend it came from, so remoteAssets must not be exchanged
    // between Init and Reset.
    if (remoteAssets != nullptr && m_loginListener)
    {
        remoteAssets->RemoveLoginListener(*m_loginListener);
    }
    m_loginListener.reset();
}

void AssetBundleDownloader::OnDisable()
{
    // Drops the operations without calling their handlers. A late answer then finds no entry in
    // Unregister and does nothing.
    m_operations.clear();
    Reset();
}

void AssetBundleDownloader::OnInit()
{
    engine::PreferenceStore& store = IO::PlatformPreferences::Of(GetRuntime()).Store();
    std::string error;
    // The default "{}" lets a first start read an empty list instead of logging an error.
    std::optional<nlohmann::json> json = engine::Json::Parse(store.GetString(KeyDownloadedAssetBundles, "{}"), &error);
    m_downloadedFiles.clear();
    if (json && json->is_object())
    {
        for (const auto& [name, path] : json->items())
        {
            if (path.is_string())
            {
                m_downloadedFiles[name] = path.get<std::string>();
            }
        }
    }
    else
    {
        Debug::LogError("[AssetBundleDownloader] Unreadable downloaded bundle list, starting empty: " + error);
    }
    if (std::optional<std::string> builtIn = GetRuntime().GetResources().LoadText(BuiltInConfigResource))
    {
        m_bundleHashMap = ParseHashMap(*builtIn);
        // The build's own hashes stay here as the reference; an accepted update replaces only
        // m_bundleHashMap.
        m_originalBundleHashMap = m_bundleHashMap;
        // Taken over the raw text, so even a change of white space in the built-in configuration
        // gives another checksum.
        m_bundleHashMapCheckSum = GetMD5ForString(*builtIn);
    }
    // Comes last, because it needs both the checksum and the original map set above.
    LoadLocalData();
}

void AssetBundleDownloader::LoadLocalData()
{
    const std::filesystem::path path =
        std::filesystem::path(Platform::DeviceInfo::PersistentDataPath()) / AssetBundleConfigFileName;
    if (!engine::File::Exists(path))
    {
        return;
    }
    engine::PreferenceStore& store = IO::PlatformPreferences::Of(GetRuntime()).Store();
    // This is the checksum of the built-in configuration in force when the copy was requested, not
    // of the copy itself. After an update of the app with a different configuration the values
    // differ, and the old copy is ignored.
    const std::string stored = store.GetString(KeyAssetBundleDownloaderCheckSum, "");
    // A copy fetched while another built-in configuration was in force is stale.
    if (stored.empty() || stored != m_bundleHashMapCheckSum)
    {
        return;
    }
    std::string error;
    std::optional<std::string> text = engine::File::ReadAllText(path, &error);
    if (!text)
    {
        Debug::LogError("Failed to load local assetBundleConfig ex:" + error);
        return;
    }
    UpdateAssetBundleConfig(*text);
}

// Unreadable text gives an empty map, and values that are not strings are dropped;
// UpdateAssetBundleConfig notices the latter by comparing sizes.
std::map<std::string, std::string> AssetBundleDownloader::ParseHashMap(const std::string& text)
{
    std::map<std::string, std::string> hashes;
    std::optional<nlohmann::json> json = engine::Json::Parse(text);
    if (json && json->is_object())
    {
        for (const auto& [name, hash] : json->items())
        {
            if (hash.is_string())
            {
                hashes[name] = hash.get<std::string>();
            }
        }
    }
    return hashes;
}

// Takes over the whole text or none of it; each rejection returns before a member is touched.
void AssetBundleDownloader::UpdateAssetBundleConfig(const std::string& jsonData)
{
    std::optional<nlohmann::json> json = engine::Json::Parse(jsonData);
    if (!json || !json->is_object())
    {
        return;
    }
    // Any key the build does not know, or a missing one, makes the whole text suspect.
    const std::map<std::string, std::string> hashes = ParseHashMap(jsonData);
    // With a, b and c built in, a text whose c is a number yields two hashes from three entries
    // and is refused. One with a, b and d passes the sizes but fails the name check below.
    if (hashes.size() != json->size() || hashes.size() != m_originalBundleHashMap.size())
    {
        return;
    }
    for (const auto& [name, hash] : hashes)
    {
        if (!m_originalBundleHashMap.contains(name))
        {
            return;
        }
    }
    m_bundleHashMap = hashes;
    m_changedBundleHashMap.clear();
    for (const auto& [name, hash] : hashes)
    {
        // Equal sizes and known names mean equal key sets, so at() cannot throw. The comparison is
        // with the build's hashes, not with those of the previous update.
        if (m_originalBundleHashMap.at(name) != hash)
        {
            m_changedBundleHashMap[name] = hash;
        }
    }
}

// Null without a backend, before a login, or when the backend has no asset service to give.
IRemoteAssets* AssetBundleDownloader::CurrentService() const
{
    return remoteAssets != nullptr && remoteAssets->IsLoggedIn() ? remoteAssets->GetAssets() : nullptr;
}

// Sorts the running operations by the service they were sent to. If the login attempt brought no
// service, those sent earlier and those still waiting all fail.
void AssetBundleDownloader::OnLogin()
{
    IRemoteAssets* service = CurrentService();
    // Collected first and handled after the loop, because handlers called by Fail may add or
    // remove operations, which must not happen while m_operations is walked.
    std::vector<std::shared_ptr<DownloadingOperation>> failed;
    std::vector<std::string> waiting;
    for (auto& [id, running] : m_operations)
    {
        if (running.service == nullptr)
        {
            waiting.push_back(id);
        }
        else if (running.service != service)
        {
            // The replaced service never answers.
            failed.push_back(running.operation);
        }
    }
    for (const std::shared_ptr<DownloadingOperation>& operation : failed)
    {
        // Unregistered before failing, so that a handler can start a new download under the same
        // id.
        Unregister(operation);
        operation->Fail();
    }
    for (const std::string& id : waiting)
    {
        // Looked up again by id, since a handler of a failed operation may have removed the entry
        // in the meantime.
        auto found = m_operations.find(id);
        if (found == m_operations.end())
        {
            continue;
        }
        if (service != nullptr)
        {
            SendToService(found->second, *service);
        }
        else
        {
            // Takes its own reference first: erasing the entry may release the last other one, and
            // Fail still needs the operation.
            std::shared_ptr<DownloadingOperation> operation = found->second.operation;
            m_operations.erase(found);
            operation->Fail();
        }
    }
    LoadDataFromAssets();
}

// Stores the fetched configuration for later and leaves the current hash maps alone; LoadLocalData
// picks it up on the next initialisation.
void AssetBundleDownloader::LoadDataFromAssets()
{
    IRemoteAssets* service = CurrentService();
    if (service == nullptr)
    {
        return;
    }
    const std::string configFileName = AssetBundlePolicy::GetRemoteFileName(AssetBundleConfigFileName, nullptr);
    // Copied into the answer's handler, so the stored checksum belongs to the configuration in
    // force at the time of the request.
    const std::string checkSum = m_bundleHashMapCheckSum;
    service->Load(
        {configFileName},
        [this, configFileName, checkSum](const std::map<std::string, std::string>& assets) {
            auto found = assets.find(configFileName);
            std::optional<std::string> text =
                found != assets.end() ? engine::File::ReadAllText(found->second) : std::nullopt;
            if (!text)
            {
                Debug::Log("Failed to download assetBundleConfig: no readable " + configFileName);
                return;
            }
            const std::filesystem::path path =
                std::filesystem::path(Platform::DeviceInfo::PersistentDataPath()) / AssetBundleConfigFileName;
            std::string error;
            // The file is written before the checksum; a failed write returns here and leaves the
            // stored checksum as it was.
            if (!engine::File::WriteAllText(path, *text, &error))
            {
                Debug::Log("Failed to download assetBundleConfig: " + error);
                return;
            }
            engine::PreferenceStore& store = IO::PlatformPreferences::Of(GetRuntime()).Store();
            store.SetString(KeyAssetBundleDownloaderCheckSum, checkSum);
            store.Save();
        },
        [](const std::vector<std::string>&, const std::vector<std::string>&, IRemoteAssets::ErrorCode,
           const std::string& message) { Debug::Log("Failed to download assetBundleConfig: " + message); },
        {});
}

// An id that is still running returns the existing operation, even if the file names differ. The
// result may already be finished, as with an empty list or without a backend, and handlers added
// afterwards are not called then, so callers have to look at the state first.
std::shared_ptr<AssetBundleDownloader::DownloadingOperation>
AssetBundleDownloader::DownloadFiles(const std::string& operationId, const std::vector<std::string>& fileNames)
{
    if (auto running = GetDownloadingOperation(operationId))
    {
        return running;
    }
    auto operation = std::make_shared<DownloadingOperation>();
    operation->operationId = operationId;
    operation->fileNames = fileNames;
    if (fileNames.empty())
    {
        operation->remoteFileNames = fileNames;
        operation->state = DownloadingOperation::States::Complete;
        operation->progress = 1.0f;
        return operation;
    }
    for (const std::string& name : fileNames)
    {
        // Kept parallel to fileNames: the answer is matched by index. The names are fixed here, so
        // a later change of the hash map does not affect a request under way.
        operation->remoteFileNames.push_back(GetRemoteFileName(name));
    }
    StartDownloadingOperation(operation);
    return operation;
}

void AssetBundleDownloader::StartDownloadingOperation(const std::shared_ptr<DownloadingOperation>& operation)
{
    // A second entry under the same id would replace the first, whose answer Unregister would then
    // reject.
    Debug::Assert(!m_operations.contains(operation->operationId),
                  "Can't start downloading operation with Id: " + operation->operationId + ". Already exists!");
    operation->state = DownloadingOperation::States::Active;
    if (remoteAssets == nullptr)
    {
        // Without a backend no login ever comes to answer it.
        Debug::LogWarning("[AssetBundleDownloader] No asset service to download from: " + operation->operationId);
        // The operation is not in m_operations yet, so there is nothing to unregister.
        operation->Fail();
        return;
    }
    // Without a logged-in service the request waits for the end of the next login attempt.
    Running& running = m_operations[operation->operationId] = Running{operation, nullptr};
    if (IRemoteAssets* service = CurrentService())
    {
        SendToService(running, *service);
    }
}

void AssetBundleDownloader::SendToService(Running& running, IRemoteAssets& service)
{
    // Set before Load, since a service that answers within the call makes Unregister erase the
    // entry, and running must not be used after that.
    running.service = &service;
    // Keeps the operation, and with it the name list handed to Load, alive during the call even if
    // the entry is erased.
    std::shared_ptr<DownloadingOperation> operation = running.operation;
    // The handlers hold a weak reference, so a request without an answer does not keep a dropped
    // operation alive.
    std::weak_ptr<DownloadingOperation> weak = operation;
    service.Load(
        operation->remoteFileNames,
        [this, weak](const std::map<std::string, std::string>& assets) {
            std::shared_ptr<DownloadingOperation> op = weak.lock();
            // Fails when the operation was dropped by OnDisable or already failed in OnLogin; the
            // answer is then ignored.
            if (!op || !Unregister(op))
            {
                return;
            }
            for (std::size_t i = 0; i < op->fileNames.size(); ++i)
            {
                // A file absent from the answer gets no entry, yet the operation still completes.
                if (auto found = assets.find(op->remoteFileNames[i]); found != assets.end())
                {
                    m_downloadedFiles[op->fileNames[i]] = found->second;
                }
            }
            // The new paths are already in m_downloadedFiles, so a handler can ask for them before
            // Save writes the list.
            op->Complete();
            Save();
        },
        [this, weak](const std::vector<std::string>&, const std::vector<std::string>& missing,
                     IRemoteAssets::ErrorCode status, const std::string& message) {
            std::shared_ptr<DownloadingOperation> op = weak.lock();
            if (!op || !Unregister(op))
            {
                return;
            }
            Debug::LogError(fmt::format("Failed to download asset bundle file. Status: {} {} Missing: {}",
                                        status == IRemoteAssets::ErrorCode::ErrorAssetNotFound ? "ErrorAssetNotFound"
                                                                                               : "ErrorOther",
                                        message, fmt::join(missing, ",")));
            op->Fail();
        },
        [weak](const std::map<std::string, std::string>&, const std::vector<std::string>&, double totalToDownload,
               double nowDownloaded) {
            // Checks only that the operation still exists, not that it is registered. With 3 of 12
            // units loaded the progress is 0.25.
            if (std::shared_ptr<DownloadingOperation> op = weak.lock())
            {
                // Nothing to download yet says nothing about the share done.
                op->progress = totalToDownload > 0.0 ? static_cast<float>(nowDownloaded / totalToDownload) : 0.0f;
            }
        });
}

// Compares the operation as well as its id. If one was dropped and another started under the same
// id, the late answer to the first finds the second, gets false and leaves it running.
bool AssetBundleDownloader::Unregister(const std::shared_ptr<DownloadingOperation>& operation)
{
    auto found = m_operations.find(operation->operationId);
    if (found == m_operations.end() || found->second.operation != operation)
    {
        return false;
    }
    m_operations.erase(found);
    return true;
}

// Also null once an operation has ended, since ended ones are taken out of the map.
std::shared_ptr<AssetBundleDownloader::DownloadingOperation>
AssetBundleDownloader::GetDownloadingOperation(const std::string& operationId) const
{
    auto found = m_operations.find(operationId);
    return found == m_operations.end() ? nullptr : found->second.operation;
}

// Not const, because an entry that no longer holds is removed from the list on the way.
std::optional<std::string> AssetBundleDownloader::GetDowloadedFilePath(const std::string& fileName)
{
    auto found = m_downloadedFiles.find(fileName);
    if (found == m_downloadedFiles.end())
    {
        return std::nullopt;
    }
    // A copy, because HandleBrokenFilePath erases the entry that found points to while the path is
    // still needed.
    const std::filesystem::path path = found->second;
    if (!engine::File::Exists(path))
    {
        HandleBrokenFilePath(fileName);
        return std::nullopt;
    }
    // Only the app's own copies are ever deleted: those in the asset service's folder, or before a
    // login in the user folder. An entry elsewhere is forgotten.
    const IRemoteAssets* service = remoteAssets != nullptr ? remoteAssets->GetAssets() : nullptr;
    // An empty folder means it is not known; the location test is then skipped and the file name
    // alone decides.
    const std::filesystem::path serviceFolder = service != nullptr ? service->GetFolder() : std::filesystem::path();
    const bool outside = !serviceFolder.empty() && !IsInside(path, serviceFolder);
    // The file name must equal the remote name computed now, so a copy stored under another name,
    // for instance from before a configuration change, is not handed out.
    if (outside || path.filename().string() != GetRemoteFileName(fileName))
    {
        HandleBrokenFilePath(fileName);
        const std::filesystem::path ownFolder =
            serviceFolder.empty() ? std::filesystem::path(Platform::DeviceInfo::PersistentDataPath()) : serviceFolder;
        // With /u/cache as the service folder, a misnamed /u/cache/old is forgotten and deleted,
        // while /u/other/x is only forgotten.
        if (!ownFolder.empty() && IsInside(path, ownFolder))
        {
            engine::File::Delete(path);
        }
        return std::nullopt;
    }
    return path.string();
}

// Saves at once, so the dropped entry does not return on the next start.
void AssetBundleDownloader::HandleBrokenFilePath(const std::string& fileName)
{
    m_downloadedFiles.erase(fileName);
    Save();
}

// False for unknown names too, and for every name until a differing configuration has been
// accepted.
bool AssetBundleDownloader::HasAssetBundleBeenUpdated(const std::string& fileName) const
{
    return m_changedBundleHashMap.contains(fileName);
}

std::string AssetBundleDownloader::GetRemoteFileName(const std::string& fileName) const
{
    return AssetBundlePolicy::GetRemoteFileName(fileName, &m_bundleHashMap);
}

// Replaces an earlier entry for the same name. The path is not checked here but when
// GetDowloadedFilePath is asked for it.
void AssetBundleDownloader::AddDownloadedFile(const std::string& fileName, const std::string& localPath)
{
    m_downloadedFiles[fileName] = localPath;
    Save();
}

// Writes the whole list as one JSON object from name to path, the form OnInit reads back.
void AssetBundleDownloader::Save()
{
    engine::PreferenceStore& store = IO::PlatformPreferences::Of(GetRuntime()).Store();
    store.SetString(KeyDownloadedAssetBundles, engine::Json::Dump(nlohmann::json(m_downloadedFiles)));
    store.Save();
}

// Upper case is part of the stored value: LoadLocalData compares checksums as text, so another
// letter case would make it ignore an existing local copy.
std::string AssetBundleDownloader::GetMD5ForString(const std::string& data)
{
    std::string hex = StringUtils::MD5(data);
    for (char& digit : hex)
    {
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    }
    return hex;
}

} // namespace Vantu
