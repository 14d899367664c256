/*
 * Wraps one native consumable item, with a single handle that Proxy holds and releases through
 * DeleteItem. The getters read from the native object on each call and cache nothing.
 */
#include "cloud_sdk/commerce/BillingConsumableItem.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteItem(void* cPtr)
{
    Native::Zelk_delete_Billing_Consumable_Item(cPtr);
}
} // namespace

BillingConsumableItem::BillingConsumableItem()
    : BillingConsumableItem(Native::Zelk_new_Billing_Consumable_Item_0(), true)
{}

BillingConsumableItem::BillingConsumableItem(const BillingConsumableItem& other)
    : Proxy(Native::Zelk_new_Billing_Consumable_Item_1(getCPtr(&other)), true, "Item", &DeleteItem)
{
    // The Proxy base is already built here, so a throw still runs its destructor on the handle.
    RAVOVID::SWIGPendingException::RaisePending();
}

BillingConsumableItem::BillingConsumableItem(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Item", &DeleteItem)
{}

std::string BillingConsumableItem::Name() const
{
    return RecordAccess::CheckedText(Native::Zelk_Billing_Consumable_Item_Name_get, Self());
}

std::uint32_t BillingConsumableItem::Amount() const
{
    return Native::Zelk_Billing_Consumable_Item_Amount_get(Self());
}

// Both counts are unsigned and nothing here ties them together, so a difference can wrap: an
// Amount of 2 minus a Used of 3 gives 4294967295.
std::uint32_t BillingConsumableItem::Used() const
{
    return Native::Zelk_Billing_Consumable_Item_Used_get(Self());
}

} // namespace Zelk
