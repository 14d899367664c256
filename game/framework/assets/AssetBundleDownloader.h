#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "framework/assets/IAssetHandler.h"
#include "framework/assets/IRemoteAssets.h"

namespace Vantu
{

/// Keeps the bundles downloaded through the cloud asset service: the bundle configuration (each
/// bundle's current hash, built in as the text resource "assetBundleConfig", refreshed at every
/// login's end and in force from the next start), which local copy belongs to which bundle (platform
/// preference "DownloadedAssetBundles") and the running downloads.
class AssetBundleDownloader : public engine::Asset, public IAssetHandler
{
public:
    static constexpr const char* KeyAssetBundleDownloaderCheckSum = "AssetBundleDownloaderCheckSum";
    static constexpr const char* KeyDownloadedAssetBundles = "DownloadedAssetBundles";
    static constexpr const char* AssetBundleConfigFileName = "assetBundleConfig.json";
    static constexpr const char* BuiltInConfigResource = "assetBundleConfig";
    /// The checksum when the build carries no configuration.
    static constexpr const char* MissingCheckSum = "data-missing";

    /// A download request that screens can wait on.
    class DownloadingOperation
    {
    public:
        enum class States
        {
            Active = 0,
            Complete = 1,
            Failed = 2,
        };

        std::string operationId;
        std::vector<std::string> fileNames;
        std::vector<std::string> remoteFileNames;
        float progress = 0.0f;
        States state = States::Active;
        /// Every requester adds its own handlers, so one joining a running download never silences
        /// an earlier one.
        std::vector<std::function<void()>> onComplete;
        std::vector<std::function<void()>> onFailed;

        /// Marks it done (progress 1) and calls every onComplete handler.
        void Complete();
        /// Marks it failed and calls every onFailed handler.
        void Fail();
    };

    /// The backend's login, whose asset service downloads; unset without a backend (offline). The
    /// backend sets it before the asset-bundle manager starts.
    IRemoteAssetSource* remoteAssets = nullptr;

    /// Reads the downloaded list and the configuration in force, and listens for logins; runs once
    /// per run of the program.
    void Init(AssetBundleManager& assetBundleManager) override;
    bool IsInit() const { return m_isInit; }
    void SetIsInit(bool isInit) { m_isInit = isInit; }
    /// The end of a login attempt: downloads the newest configuration (in force from the next start),
    /// fails the downloads of a replaced asset service and starts those waiting for a login.
    void OnLogin();
    /// Forgets the initialisation and stops listening for logins.
    void Reset();

    /// Starts (or answers the running) download of the bundles; an empty list completes at once and
    /// never calls back. Before the first login the download waits for its end.
    std::shared_ptr<DownloadingOperation> DownloadFiles(const std::string& operationId,
                                                        const std::vector<std::string>& fileNames);
    /// The running download with that id, or null.
    std::shared_ptr<DownloadingOperation> GetDownloadingOperation(const std::string& operationId) const;
    /// The local path of a valid downloaded copy; null otherwise. A copy whose file is gone or whose
    /// name is not the bundle's current remote name is forgotten (and its file deleted, but only
    /// inside the asset service's folder).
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
    /// Takes a configuration text when it names exactly the built-in bundles; otherwise the one in
    /// force stays.
    void UpdateAssetBundleConfig(const std::string& jsonData);
    /// The MD5 of the text's bytes as 32 upper-case hexadecimal digits.
    static std::string GetMD5ForString(const std::string& data);
    const std::string& CheckSum() const { return m_bundleHashMapCheckSum; }
    /// The platform unloads the asset: the running downloads are dropped and it reads as not
    /// initialised.
    void OnDisable() override;

private:
    /// A registered download and the asset service it was handed to (null while it waits for a
    /// login).
    struct Running
    {
        std::shared_ptr<DownloadingOperation> operation;
        IRemoteAssets* service = nullptr;
    };

    void OnInit();
    void LoadLocalData();
    void LoadDataFromAssets();
    IRemoteAssets* CurrentService() const;
    void StartDownloadingOperation(const std::shared_ptr<DownloadingOperation>& operation);
    void SendToService(Running& running, IRemoteAssets& service);
    /// Unregisters the operation when it is still the registered one for its id; false otherwise
    /// (an answer of a replaced service arriving late).
    bool Unregister(const std::shared_ptr<DownloadingOperation>& operation);
    static std::map<std::string, std::string> ParseHashMap(const std::string& text);

    bool m_isInit = false;
    AssetBundleManager* m_assetBundleManager = nullptr;
    std::map<std::string, std::string> m_downloadedFiles;
    std::map<std::string, Running> m_operations;
    std::map<std::string, std::string> m_originalBundleHashMap;
    std::map<std::string, std::string> m_bundleHashMap;
    std::map<std::string, std::string> m_changedBundleHashMap;
    std::string m_bundleHashMapCheckSum = MissingCheckSum;
    std::optional<int> m_loginListener;
};

} // namespace Vantu
