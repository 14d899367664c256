#include "backend/VosselRemoteAssets.h"

#include "cloud_sdk/social/Assets.h"

namespace
{
Zelk::Assets::ErrorCallback ForwardError(Vantu::IRemoteAssets::Error onError)
{
    return [onError = std::move(onError)](const std::vector<std::string>& assetList,
                                          const std::vector<std::string>& assetsMissing, Zelk::Assets::ErrorCode status,
                                          const std::string& message) {
        if (onError)
        {
            onError(assetList, assetsMissing, static_cast<Vantu::IRemoteAssets::ErrorCode>(status), message);
        }
    };
}
} // namespace

std::string VosselRemoteAssets::Get(const std::string& assetName)
{
    return m_assets.Get(assetName);
}

std::string VosselRemoteAssets::GetChecksum(const std::string& assetName)
{
    return m_assets.GetChecksum(assetName);
}

void VosselRemoteAssets::LoadMetadata(MetadataSuccess onSuccess, Error onError)
{
    m_assets.LoadMetadata(
        [onSuccess = std::move(onSuccess)](std::map<std::string, Zelk::Assets::Info>& assets) {
            std::map<std::string, std::string> hashes;
            for (auto& [name, info] : assets)
            {
                hashes[name] = info.GetHash();
            }
            if (onSuccess)
            {
                onSuccess(hashes);
            }
        },
        ForwardError(std::move(onError)));
}

void VosselRemoteAssets::Load(const std::vector<std::string>& assetList, LoadSuccess onSuccess, Error onError,
                              Progress onProgress)
{
    m_assets.Load(
        assetList,
        [onSuccess = std::move(onSuccess)](const std::map<std::string, std::string>& paths) {
            if (onSuccess)
            {
                onSuccess(paths);
            }
        },
        ForwardError(std::move(onError)),
        [onProgress = std::move(onProgress)](const std::map<std::string, std::string>& downloaded,
                                             const std::vector<std::string>& loading, double total, double now) {
            if (onProgress)
            {
                onProgress(downloaded, loading, total, now);
            }
        });
}

void VosselRemoteAssets::RemoveObsoleteAssets()
{
    m_assets.RemoveObsoleteAssets();
}
