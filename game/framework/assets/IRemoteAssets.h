#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vantu
{

/// The cloud's remote-asset service of one login attempt, as the asset users need it. Callbacks run
/// on the main thread; each request ends with exactly one of its success or error callbacks.
class IRemoteAssets
{
public:
    enum class ErrorCode
    {
        ErrorAssetNotFound = -1,
        ErrorOther = -100,
    };

    /// Asset name to the service's checksum of its current version.
    using MetadataSuccess = std::function<void(const std::map<std::string, std::string>& hashes)>;
    /// Asset name to its local file path.
    using LoadSuccess = std::function<void(const std::map<std::string, std::string>& paths)>;
    using Error =
        std::function<void(const std::vector<std::string>& assetList, const std::vector<std::string>& assetsMissing,
                           ErrorCode status, const std::string& message)>;
    /// Files done so far, files still loading, and the bytes to download and downloaded.
    using Progress =
        std::function<void(const std::map<std::string, std::string>& downloaded,
                           const std::vector<std::string>& loading, double totalToDownload, double nowDownloaded)>;

    virtual ~IRemoteAssets() = default;
    /// The local path of the asset; empty when it is not available.
    virtual std::string Get(const std::string& assetName) = 0;
    /// The checksum of the device's copy; empty when there is none.
    virtual std::string GetChecksum(const std::string& assetName) = 0;
    virtual void LoadMetadata(MetadataSuccess onSuccess, Error onError) = 0;
    virtual void Load(const std::vector<std::string>& assetList, LoadSuccess onSuccess, Error onError,
                      Progress onProgress) = 0;
    virtual void RemoveObsoleteAssets() = 0;
    /// The folder holding the service's local copies; empty when unknown, and then nothing the
    /// service handed out is deleted by its users.
    virtual std::filesystem::path GetFolder() const { return {}; }
};

/// The backend's login as the users of remote assets see it. A new asset service comes with every
/// login attempt; callers ask for it at each use (null before the first attempt, or with no
/// service at all, which reads as offline).
class IRemoteAssetSource
{
public:
    virtual ~IRemoteAssetSource() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoginInProgress() const = 0;
    virtual IRemoteAssets* GetAssets() = 0;
    /// Adds a listener of the end of every login attempt; the id removes it.
    virtual int AddLoginListener(std::function<void()> listener) = 0;
    virtual void RemoveLoginListener(int id) = 0;
};

} // namespace Vantu
