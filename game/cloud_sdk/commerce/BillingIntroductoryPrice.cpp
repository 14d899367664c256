/*
 * Wraps a native introductory price as the most derived level of the price hierarchy. Construction
 * upcasts the handle one level at a time, from introductory to catalog to plain price, and each
 * level stores its own. Disposal goes through the levels in that same order, and the getters here
 * use the introductory handle.
 */
#include "cloud_sdk/commerce/BillingIntroductoryPrice.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteIntroductoryPrice(void* cPtr)
{
    Native::Zelk_delete_Billing_IntroductoryPrice(cPtr);
}

// Raises the copy's pending error before the handle reaches a constructor, so no level is set up
// for a failed copy.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

/// The same native object seen as a catalog price.
void* AsCatalogPrice(void* cPtr)
{
    return cPtr == nullptr ? nullptr : Native::Zelk_Billing_IntroductoryPrice_Upcast(cPtr);
}
} // namespace

BillingIntroductoryPrice::BillingIntroductoryPrice()
    : BillingIntroductoryPrice(Native::Zelk_new_Billing_IntroductoryPrice_0(), true)
{}

BillingIntroductoryPrice::BillingIntroductoryPrice(const BillingIntroductoryPrice& other)
    : BillingIntroductoryPrice(Checked(Native::Zelk_new_Billing_IntroductoryPrice_1(getCPtr(&other))), true)
{}

// The base receives the upcast handle while this level keeps the original, since the entries of
// each level expect a pointer of their own type.
BillingIntroductoryPrice::BillingIntroductoryPrice(void* cPtr, bool cMemoryOwn)
    : BillingCatalogPrice(AsCatalogPrice(cPtr), cMemoryOwn, "IntroductoryPrice"), m_introductoryCPtr(cPtr)
{}

BillingIntroductoryPrice::~BillingIntroductoryPrice()
{
    DisposeLevel(m_introductoryCPtr, m_introductoryDisposed, &DeleteIntroductoryPrice);
}

void BillingIntroductoryPrice::Dispose(bool disposing)
{
    // This level goes first, while the base levels are still intact; the base call then continues
    // with the catalog and plain price levels.
    DisposeLevel(m_introductoryCPtr, m_introductoryDisposed, &DeleteIntroductoryPrice);
    BillingCatalogPrice::Dispose(disposing);
}

BillingIntroductoryPrice::PaymentMode BillingIntroductoryPrice::GetPaymentMode() const
{
    // A plain cast without a range check: 2 becomes FreeTrial, and an unknown number passes
    // through unnamed.
    return static_cast<PaymentMode>(
        Native::Zelk_Billing_IntroductoryPrice_PaymentMode_get(LevelSelf(m_introductoryCPtr, m_introductoryDisposed)));
}

std::optional<BillingSubscriptionPeriod> BillingIntroductoryPrice::DiscountPeriod() const
{
    // The period points into this price, so it must not be used after the price is disposed; copy
    // out what is needed before then.
    return RecordAccess::Part<BillingSubscriptionPeriod>(Native::Zelk_Billing_IntroductoryPrice_DiscountPeriod_get,
                                                         LevelSelf(m_introductoryCPtr, m_introductoryDisposed));
}

} // namespace Zelk
