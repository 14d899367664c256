#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "meta/InventoryItemTypes.h"

/// One destination of flying reward icons: an item kind, the screen point (pixels) where its
/// counter sits once a widget published it, and the arrival actions of every widget that shares it.
struct RewardObjectTargetDefinition
{
    using CountAction = std::function<void(int)>;

    /// The actions of one registered widget.
    struct Listener
    {
        int handle = 0;
        CountAction OnStart;
        CountAction OnReachTarget;
    };

    TamselMeta::ItemType ItemType = TamselMeta::ItemType::Currency;
    std::string ItemId;
    std::optional<engine::Vector3> Position;
    std::vector<Listener> Listeners;
    /// Icons now flying to this target.
    int FliersActive = 0;
};
