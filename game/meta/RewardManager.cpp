/*
 * Decides which chests the player earns, stores them as bundles in the inventory and later shows
 * and claims them. The app configuration fills rewardConfig; the grant methods pick a bucket from
 * it and pass it through GrantItemBundleReward to CreateItemBundle. GetReward turns a waiting
 * bundle into a Reward, flushing the operation manager first if none is there, and
 * ApplyLevelUpReward shows that Reward and claims its bundle by id once the chest presenter calls
 * back. Granting and claiming are thus separate steps, linked by the bundle in the inventory.
 */
#include "meta/RewardManager.h"

#include <algorithm>

#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"
#include "framework/utilities/GameRandom.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/RewardConfig.h"
#include "meta/shop/ShopSpriteMapping.h"

namespace TamselMeta
{
namespace
{
// The stand-by when no config asset is set: its chest lists are unset, so nothing is granted from
// it. It is static because Config returns a reference.
const RewardConfigData& EmptyConfig()
{
    static const RewardConfigData empty;
    return empty;
}

// An index past the end counts as no chest, so callers may probe freely.
bool HasItems(const std::vector<RewardBucket>& buckets, std::size_t index)
{
    return index < buckets.size() && !buckets[index].items.empty();
}
} // namespace

void RewardManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    // The callback captures this, so Reset has to unsubscribe before the manager goes away.
    m_subscription.Subscribe(GetRuntime(), [this] { OnAppConfigLoaded(); });
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void RewardManager::Reset()
{
    m_subscription.Unsubscribe();
    SetIsInit(false);
}

// Replaces the whole reward record. With no source, no configuration or no reward record in it,
// the method leaves the current record in force.
void RewardManager::OnAppConfigLoaded()
{
    IAppConfigSource* source = m_subscription.Source();
    const AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
    std::optional<RewardConfigData> data;
    if (config != nullptr)
    {
        data = config->GetConfig<RewardConfigData>(RewardConfig::CONFIG_NAME);
    }
    if (!data || rewardConfig == nullptr)
    {
        Vantu::Debug::LogWarning("Vossel data doesn't contain RewardConfig.");
        return;
    }
    rewardConfig->Data = std::move(*data);
    Vantu::Debug::Log("RewardConfig from Vossel: " + engine::PlainJson::ToText(rewardConfig->Data));
}

const RewardConfigData& RewardManager::Config() const
{
    return rewardConfig != nullptr ? rewardConfig->Data : EmptyConfig();
}

void RewardManager::GrantSagaLevelCompleteReward(int level)
{
    GrantItemBundleReward(Config().SagaChestRewards, level, BundleSourceType::SagaProgress, "SagaChestRewards");
}

// Works from the inventory's experience, not from its argument. One call raises at most one level
// and carries the rest over: with 250 points and 100 required, the level rises by 1 and 150 points
// remain.
void RewardManager::GrantLevelUpReward(int /*exp*/)
{
    if (inventory == nullptr || gameParameters == nullptr)
    {
        return;
    }
    const int level = inventory->GetPlayerLevel();
    // Read before the level is raised, because the requirement depends on the level being left.
    const int required = gameParameters->GetPlayerXpRequiredForNextLevelUp(level);
    const int experience = inventory->GetPlayerXp();
    if (experience < required)
    {
        return;
    }
    const int newLevel = inventory->AddCount(ItemType::Progress, Inventory::PlayerLevel, 1);
    inventory->SetItemCount(ItemType::Progress, Inventory::PlayerXP, experience - required);
    GrantItemBundleReward(Config().LevelUpChestRewards, newLevel, BundleSourceType::LevelUp, "LevelUpChestRewards");
}

std::optional<InventoryItemBundle>
RewardManager::GrantItemBundleReward(const std::optional<std::vector<RewardBucket>>& rewards, int index,
                                     BundleSourceType source, std::string_view bundleName)
{
    if (!rewards || rewards->empty() || index < 0)
    {
        return std::nullopt;
    }
    // Past the end of the list the last bucket repeats: with 10 buckets, index 25 uses bucket 9.
    // Negative indexes are turned away above, before the cast to an unsigned type would make them
    // huge.
    const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(index), rewards->size() - 1);
    const RewardBucket& bucket = (*rewards)[used];
    if (bucket.items.empty())
    {
        return std::nullopt;
    }
    // The id uses the requested index and not the clamped one, so levels sharing the last bucket
    // still get different ids, such as "LevelUpChestRewards25".
    return CreateItemBundle(source, std::string(bundleName) + std::to_string(index), {}, {}, bucket.items);
}

// Builds the bundle and adds it to the inventory. Without an inventory the caller still gets the
// bundle, but it is stored nowhere.
InventoryItemBundle RewardManager::CreateItemBundle(BundleSourceType source, std::string bundleId,
                                                    std::string sourceData, std::string message,
                                                    const std::vector<InventoryItemStacked>& items)
{
    InventoryItemBundle bundle{std::move(bundleId), source, std::move(sourceData), std::move(message), items};
    if (inventory != nullptr)
    {
        inventory->InventoryItems().AddBundle(bundle);
        // Saved at the end of the frame, so that a video-reward bundle is not lost.
        inventory->SetInventoryDirty();
    }
    return bundle;
}

std::optional<InventoryItemStacked> RewardManager::GetVideoAdChestReward(int seed) const
{
    const auto& table = Config().VideoAdChestReward;
    return table ? GetRandomReward(*table, seed) : std::nullopt;
}

// Draws one entry with a chance of its weight over the total. With weights 5, 3 and 2 and r = 6,
// the first entry is passed over, leaving r = 1, which is below 3, so the second is chosen.
std::optional<InventoryItemStacked> RewardManager::GetRandomReward(const std::vector<RandomReward>& rewards, int seed)
{
    long long total = 0;
    for (const RandomReward& reward : rewards)
    {
        total += reward.Weight;
    }
    // An empty table or one without weight would mean a division by zero below. The sum is kept in
    // a long long so that the upper limit can be tested without overflow.
    if (total <= 0 || total > INT32_MAX)
    {
        return std::nullopt;
    }
    // Seed 0 is passed on as 1, so both seeds lead to the same draw.
    Vantu::GameRandom random(seed != 0 ? static_cast<std::int64_t>(seed) : 1);
    long long r = random.NextInt() % total;
    for (const RandomReward& reward : rewards)
    {
        if (r < reward.Weight)
        {
            return reward.Item;
        }
        r -= reward.Weight;
    }
    return std::nullopt;
}

bool RewardManager::IsUnclaimedLevelUpBundleAvailable() const
{
    return IsRewardBundleAvailable(BundleSourceType::LevelUp);
}

bool RewardManager::IsSagaProgressRewardAvailable() const
{
    const bool available = IsRewardBundleAvailable(BundleSourceType::SagaProgress);
    if (available)
    {
        Vantu::Debug::Log("[RewardManager] Saga chest level completion reward is ready");
    }
    return available;
}

bool RewardManager::IsRewardBundleAvailable(BundleSourceType type) const
{
    return inventory != nullptr && inventory->GetBundle(type) != nullptr;
}

// Returns a copy, so the result stays usable after the inventory's bundles change.
std::optional<InventoryItemBundle> RewardManager::GetExistingRewardBundle(BundleSourceType type) const
{
    const InventoryItemBundle* bundle = inventory != nullptr ? inventory->GetBundle(type) : nullptr;
    return bundle != nullptr ? std::optional<InventoryItemBundle>(*bundle) : std::nullopt;
}

std::vector<InventoryItemBundle> RewardManager::GetExistingRewardBundles(BundleSourceType type) const
{
    std::vector<InventoryItemBundle> found;
    if (inventory != nullptr)
    {
        for (const InventoryItemBundle& bundle : inventory->InventoryItems().bundles)
        {
            if (bundle.Source == type)
            {
                found.push_back(bundle);
            }
        }
    }
    return found;
}

// Gives the distance between the chests around the player and the part already covered. With
// chests at 5 and 10 and saga level 8, played is 7, levelsBetweenRewards is 10 - 5 = 5 and
// currentProgress is 7 - 5 = 2. Both stay -1 when the method returns false, which includes having
// no further chest ahead.
bool RewardManager::CurrentSagaRewardProgress(int& levelsBetweenRewards, int& currentProgress) const
{
    levelsBetweenRewards = -1;
    currentProgress = -1;
    const auto& chests = Config().SagaChestRewards;
    if (!chests || inventory == nullptr)
    {
        return false;
    }
    const int sagaLevel = inventory->GetSagaLevel();
    const int played = sagaLevel - 1;
    const int length = static_cast<int>(chests->size());
    if (played < 0 || played >= length)
    {
        return false;
    }
    int previous = 0;
    // The search starts at the level just played, so a chest there gives a progress of 0. If no
    // chest is found down to level 1, the distance is measured from 0.
    for (int i = played; i >= 1; --i)
    {
        if (HasItems(*chests, static_cast<std::size_t>(i)))
        {
            previous = i;
            break;
        }
    }
    for (int next = sagaLevel; next < length; ++next)
    {
        if (HasItems(*chests, static_cast<std::size_t>(next)))
        {
            levelsBetweenRewards = next - previous;
            currentProgress = played - previous;
            return true;
        }
    }
    return false;
}

Reward RewardManager::CreateRewardFromBundle(const InventoryItemBundle& bundle)
{
    std::vector<RewardItem> items;
    items.reserve(bundle.Items.size());
    for (const InventoryItemStacked& stack : bundle.Items)
    {
        items.emplace_back(stack.GetItemType(), stack.count, stack.itemID);
    }
    // The bundle's id travels with the reward; ClaimReward needs it later to find what to claim.
    return Reward(bundle.SourceData, std::move(items), bundle.Id);
}

// A waiting bundle is answered inside this call, and the result is then false. Otherwise the
// pending operations are flushed first, and rewardCallback gets the reward, or nothing if the
// flush failed or left no such bundle.
bool RewardManager::GetReward(BundleSourceType rewardSource, std::function<void(std::optional<Reward>)> rewardCallback,
                              RequestType requestType)
{
    if (std::optional<InventoryItemBundle> bundle = GetExistingRewardBundle(rewardSource))
    {
        rewardCallback(CreateRewardFromBundle(*bundle));
        return false;
    }
    if (operationManager == nullptr)
    {
        rewardCallback(std::nullopt);
        return true;
    }
    // The flush may finish after this method has returned, so its callback holds a Ref, tests it
    // before use and looks the bundle up afresh.
    const engine::Ref<RewardManager> self(this);
    operationManager->Flush(
        [self, rewardSource, rewardCallback](bool success) {
            std::optional<InventoryItemBundle> bundle;
            if (success && self)
            {
                bundle = self->GetExistingRewardBundle(rewardSource);
            }
            rewardCallback(bundle ? std::optional<Reward>(CreateRewardFromBundle(*bundle)) : std::nullopt);
        },
        requestType);
    return true;
}

// Shows the chest and claims only when the presenter calls back; until then the bundle stays in
// the inventory. Each path calls onFinished, if set, with whether the claim step was reached.
void RewardManager::ApplyLevelUpReward(const std::optional<Reward>& reward, int level,
                                       std::function<void(bool)> onFinished)
{
    if (!reward || reward->items.empty() || chestPresenter == nullptr)
    {
        // The caller waits for an answer, so a chest that cannot be shown answers at once.
        if (onFinished)
        {
            onFinished(false);
        }
        return;
    }
    std::shared_ptr<engine::Sprite> box =
        shopSpriteMapping != nullptr ? shopSpriteMapping->GetBoxSprite(reward->chestType) : nullptr;
    const engine::Ref<RewardManager> self(this);
    // Copied out of the reward, because the callback can run after the caller's reward is gone. A
    // reward that is only shown has an empty id here: ClaimReward then does nothing, yet
    // onFinished gets true.
    const std::string bundleId = reward->bundleId.value_or(std::string{});
    const bool shown = chestPresenter->ShowChest(std::move(box), level, *reward, [self, bundleId, onFinished] {
        // The inventory can be reset while the chest is on screen, so its state is tested at claim
        // time and not before showing.
        const bool claimed = self && self->inventory != nullptr && self->inventory->IsInit();
        if (claimed)
        {
            self->ClaimReward(bundleId);
        }
        else
        {
            Vantu::Debug::Log("[RewardManager] Inventory has been reset - reward claiming not done");
        }
        if (onFinished)
        {
            onFinished(claimed);
        }
    });
    // Answers for a chest the presenter refused. This relies on the presenter not running the
    // callback when it returns false, or onFinished would be called twice.
    if (!shown && onFinished)
    {
        onFinished(false);
    }
}

void RewardManager::ApplyReward(const std::optional<Reward>& reward, std::function<void(bool)> onFinished)
{
    // Uses -1 as the level for a reward that does not come from a level-up.
    ApplyLevelUpReward(reward, -1, std::move(onFinished));
}

void RewardManager::ClaimReward(std::string_view bundleId)
{
    // An empty id stands for a reward without a bundle, so there is nothing to claim.
    if (!bundleId.empty() && inventory != nullptr)
    {
        inventory->ApplyClaimBundleOperation(bundleId);
    }
}

void RewardManager::ClaimReward(const Reward& reward)
{
    ClaimReward(reward.bundleId.value_or(std::string{}));
}

void RewardManager::ApplyCustomReward(std::shared_ptr<engine::Sprite> /*boxSprite*/, std::string_view /*spriteKey*/,
                                      int /*amount*/, bool autoClaimReward)
{
    if (!autoClaimReward)
    {
        Vantu::Debug::LogError("ApplyCustomReward not supported");
    }
}

} // namespace TamselMeta
