#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/AssetsInfo.h"

namespace Zelk
{

/// The native remote asset store of one login: downloads named assets into local files, reports their
/// paths and the store's metadata, checksums local copies and removes obsolete ones. A Load keeps its
/// call record through every progress callback and ends with exactly one success or error; every
/// callback receives fresh copies of what the native side reported.
class Assets : public ServiceProxy<Assets>
{
public:
    static constexpr const char* CLASS_NAME = "Assets";

    using Info = AssetsInfo;
    /// A list of asset names; an absent one is refused with ArgumentNullException for "c".
    using AssetList = std::optional<std::vector<std::string>>;

    enum class ErrorCode : std::int32_t
    {
        ErrorAssetNotFound = -1,
        ErrorOther = -100,
    };

    struct RemoveObsoleteAssetsFailedCallback
        : CallbackKind<RemoveObsoleteAssetsFailedCallback, void(ErrorCode status, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+RemoveObsoleteAssetsFailedCallback";
    };
    /// The finished assets to their local paths, the assets still loading, and the byte counts.
    struct ProgressCallback : CallbackKind<ProgressCallback, void(const std::map<std::string, std::string>& downloaded,
                                                                  const std::vector<std::string>& loading,
                                                                  double totalToDownload, double nowDownloaded)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+ProgressCallback";
    };
    /// Owned copies of the metadata; they outlive the callback.
    struct LoadMetadataSuccessCallback
        : CallbackKind<LoadMetadataSuccessCallback, void(std::map<std::string, Info>& assets)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+LoadMetadataSuccessCallback";
    };
    /// Every requested asset's name to its local path.
    struct SuccessCallback : CallbackKind<SuccessCallback, void(const std::map<std::string, std::string>& assets)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(const std::vector<std::string>& assetList,
                                                            const std::vector<std::string>& assetsMissing,
                                                            ErrorCode status, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+ErrorCallback";
    };
    struct RemoveObsoleteAssetsCompleteCallback
        : CallbackKind<RemoveObsoleteAssetsCompleteCallback, void(const std::vector<std::string>& removedFiles)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Assets+RemoveObsoleteAssetsCompleteCallback";
    };

    /// The constructors create and own the native store and raise a pending native error.
    explicit Assets(const IdentitySessionBase& identity);
    Assets(const IdentitySessionBase& identity, bool enableResume);
    /// Wraps a native store; owns it when cMemoryOwn.
    Assets(void* cPtr, bool cMemoryOwn);

    /// The local file of the asset; empty when there is none.
    std::string Get(const std::string& assetName);
    /// The checksum of the local copy, comparable with Info::GetHash; empty when there is none.
    std::string GetChecksum(const std::string& assetName);

    /// Downloads what is not current of the listed assets; timeoutMs bounds each transfer.
    void Load(const AssetList& assetList, SuccessCallback onSuccess, ErrorCallback onError,
              ProgressCallback onProgress);
    void Load(const AssetList& assetList, SuccessCallback onSuccess, ErrorCallback onError);
    void Load(const AssetList& assetList, std::int32_t timeoutMs, SuccessCallback onSuccess, ErrorCallback onError,
              ProgressCallback onProgress);
    void Load(const AssetList& assetList, std::int32_t timeoutMs, SuccessCallback onSuccess, ErrorCallback onError);
    /// The metadata of the listed assets, or of every asset of the store.
    void LoadMetadata(const AssetList& assetList, LoadMetadataSuccessCallback onSuccess, ErrorCallback onError);
    void LoadMetadata(LoadMetadataSuccessCallback onSuccess, ErrorCallback onError);
    /// Deletes local copies that the metadata no longer lists or whose hash differs.
    void RemoveObsoleteAssets(RemoveObsoleteAssetsCompleteCallback onComplete,
                              RemoveObsoleteAssetsFailedCallback onError);
    void RemoveObsoleteAssets(RemoveObsoleteAssetsCompleteCallback onComplete);
    /// The same without callbacks: no call record.
    void RemoveObsoleteAssets();

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnRemoveObsoleteAssetsFailedCallback(Cookie cookie, std::int32_t status,
                                                                 const char* message);
    static void SwigDirectorOnProgressCallback(Cookie cookie, void* downloaded, void* loading, double totalToDownload,
                                               double nowDownloaded);
    static void SwigDirectorOnLoadMetadataSuccessCallback(Cookie cookie, void* assets);
    static void SwigDirectorOnSuccessCallback(Cookie cookie, void* assets);
    static void SwigDirectorOnErrorCallback(Cookie cookie, void* assetList, void* assetsMissing, std::int32_t status,
                                            const char* message);
    static void SwigDirectorOnRemoveObsoleteAssetsCompleteCallback(Cookie cookie, void* removedFiles);
};

} // namespace Zelk
