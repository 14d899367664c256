/*
 * Defines the native list types that the billing getters copy their results from. One macro builds
 * a traits struct for each list and names the matching NativeList, so the lists differ only in
 * name and element type. Billing reads the purchased and available lists, while the owned products
 * read the item and paid period lists.
 */
#pragma once

// The native lists of the billing service, all of the lean form (only the operations that change
// the list or copy an element check for disposal).

#include "cloud_sdk/commerce/BillingConsumableItem.h"
#include "cloud_sdk/commerce/BillingOwnedProducts.h"
#include "cloud_sdk/commerce/BillingProduct.h"
#include "cloud_sdk/commerce/BillingSubscriptionPaidPeriod.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"

namespace Zelk
{

// Class serves as the alias, as the stem of the traits name, as the CLASS_NAME text and as the
// argument of ZELK_LIST_ENTRIES. ConsumableItems, for example, yields ConsumableItemsTraits and
// the text "ConsumableItems", so renaming a list changes all of these together.
#define ZELK_LEAN_RECORD_LIST(Class, Element)                                                                          \
    struct Class##Traits                                                                                               \
    {                                                                                                                  \
        static constexpr const char* CLASS_NAME = #Class;                                                              \
        using Value = Element;                                                                                         \
        static constexpr bool GUARDED = false;                                                                         \
        static constexpr bool CHECKS_VALUES = true;                                                                    \
        ZELK_LIST_ENTRIES(Class)                                                                                       \
    };                                                                                                                 \
    using Class = NativeList<Class##Traits>;

// The macro ends in its own semicolon, so these lines carry none.
ZELK_LEAN_RECORD_LIST(SubscriptionPeriods, BillingSubscriptionPaidPeriod)
ZELK_LEAN_RECORD_LIST(PurchasedConsumables, BillingConsumable)
ZELK_LEAN_RECORD_LIST(PurchasedNonConsumables, BillingNonConsumable)
ZELK_LEAN_RECORD_LIST(PurchasedSubscriptions, BillingSubscription)
ZELK_LEAN_RECORD_LIST(AvailableProducts, BillingProduct)
ZELK_LEAN_RECORD_LIST(ConsumableItems, BillingConsumableItem)

#undef ZELK_LEAN_RECORD_LIST

} // namespace Zelk
