#include "framework/assets/AssetBundleDownloader.h"

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundlePolicy.h"
#include "framework/kernel/Debug.h"
#include "framework/save/PlatformPreferences.h"

namespace Vantu
{

void AssetBundleDownloader::DownloadingOperation::Complete()
{
    progress = 1.0f;
    state = States::Completed;
    if (onComplete)
    {
        onComplete();
    }
}

void AssetBundleDownloader::DownloadingOperation::Fail()
{
    state = States::Failed;
    if (onFailed)
    {
        onFailed();
    }
}

void AssetBundleDownloader::Init(AssetBundleManager& assetBundleManager)
{
    if (m_isInit)
    {
        return;
    }
    m_isInit = true;
    m_assetBundleManager = &assetBundleManager;

    engine::PreferenceStore& store = GetRuntime().GetServer<IO::PlatformPreferences>().Store();
    std::string error;
    std::optional<nlohmann::json> json = engine::Json::Parse(store.GetString(KeyDownloadedAssetBundles, "{}"), &error);
    m_downloadedFiles.clear();
    if (!json || !json->is_object())
    {
        Debug::LogError("[AssetBundleDownloader] Unreadable downloaded bundle list, starting empty: " + error);
        return;
    }
    for (const auto& [name, path] : json->items())
    {
        if (path.is_string())
        {
            m_downloadedFiles[name] = path.get<std::string>();
        }
    }
}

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
        operation->Complete();
        return operation;
    }
    for (const std::string& name : fileNames)
    {
        operation->remoteFileNames.push_back(GetRemoteFileName(name));
    }
    Debug::LogWarning("[AssetBundleDownloader] No asset service to download from: " + operationId);
    operation->Fail();
    return operation;
}

std::shared_ptr<AssetBundleDownloader::DownloadingOperation>
AssetBundleDownloader::GetDownloadingOperation(const std::string& operationId) const
{
    auto found = m_operations.find(operationId);
    return found == m_operations.end() ? nullptr : found->second;
}

std::optional<std::string> AssetBundleDownloader::GetDowloadedFilePath(const std::string& fileName)
{
    auto found = m_downloadedFiles.find(fileName);
    if (found == m_downloadedFiles.end())
    {
        return std::nullopt;
    }
    const std::filesystem::path path = found->second;
    if (!engine::File::Exists(path))
    {
        HandleBrokenFilePath(fileName);
        return std::nullopt;
    }
    if (path.filename().string() != GetRemoteFileName(fileName))
    {
        HandleBrokenFilePath(fileName);
        engine::File::Delete(path);
        return std::nullopt;
    }
    return path.string();
}

void AssetBundleDownloader::HandleBrokenFilePath(const std::string& fileName)
{
    m_downloadedFiles.erase(fileName);
    Save();
}

bool AssetBundleDownloader::HasAssetBundleBeenUpdated(const std::string& fileName) const
{
    return m_changedBundleHashMap.contains(fileName);
}

std::string AssetBundleDownloader::GetRemoteFileName(const std::string& fileName) const
{
    return AssetBundlePolicy::GetRemoteFileName(fileName, &m_bundleHashMap);
}

void AssetBundleDownloader::AddDownloadedFile(const std::string& fileName, const std::string& localPath)
{
    m_downloadedFiles[fileName] = localPath;
    Save();
}

void AssetBundleDownloader::Save()
{
    engine::PreferenceStore& store = GetRuntime().GetServer<IO::PlatformPreferences>().Store();
    store.SetString(KeyDownloadedAssetBundles, engine::Json::Dump(nlohmann::json(m_downloadedFiles)));
    store.Save();
}

} // namespace Vantu
