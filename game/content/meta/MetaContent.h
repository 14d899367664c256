#pragma once

#include <array>
#include <string_view>

#include "engine/core/Runtime.h"

/// The economy's manager assets in the order the boot loader starts them, after the save data and
/// the bundles.
inline constexpr std::array<std::string_view, 7> META_MANAGER_ASSETS = {
    "GameParameters", "ClientOperationManager", "UserData", "Inventory", "RewardManager",
    "LifeManager",    "PlayerStatistics"};

/// Registers the economy's assets and wires them together. Call once per runtime, after the boot
/// content (the save data must exist) and the content that makes the gameplay channels.
void RegisterMetaContent(engine::Runtime& runtime);
