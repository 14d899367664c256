#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextGraphic.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/InventoryItemStacked.h"
#include "meta/shop/ShopSpriteMapping.h"

/// One row of an event's leaderboard: a player's name, rank and points, the medal of the first
/// places, the player's own highlight and the prizes of the place. Names are server data: they are
/// shown as plain text, their markup as written.
class EventLeaderboardRow : public Vantu::MonoBehaviour
{
public:
    // Wired by the template; may be null.
    engine::Ref<engine::TextGraphic> PlayerName;
    engine::Ref<engine::GameObject> Placeholder;
    engine::Ref<engine::TextGraphic> Position;
    engine::Ref<engine::TextGraphic> Score;
    /// Medal i shows for rank i + 1.
    std::vector<engine::Ref<engine::GameObject>> Medal;
    engine::Ref<engine::GameObject> LocalPlayerBackground;
    engine::Ref<engine::GameObject> OtherPlayerBackground;
    /// Holds the prize icons.
    engine::Ref<engine::Transform> RewardContainer;
    /// One prize icon: an image with a count label below it.
    const engine::Template* RewardTemplate = nullptr;
    TamselMeta::ShopSpriteMapping* ShopSpriteMapping = nullptr;

    void Setup(const std::string& name, int position, int score, bool localPlayer,
               std::vector<TamselMeta::InventoryItemStacked> rewardItems);
    /// Name, rank and score shown for a rank above 0, the placeholder otherwise; the rank's medal.
    void SetObjectVisibility(int position);

    bool IsLocalPlayer() const { return m_localPlayer; }
    const std::vector<engine::Ref<engine::GameObject>>& RewardIcons() const { return m_rewards; }

private:
    engine::GameObject* CreateItem(const TamselMeta::InventoryItemStacked& item);

    std::vector<engine::Ref<engine::GameObject>> m_rewards;
    std::vector<TamselMeta::InventoryItemStacked> m_rewardItems;
    bool m_localPlayer = false;
};
