#pragma once

namespace Vantu
{

class AssetBundleManager;

/// A service the asset-bundle manager starts at its own initialisation. Each guards itself against
/// a second start.
class IAssetHandler
{
public:
    virtual ~IAssetHandler() = default;
    /// Starts the handler with the manager it may load bundles from.
    virtual void Init(AssetBundleManager& assetBundleManager) = 0;
};

} // namespace Vantu
