#pragma once

#include "framework/assets/IRemoteAssets.h"

namespace Zelk
{
class Assets;
}

/// The remote-asset service of one login as the asset users see it: a thin view of the SDK's
/// `Assets`, which the login owns and disposes with the view.
class VosselRemoteAssets final : public Vantu::IRemoteAssets
{
public:
    explicit VosselRemoteAssets(Zelk::Assets& assets) : m_assets(assets) {}

    std::string Get(const std::string& assetName) override;
    std::string GetChecksum(const std::string& assetName) override;
    void LoadMetadata(MetadataSuccess onSuccess, Error onError) override;
    void Load(const std::vector<std::string>& assetList, LoadSuccess onSuccess, Error onError,
              Progress onProgress) override;
    void RemoveObsoleteAssets() override;

private:
    Zelk::Assets& m_assets;
};
