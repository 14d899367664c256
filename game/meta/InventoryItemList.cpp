/*
 * Keeps counted stacks and pending bundles in two plain lists, searched from the front so that the
 * first match wins. AddCount and SetCount reach their stack through GetItem, which appends a
 * missing one. ConsumeBundle joins the two lists: it checks a bundle, takes it out, credits its
 * stacks through AddCount and hands the sums to SendClaimAnalytics. The reports come last and need
 * InventoryRef; the credit does not.
 */
#include "meta/InventoryItemList.h"

#include <algorithm>
#include <limits>

#include "framework/kernel/Debug.h"
#include "meta/Inventory.h"

namespace TamselMeta
{
namespace
{
using Source = InventoryItemBundle::BundleSourceType;

// Adds in 64 bits so that the sum itself cannot wrap for 32-bit counts, then holds it in range.
// For example, 2147483647 + 1 gives 2147483648, which is above MAX, so 2147483647 is returned and
// an error is logged.
std::int32_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    const std::int64_t sum = a + b;
    constexpr std::int64_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int32_t>::min();
    if (sum > MAX || sum < MIN)
    {
        Vantu::Debug::LogError("[Inventory] An item count left the 32-bit range and was held at its limit");
        return static_cast<std::int32_t>(std::clamp(sum, MIN, MAX));
    }
    return static_cast<std::int32_t>(sum);
}

/// The analytics action pair of a claimed bundle's source.
std::pair<std::string, std::string> ActionsFromBundle(const InventoryItemBundle& bundle)
{
    switch (bundle.Source)
    {
    case Source::IAP: return {"purchase", bundle.SourceData};
    case Source::LevelUp:
    case Source::SagaProgress: return {"reward_chest", bundle.SourceData};
    case Source::Gift: return {"gift", "gift"};
    case Source::Donation: return {"donation", "donation"};
    case Source::SovraPeak: return {"reward_event", "sovra_peak"};
    case Source::CollectionEvent: return {"reward_event", "single_collection"};
    case Source::VideoAdReward: return {"ad_chest", bundle.SourceData};
    default: return {"default", "default"};
    }
}
} // namespace

InventoryItemStacked* InventoryItemList::GetItem(std::string_view itemType, std::string_view itemID, bool forceCreate)
{
    const auto found = std::find_if(stackedItems.begin(), stackedItems.end(),
                                    [&](const InventoryItemStacked& stack) { return stack.Equals(itemType, itemID); });
    if (found != stackedItems.end())
    {
        return &*found;
    }
    if (!forceCreate)
    {
        return nullptr;
    }
    // Appending may move the whole vector, so a stack pointer obtained earlier must not be used
    // after a call that can create one.
    return &stackedItems.emplace_back(std::string(itemType), std::string(itemID), 0);
}

std::int32_t InventoryItemList::GetItemCount(std::string_view itemType, std::string_view itemID) const
{
    for (const InventoryItemStacked& stack : stackedItems)
    {
        if (stack.Equals(itemType, itemID))
        {
            return stack.count;
        }
    }
    return -1;
}

std::int32_t InventoryItemList::AddCount(std::string_view itemType, std::string_view itemID, std::int32_t count)
{
    // The stack is created before the count is looked at, so adding 0 to a missing item leaves a
    // new stack with count 0.
    InventoryItemStacked* stack = GetItem(itemType, itemID, true);
    if (count > 0)
    {
        stack->count = SaturatingAdd(stack->count, count);
    }
    return stack->count;
}

void InventoryItemList::SetCount(std::string_view itemType, std::string_view itemID, std::int32_t count)
{
    GetItem(itemType, itemID, true)->count = count;
}

bool InventoryItemList::ConsumeCount(std::string_view itemType, std::string_view itemID, std::int32_t count)
{
    // Without this exit a negative count would pass the check below and the subtraction would
    // raise the stack.
    if (count <= 0)
    {
        return true;
    }
    InventoryItemStacked* stack = GetItem(itemType, itemID, false);
    if (stack == nullptr || stack->count < count)
    {
        return false;
    }
    // An emptied stack stays in the list: taking 5 from 5 leaves a count of 0, which GetItemCount
    // tells apart from the -1 of an item that has no stack.
    stack->count -= count;
    return true;
}

const InventoryItemBundle* InventoryItemList::GetBundleWithSource(InventoryItemBundle::BundleSourceType source) const
{
    const auto found = std::find_if(bundles.begin(), bundles.end(),
                                    [source](const InventoryItemBundle& bundle) { return bundle.Source == source; });
    return found != bundles.end() ? &*found : nullptr;
}

void InventoryItemList::AddBundle(InventoryItemBundle bundle)
{
    // Ids are not compared here. If two bundles share an id, each ConsumeBundle call with it
    // claims one, the earliest first.
    bundles.push_back(std::move(bundle));
}

bool InventoryItemList::ConsumeBundle(std::string_view id)
{
    const auto found = std::find_if(bundles.begin(), bundles.end(),
                                    [id](const InventoryItemBundle& bundle) { return bundle.Id == id; });
    if (found == bundles.end())
    {
        return false;
    }
    // Every stack is checked first: a part-credited bundle left pending would be credited twice.
    for (const InventoryItemStacked& stack : found->Items)
    {
        if (!ParseItemType(stack.itemType))
        {
            Vantu::Debug::LogError("[Inventory] Bundle \"" + found->Id + "\" holds the unknown item type \"" +
                                   stack.itemType + "\": not claimed");
            return false;
        }
    }
    // The bundle is moved into a local before the erase, because erasing invalidates found. From
    // here on it is no longer pending, and the crediting below reads only the local.
    const InventoryItemBundle bundle = std::move(*found);
    bundles.erase(found);

    std::int64_t totalCoins = 0;
    std::int64_t paidCoins = 0;
    // Sums per power-up id, so that an item spread over several stacks is reported once. Stacks of
    // 2 and 3 with the same id give one entry of 5.
    std::vector<std::pair<std::string, std::int64_t>> powerUps;
    const std::string_view currency = ItemName(ItemType::Currency);
    for (const InventoryItemStacked& stack : bundle.Items)
    {
        // Cannot throw here, since the loop above has already parsed each type name.
        const ItemType type = stack.GetItemType();
        if (type == ItemType::Currency && stack.itemID == ItemName(CurrencyItemID::HardCoin))
        {
            totalCoins += stack.count;
            // Bought coins are counted in two stacks: HardCoinPaid here, and HardCoin through the
            // common AddCount below. A purchase of 100 raises both by 100 and makes totalCoins and
            // paidCoins 100 each.
            if (bundle.Source == Source::IAP)
            {
                AddCount(currency, ItemName(CurrencyItemID::HardCoinPaid), stack.count);
                paidCoins += stack.count;
            }
        }
        else if (type == ItemType::PowerUp)
        {
            auto tally = std::find_if(powerUps.begin(), powerUps.end(),
                                      [&stack](const auto& entry) { return entry.first == stack.itemID; });
            if (tally == powerUps.end())
            {
                powerUps.emplace_back(stack.itemID, stack.count);
            }
            else
            {
                tally->second += stack.count;
            }
        }
        AddCount(stack.itemType, stack.itemID, stack.count);
    }
    SendClaimAnalytics(bundle, totalCoins, paidCoins, powerUps);
    return true;
}

void InventoryItemList::SendClaimAnalytics(const InventoryItemBundle& bundle, std::int64_t totalCoins,
                                           std::int64_t paidCoins,
                                           const std::vector<std::pair<std::string, std::int64_t>>& powerUps) const
{
    // By now the items are credited, so a list without an owner loses only the reports.
    if (InventoryRef == nullptr)
    {
        return;
    }
    const auto [action, subAction] = ActionsFromBundle(bundle);
    // The first amount is the unpaid part. A bought bundle of 100 coins sends 0 and 100, a gift of
    // 100 sends 100 and 0. The call is made even when the bundle held no coins.
    InventoryRef->SendCurrencyGainAnalytics(totalCoins - paidCoins, paidCoins, ItemName(CurrencyItemID::HardCoin),
                                            action, subAction);
    for (const auto& [itemId, amount] : powerUps)
    {
        InventoryRef->SendItemGainAnalytics("powerup", Inventory::GetItemAnalyticName(ItemType::PowerUp, itemId),
                                            amount, action, subAction);
    }
}

} // namespace TamselMeta
