#pragma once

#include <memory>

#include "framework/assets/AssetBundle.h"

namespace Vantu
{

/// A cache entry of the asset-bundle manager; every caller of a bundle shares the same entry.
struct LoadedAssetBundle
{
    std::unique_ptr<AssetBundle> assetBundle;
};

} // namespace Vantu
