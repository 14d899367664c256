#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/InventoryItemStacked.h"
#include "meta/InventoryItemTypes.h"
#include "screens/widgets/RewardObjectFloater.h"
#include "screens/widgets/RewardObjectTargets.h"

/// Sends the floater beside it to the published destination of its item kind, and tells that
/// destination when the flight starts and when it lands.
class RewardObjectFloaterTargeting : public Vantu::MonoBehaviour
{
public:
    using Action = std::function<void()>;

    // Wired by content.
    RewardObjectTargets* Targets = nullptr;
    bool UseRealtimeClock = true;
    bool DestroyOnReachingTarget = true;

    /// Finds the destination of that kind; false (logged) when none is published or no canvas
    /// holds the icon.
    bool Init(TamselMeta::ItemType type, const std::string& id, int count);
    /// Flies to the destination found by Init; callback runs after the destination counted it.
    void Run(Action callback);
    /// Flies obj (an icon with targeting) under parent to its item's destination; an icon with no
    /// destination, or whose item type name is unknown, is destroyed (the item is granted anyway).
    static void Setup(engine::GameObject& obj, const TamselMeta::InventoryItemStacked& item, engine::Transform* parent);

    engine::Vector3 TargetPosition() const { return m_targetPosition; }

private:
    TamselMeta::ItemType m_itemType = TamselMeta::ItemType::Currency;
    std::string m_itemId;
    int m_count = 0;
    engine::Ref<RewardObjectFloater> m_rewardObjectFloater;
    engine::Vector3 m_targetPosition;
    bool m_found = false;
};
