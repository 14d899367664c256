#pragma once

#include "engine/core/Asset.h"
#include "framework/assets/IAssetHandler.h"

namespace Vantu
{

/// Binds sprite atlases to their bundles when a UI element asks for one. Its atlas requests arrive
/// with the bundled art; for now it only keeps the manager.
class SpriteAtlasBundleLoader : public engine::Asset, public IAssetHandler
{
public:
    /// Keeps the manager; runs once per run of the program.
    void Init(AssetBundleManager& assetBundleManager) override;
    bool IsInit() const { return m_assetBundleManager != nullptr; }

private:
    AssetBundleManager* m_assetBundleManager = nullptr;
};

} // namespace Vantu
