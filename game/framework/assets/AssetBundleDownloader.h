#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "framework/assets/IAssetHandler.h"

namespace Vantu
{

/// Keeps the bundles downloaded through the cloud asset service: which local copy belongs to which
/// bundle (platform preference "DownloadedAssetBundles") and whether it is still valid. Fetching the
/// remote bundle configuration and running downloads arrive with the cloud asset service; until
/// then no configuration changes a hash and every non-empty download fails at once.
class AssetBundleDownloader : public engine::Asset, public IAssetHandler
{
public:
    static constexpr const char* KeyAssetBundleDownloaderCheckSum = "AssetBundleDownloaderCheckSum";
    static constexpr const char* KeyDownloadedAssetBundles = "DownloadedAssetBundles";
    static constexpr const char* AssetBundleConfigFileName = "assetBundleConfig.json";

    /// A download request that screens can wait on.
    class DownloadingOperation
    {
    public:
        enum class States
        {
            Downloading,
            Completed,
            Failed,
        };

        std::string operationId;
        std::vector<std::string> fileNames;
        std::vector<std::string> remoteFileNames;
        float progress = 0.0f;
        States state = States::Downloading;
        std::function<void()> onComplete;
        std::function<void()> onFailed;

        /// Marks it done (progress 1) and calls onComplete when set.
        void Complete();
        /// Marks it failed and calls onFailed when set.
        void Fail();
    };

    /// Reads the downloaded list; runs once per run of the program.
    void Init(AssetBundleManager& assetBundleManager) override;
    bool IsInit() const { return m_isInit; }
    void SetIsInit(bool isInit) { m_isInit = isInit; }
    /// The login listener: fetches the remote bundle configuration (not available yet: nothing).
    void OnLogin() {}
    void Reset() { m_isInit = false; }

    /// Starts (or answers the running) download of the bundles; an empty list completes at once.
    std::shared_ptr<DownloadingOperation> DownloadFiles(const std::string& operationId,
                                                        const std::vector<std::string>& fileNames);
    /// The running download with that id, or null.
    std::shared_ptr<DownloadingOperation> GetDownloadingOperation(const std::string& operationId) const;
    /// The local path of a valid downloaded copy; null otherwise. A copy whose file is gone or whose
    /// name is not the bundle's current remote name is forgotten (and its file deleted).
    std::optional<std::string> GetDowloadedFilePath(const std::string& fileName);
    /// Forgets the downloaded copy of the bundle and saves the list.
    void HandleBrokenFilePath(const std::string& fileName);
    /// Whether the configuration in force gives the bundle another hash than the built-in one.
    bool HasAssetBundleBeenUpdated(const std::string& fileName) const;
    /// The bundle's remote file name under the configuration in force.
    std::string GetRemoteFileName(const std::string& fileName) const;
    /// Records a finished download of the bundle at localPath and saves the list.
    void AddDownloadedFile(const std::string& fileName, const std::string& localPath);
    /// Writes "DownloadedAssetBundles" and flushes the platform preferences.
    void Save();

private:
    bool m_isInit = false;
    AssetBundleManager* m_assetBundleManager = nullptr;
    std::map<std::string, std::string> m_downloadedFiles;
    std::map<std::string, std::shared_ptr<DownloadingOperation>> m_operations;
    std::map<std::string, std::string> m_bundleHashMap;
    std::map<std::string, std::string> m_changedBundleHashMap;
};

} // namespace Vantu
