#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/Inventory.h"
#include "meta/Reward.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/widgets/RewardObjectFloaterTargeting.h"

/// Lays a reward's icons out evenly across its width inside a popup and, when the reward is
/// claimed, sends each to its counter on screen; an icon with no counter is only shown.
class RewardItemContainer : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    TamselMeta::ShopSpriteMapping* m_shopSpriteMapping = nullptr;
    TamselMeta::Inventory* m_inventory = nullptr;
    /// Raised each time an icon lands.
    Vantu::GameEvent* m_itemFlyEndEvent = nullptr;
    /// One icon: an image with a label, a RewardObjectFloater and its targeting.
    const engine::Template* itemPrefab = nullptr;

    /// Replaces the icons with the reward's items.
    void Setup(const TamselMeta::Reward& reward);
    /// Removes the icons without a destination and flies the others above the popups, so they
    /// outlive the popup's closing.
    void ClaimItems();

    const std::vector<engine::Ref<engine::GameObject>>& Items() const { return m_items; }
    const std::vector<engine::Ref<RewardObjectFloaterTargeting>>& Floaters() const { return m_floaters; }

private:
    void Clear();

    std::vector<engine::Ref<engine::GameObject>> m_items;
    std::vector<engine::Ref<RewardObjectFloaterTargeting>> m_floaters;
};
