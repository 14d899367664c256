#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/Popup.h"
#include "meta/Reward.h"
#include "meta/RewardManager.h"
#include "meta/shop/ShopSpriteMapping.h"

/// A closed chest that opens when tapped: the reward's items fly out one after the other to fixed
/// spots, each with a pulse of the chest, through three stages (before, during and after the
/// opening). Without a box sprite the items come out at once.
class ChestUnlockPopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::GameObject> preOpen;
    engine::Ref<engine::GameObject> duringOpen;
    engine::Ref<engine::GameObject> postOpen;
    engine::Ref<engine::RectTransform> chest;
    engine::Ref<engine::RectTransform> chestHighlight;
    engine::Ref<engine::RectTransform> itemHost;
    /// One item: an image with a child text label.
    const engine::Template* itemPrefab = nullptr;
    /// The items' end spots: for 2 items, for 5, and for any other count (also the fallback of a
    /// list shorter than the items).
    std::vector<engine::Ref<engine::RectTransform>> placementsDefault;
    std::vector<engine::Ref<engine::RectTransform>> placementsForTwo;
    std::vector<engine::Ref<engine::RectTransform>> placementsForFive;
    /// Raised once the popup closes.
    Vantu::GameEvent* OnEndEvent = nullptr;
    TamselMeta::ShopSpriteMapping* spriteMapping = nullptr;

    void Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content) override;
    void Setup(std::shared_ptr<engine::Sprite> boxSprite, const std::optional<TamselMeta::Reward>& reward);
    void Setup(std::shared_ptr<engine::Sprite> boxSprite,
               const std::vector<TamselMeta::RewardManager::RewardForm>& rows);
    void Setup(std::shared_ptr<engine::Sprite> boxSprite, std::string_view spriteKey, int itemAmount);
    /// Shows the chest for a sprite; without one the chest opens at once.
    void SetupBoxSprite(std::shared_ptr<engine::Sprite> boxSprite);
    /// The chest's tap: the opening sequence starts.
    void OpenChest();
    /// The skip control: the remaining items appear on their spots without waits.
    void SkipOpeningSequence() { m_skipSequence = true; }
    void Close() override;

    const std::vector<TamselMeta::RewardManager::RewardForm>& Items() const { return m_items; }
    const std::vector<engine::Ref<engine::GameObject>>& InstantiatedItems() const { return m_instantiatedPrefabs; }
    /// The spots the items of the current rows go to.
    const std::vector<engine::Ref<engine::RectTransform>>& Placements() const;

protected:
    void OnUpdate() override;

private:
    engine::GameObject* CreateItem(const TamselMeta::RewardManager::RewardForm& item);
    engine::Routine OpeningSequence();
    engine::Routine ChestPulse();
    void DestroyItems();
    void ShowStage(int stage);

    std::vector<TamselMeta::RewardManager::RewardForm> m_items;
    std::vector<engine::Ref<engine::GameObject>> m_instantiatedPrefabs;
    bool m_skipSequence = false;
};
