#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/AppConfigData.h"
#include "meta/IClientOperationQueue.h"
#include "meta/InventoryItemBundle.h"
#include "meta/Reward.h"

namespace TamselMeta
{

class GameParameters;
class Inventory;
class RewardConfig;
class ShopSpriteMapping;

/// Shows a chest: the level-up chest popup as the rewards see it. game/screens implements it and
/// content wires it; onClosed runs once the popup has closed.
class IRewardChestPresenter
{
public:
    virtual ~IRewardChestPresenter() = default;
    /// False when no popup could be shown (onClosed is then never called).
    virtual bool ShowChest(std::shared_ptr<engine::Sprite> boxSprite, int level, const Reward& reward,
                           std::function<void()> onClosed) = 0;
};

/// Turns the reward configuration into pending bundles (saga chests, level-up chests, the video
/// chest), answers which rewards wait, shows a chest and claims its bundle. A configured manager.
class RewardManager : public Vantu::ManagerAsset
{
public:
    using BundleSourceType = InventoryItemBundle::BundleSourceType;

    /// A display row of the chest popups.
    struct RewardForm
    {
        std::shared_ptr<engine::Sprite> sprite;
        int amount = 0;
        ItemType itemType = ItemType::Currency;
        std::string itemId;
    };

    // Wiring, set by content; may be null.
    Inventory* inventory = nullptr;
    ShopSpriteMapping* shopSpriteMapping = nullptr;
    IClientOperationQueue* operationManager = nullptr;
    GameParameters* gameParameters = nullptr;
    RewardConfig* rewardConfig = nullptr;
    IRewardChestPresenter* chestPresenter = nullptr;

    /// Subscribes to the configuration deliveries; a delivery before Init is not taken.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    void OnDisable() override { Reset(); }
    void OnAppConfigLoaded();

    void GrantSagaLevelCompleteReward(int level);
    /// Raises the player level by at most one when the experience covers it, granting its chest.
    void GrantLevelUpReward(int exp);
    /// The bundle granted from rewards[index] (the last bucket past the end); none for no chest.
    std::optional<InventoryItemBundle> GrantItemBundleReward(const std::optional<std::vector<RewardBucket>>& rewards,
                                                             int index, BundleSourceType source,
                                                             std::string_view bundleName);
    /// Appends a new pending bundle and marks the inventory dirty.
    InventoryItemBundle CreateItemBundle(BundleSourceType source, std::string bundleId, std::string sourceData,
                                         std::string message, const std::vector<InventoryItemStacked>& items);
    std::optional<InventoryItemStacked> GetVideoAdChestReward(int seed) const;
    static std::optional<InventoryItemStacked> GetRandomReward(const std::vector<RandomReward>& rewards, int seed);

    bool IsUnclaimedLevelUpBundleAvailable() const;
    bool IsSagaProgressRewardAvailable() const;
    bool IsRewardBundleAvailable(BundleSourceType type) const;
    std::optional<InventoryItemBundle> GetExistingRewardBundle(BundleSourceType type) const;
    /// A snapshot of the pending bundles of that source: claims cannot invalidate it.
    std::vector<InventoryItemBundle> GetExistingRewardBundles(BundleSourceType type) const;
    bool CurrentSagaRewardProgress(int& levelsBetweenRewards, int& currentProgress) const;

    /// Throws std::invalid_argument for a stack with an unknown item type.
    static Reward CreateRewardFromBundle(const InventoryItemBundle& bundle);
    /// With a pending bundle calls back at once and answers false; else flushes and answers true.
    bool GetReward(BundleSourceType rewardSource, std::function<void(std::optional<Reward>)> rewardCallback,
                   RequestType requestType);
    /// Shows the chest and claims it once closed; a missing or empty reward reports false at once.
    void ApplyLevelUpReward(const std::optional<Reward>& reward, int level, std::function<void(bool)> onFinished);
    void ApplyReward(const std::optional<Reward>& reward, std::function<void(bool)> onFinished);
    void ClaimReward(std::string_view bundleId);
    void ClaimReward(const Reward& reward);
    void ApplyCustomReward(std::shared_ptr<engine::Sprite> boxSprite, std::string_view spriteKey, int amount,
                           bool autoClaimReward);

    const RewardConfigData& Config() const;

private:
    AppConfigSubscription m_subscription;
};

} // namespace TamselMeta
