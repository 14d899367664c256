#pragma once

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"
#include "cloud_sdk/social/GameLogs.h"

namespace Zelk
{

/// The attachments of one post, of the lean form: only the operations that change the list or copy
/// an element check for disposal.
struct GameLogItemsTraits
{
    static constexpr const char* CLASS_NAME = "GameLogItems";
    using Value = GameLogs::Item;
    static constexpr bool GUARDED = false;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(GameLogItems)
};

using GameLogItems = NativeList<GameLogItemsTraits>;

} // namespace Zelk
