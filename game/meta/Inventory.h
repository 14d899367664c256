#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/ManagerAsset.h"
#include "framework/save/IUserPrefs.h"
#include "meta/IClientOperationQueue.h"
#include "meta/InventoryItemList.h"
#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{

class GameParameters;

/// The player's live inventory, kept under the saved-data key "Inventory": counts, changes made
/// by the applied client operations, pending bundles, the server's replacement after each sync,
/// one game event per item type after a change, and the economy analytics. A configured manager
/// asset; every change the player makes goes through a client operation built here.
class Inventory : public Vantu::ManagerAsset
{
public:
    using ItemType = TamselMeta::ItemType;
    using CurrencyItemID = TamselMeta::CurrencyItemID;
    using PowerUpItemID = TamselMeta::PowerUpItemID;
    using ProgressItemID = TamselMeta::ProgressItemID;

    static constexpr std::string_view INVENTORY_KEY = "Inventory";
    static constexpr std::string_view MandatorySync = "MandatorySync";
    static constexpr std::string_view CurrencyHardCoin = "HardCoin";
    static constexpr std::string_view CurrencyHardCoinPaid = "HardCoinPaid";
    static constexpr std::string_view PowerUpCherryBomb = "CherryBomb";
    static constexpr std::string_view PowerUpHammer = "Hammer";
    static constexpr std::string_view PowerUpShuffle = "Shuffle";
    static constexpr std::string_view PlayerLevel = "PlayerLevel";
    static constexpr std::string_view PlayerXP = "PlayerXP";
    static constexpr std::string_view SagaLevel = "SagaLevel";
    static constexpr std::string_view SagaRewardProgress = "SagaRewardProgress";

    /// The event raised when items of a type change.
    struct ItemTypeToGameEvent
    {
        ItemType itemType = ItemType::Currency;
        engine::Ref<Vantu::GameEvent> gameEvent;
    };

    // Wiring, set by content; may be null.
    Vantu::IO::IUserPrefs* UserPrefs = nullptr;
    IClientOperationQueue* OperationManager = nullptr;
    std::vector<ItemTypeToGameEvent> ItemChangedEvents;

    /// Loads the saved inventory (or sets the initial one on a first start), then flushes the
    /// queue; with "MandatorySync" 1 onInitDone waits for the flush.
    void Init(const InitDone& onInitDone) override;
    /// Saves.
    void BeforeReset() override;
    /// Drops the inventory without saving.
    void Reset() override;
    void OnDisable() override { Reset(); }
    /// Writes the saved form under "Inventory"; refused (forced error log) without an inventory,
    /// uninitialised, or without save data.
    void Save();

    /// The live list (created empty on first access).
    InventoryItemList& InventoryItems();
    std::int32_t GetItemCount(std::string_view itemType, std::string_view itemID);
    std::int32_t GetCoins();
    std::int32_t GetCurrentLevel();
    std::int32_t GetSagaLevel();
    std::int32_t GetSagaRewardProgress();
    std::int32_t GetPlayerXp();
    std::int32_t GetPlayerLevel();
    std::int32_t GetPowerUpCount(PowerUpItemID powerUpType);
    /// The first pending bundle of that source; null without one (valid until the list changes).
    const InventoryItemBundle* GetBundle(InventoryItemBundle::BundleSourceType bundleType);

    template <class Id>
    std::int32_t GetItemCount(ItemType itemType, Id itemId)
    {
        return GetItemCount(ItemName(itemType), ItemName(itemId));
    }
    template <class Id>
    std::int32_t GetItemCountInBundles(InventoryItemBundle::BundleSourceType source, ItemType itemType, Id itemId)
    {
        return CountInBundles(&source, ItemName(itemType), ItemName(itemId));
    }
    template <class Id>
    std::int32_t GetItemCountInBundles(ItemType itemType, Id itemId)
    {
        return CountInBundles(nullptr, ItemName(itemType), ItemName(itemId));
    }
    template <class Id>
    void SetItemCount(ItemType itemType, Id itemId, std::int32_t value)
    {
        SetItemCountByName(itemType, ItemName(itemId), value);
    }

    // Change operations: called by the applied operations, the loading and the server replacement.
    std::int32_t AddCount(ItemType itemType, std::string_view itemID, std::int32_t count);
    bool ConsumeCount(ItemType itemType, std::string_view itemID, std::int32_t count);
    bool ClaimBundle(std::string_view id);
    void ReplaceInventory(std::vector<InventoryItemStacked> itemList, std::vector<InventoryItemBundle> bundles);
    /// Raises a lower server saga level to the local one, then replaces the inventory.
    void ApplyServerInventory(std::vector<InventoryItemStacked> itemList, std::vector<InventoryItemBundle> bundles);
    /// Marks a save due at the end of this frame.
    void SetInventoryDirty();
    bool NeedsSave() const { return m_needToSave; }

    // Operation makers: each hands one operation to the queue and answers its result.
    OperationResult ApplyInventoryOperation(ItemType itemType, std::int32_t amount, std::string_view itemID);
    OperationResult ApplyInventoryPurchaseOperation(std::string_view productID);
    OperationResult ApplyClaimBundleOperation(std::string_view id);

    /// The localised count text ("GENERIC/hours" or "GENERIC/minutes" for unlimited-lives minutes).
    std::string GetItemCountText(ItemType itemType, std::string_view itemId, int amount) const;
    static std::string GetItemAnalyticName(ItemType type, std::string_view itemID);
    void SendCurrencyUseAnalytics(int amount, int purchasedAmount, std::string_view itemID, std::string_view action,
                                  std::string_view subAction1, std::string_view subAction2);
    void SendCurrencyGainAnalytics(std::int64_t freeAmount, std::int64_t paidAmount, std::string_view itemID,
                                   std::string_view action, std::string_view subAction);
    void SendItemGainAnalytics(std::string_view itemCategory, std::string_view itemName, std::int64_t amount,
                               std::string_view action, std::string_view subAction);

    void SendItemChangedEvent(ItemType itemType);
    void RaiseAllItemChangedEvents();

private:
    void Load(const InitDone& onInitDone);
    void SetItemCountByName(ItemType itemType, std::string_view itemId, std::int32_t value);
    std::int32_t CountInBundles(const InventoryItemBundle::BundleSourceType* source, std::string_view itemType,
                                std::string_view itemId);
    std::int32_t CountAtLeast(std::string_view itemType, std::string_view itemID, std::int32_t floor);
    void SendAnalytics(std::string_view name, std::map<std::string, std::string> parameters);

    std::unique_ptr<InventoryItemList> m_inventory;
    bool m_needToSave = false;
    /// The save data's before-save handler: a pending change goes into the same write as the queue.
    int m_saveHandle = 0;
};

} // namespace TamselMeta
