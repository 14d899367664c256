#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "meta/InventoryItemBundle.h"
#include "meta/InventoryItemStacked.h"

namespace TamselMeta
{

class Inventory;

/// The whole content of an inventory: stacks in order of first arrival and pending bundles in
/// order of grant. Saved as {"stackedItems", "bundles"}.
class InventoryItemList
{
public:
    std::vector<InventoryItemStacked> stackedItems;
    /// Lets claims report to analytics; set by the owner, never serialised.
    Inventory* InventoryRef = nullptr;
    std::vector<InventoryItemBundle> bundles;

    std::vector<InventoryItemStacked>& StackedItems() { return stackedItems; }
    std::vector<InventoryItemBundle>& Bundles() { return bundles; }

    /// The first matching stack; with forceCreate a missing one is appended with count 0.
    /// The pointer is valid until the stack list next changes.
    InventoryItemStacked* GetItem(std::string_view itemType, std::string_view itemID, bool forceCreate);
    /// The stack's count; -1 when there is none (none is created).
    std::int32_t GetItemCount(std::string_view itemType, std::string_view itemID) const;
    /// Finds or creates the stack and adds a positive count (saturating); answers the count after.
    std::int32_t AddCount(std::string_view itemType, std::string_view itemID, std::int32_t count);
    /// Finds or creates the stack and sets its count, whatever its sign.
    void SetCount(std::string_view itemType, std::string_view itemID, std::int32_t count);
    /// A count of 0 or less succeeds unchanged; else fails without a stack holding enough.
    bool ConsumeCount(std::string_view itemType, std::string_view itemID, std::int32_t count);
    /// The first bundle of that source, or null (valid until the bundle list changes).
    const InventoryItemBundle* GetBundleWithSource(InventoryItemBundle::BundleSourceType source) const;
    void AddBundle(InventoryItemBundle bundle);
    /// Claims the first bundle with that id: adds its stacks, removes it and reports the gains.
    /// False when none is pending or a stack names an unknown item type (then nothing changes).
    bool ConsumeBundle(std::string_view id);

    friend constexpr auto JsonFields(engine::JsonTag<InventoryItemList>)
    {
        return std::tuple{engine::JsonMember("stackedItems", &InventoryItemList::stackedItems),
                          engine::JsonMember("bundles", &InventoryItemList::bundles)};
    }

private:
    void SendClaimAnalytics(const InventoryItemBundle& bundle, std::int64_t totalCoins, std::int64_t paidCoins,
                            const std::vector<std::pair<std::string, std::int64_t>>& powerUps) const;
};

} // namespace TamselMeta
