#pragma once

// The native list and map classes of the core. Lists and maps of service records join them in their
// services' folders, built from the same templates.

#include <cstdint>
#include <string>

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"
#include "cloud_sdk/core/NativeMap.h"
#include "cloud_sdk/core/NetworkProvider.h"
#include "cloud_sdk/core/Variant.h"

namespace Zelk
{

ZELK_MAP_TRAITS(StringDict, std::string, std::string)
ZELK_MAP_TRAITS(NetworkProviderDict, NetworkProvider, std::string)
ZELK_MAP_TRAITS(VariantDict, std::string, Variant)
ZELK_MAP_TRAITS(ItemsDict, std::string, std::uint32_t)

/// Text to text.
using StringDict = NativeMap<StringDictTraits>;
/// A login network to the player's id in it.
using NetworkProviderDict = NativeMap<NetworkProviderDictTraits>;
/// Text to profile-field value.
using VariantDict = NativeMap<VariantDictTraits>;
/// An item name to its count.
using ItemsDict = NativeMap<ItemsDictTraits>;

struct StringListTraits
{
    static constexpr const char* CLASS_NAME = "StringList";
    using Value = std::string;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(StringList)
    ZELK_LIST_SEARCH_ENTRIES(StringList)
};

struct ByteListTraits
{
    static constexpr const char* CLASS_NAME = "ByteList";
    using Value = std::uint8_t;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = false;
    ZELK_LIST_ENTRIES(ByteList)
    ZELK_LIST_SEARCH_ENTRIES(ByteList)
};

using StringList = NativeList<StringListTraits>;
using ByteList = NativeList<ByteListTraits>;

} // namespace Zelk
