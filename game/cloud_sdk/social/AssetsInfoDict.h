#pragma once

// The native map of asset metadata by name, in which the metadata load hands over the store's assets.
// Contains(pair) and Remove(pair) compare the records field by field.

#include <string>

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeMap.h"
#include "cloud_sdk/social/AssetsInfo.h"

namespace Zelk
{

ZELK_MAP_TRAITS(AssetsInfoDict, std::string, AssetsInfo)

using AssetsInfoDict = NativeMap<AssetsInfoDictTraits>;

} // namespace Zelk
