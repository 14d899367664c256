/*
 * Checks who owns the native object behind each billing record. Records reached through another
 * record, such as a product's price, are lent and depend on their parent, while copies and records
 * built directly own their native object and must outlive their source. The tests read
 * OwnsNativeObject, dispose the source and then read the copy, or count calls to the native delete
 * entries. Purchases need Initialize and a Pump first, because results arrive as queued callbacks.
 */
#include "CommerceTest.h"
#include "cloud_sdk/commerce/Billing.h"
#include "cloud_sdk/commerce/BillingLists.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
using BillingRecordTest = CommerceTest;

TEST_F(BillingRecordTest, AnOwnedIntroductoryPriceIsDeletedOnceByItsOwnEntry)
{
    // Both ways of releasing the price must delete it exactly once. The reset starts each round
    // with fresh call counts.
    for (const bool dispose : {true, false})
    {
        SCOPED_TRACE(dispose ? "disposed" : "finalised");
        TestNative::ravovid_test_Reset();
        {
            Billing::IntroductoryPrice price;
            EXPECT_TRUE(price.OwnsNativeObject());
            if (dispose)
            {
                price.Dispose();
                EXPECT_THROW(price.CountryCode(), ObjectDisposedException);
                EXPECT_THROW(price.CurrencyCode(), ObjectDisposedException);
                EXPECT_THROW(price.GetPaymentMode(), ObjectDisposedException);
                // A second Dispose must not delete again; the destructor at the end of the scope
                // must not either.
                price.Dispose();
            }
        }
        // Checked outside the inner scope, since in the second round only the destructor releases
        // the price.
        EXPECT_EQ(Calls("Zelk_delete_Billing_IntroductoryPrice"), 1);
        EXPECT_EQ(Calls("Zelk_delete_Billing_CatalogPrice") + Calls("Zelk_delete_Billing_Price"), 0);
    }
}

TEST_F(BillingRecordTest, EachPriceLevelReadsThroughItsOwnPointer)
{
    Billing billing(Identity());
    // The product is kept in a named local because the prices read below are lent by it.
    const Billing::Product product = billing.GetProducts()[0];
    const Billing::CatalogPrice price = product.GetPrice();
    EXPECT_FALSE(price.OwnsNativeObject());
    EXPECT_EQ(price.CountryCode(), "US");
    EXPECT_EQ(price.CurrencyCode(), "USD");
    const Billing::IntroductoryPrice introductory = product.GetIntroductoryPrice();
    EXPECT_FALSE(introductory.DiscountPeriod().has_value()) << "a price without a discount period";
    EXPECT_EQ(introductory.GetPaymentMode(), Billing::PaymentMode::PayAsYouGo);
    EXPECT_FALSE(product.IsEligibleForIntroductoryPrice());
}

TEST_F(BillingRecordTest, ACopiedPriceOutlivesItsProduct)
{
    Billing billing(Identity());
    std::optional<Billing::CatalogPrice> copy;
    {
        Billing::Product product = billing.GetProducts()[1];
        // GetPrice gives a lent price; copying it into the optional makes an owned one, which can
        // still be read after both the product and the service are disposed.
        copy.emplace(product.GetPrice());
        product.Dispose();
    }
    billing.Dispose();
    EXPECT_TRUE(copy->OwnsNativeObject());
    // Amounts are in millionths of the currency unit: 4990000 is $4.99.
    EXPECT_EQ(copy->PriceAmountMicros(), 4990000u);
    EXPECT_EQ(copy->LocalizedPrice(), "$4.99");
}

TEST_F(BillingRecordTest, ConsumableItemsAreOwnedCopiesThatOutliveTheConsumableAndTheService)
{
    std::vector<Billing::Consumable::Item> items;
    {
        Billing billing(Identity());
        billing.Initialize([] {}, [](Billing::ErrorCode, const std::string&) {}, [](const Billing::PurchaseInfo&) {});
        Pump();
        // The pointer refers to an element of a temporary vector, so it is valid only until this
        // call returns. The purchase itself completes in the next Pump.
        billing.Purchase(
            &billing.GetProducts()[1], [](const Billing::PurchaseInfo&) {},
            [](Billing::ErrorCode, const Billing::PurchaseInfo&) {});
        Pump();
        Billing::Consumable consumable = billing.GetConsumables().at(0);
        // The items are assigned to a vector outside the scope, then the consumable is disposed
        // and the service destroyed, so the reads below depend on the copies alone.
        items = consumable.GetItems();
        EXPECT_EQ(consumable.GetState(), Billing::Consumable::PurchaseState::Available);
        EXPECT_EQ(consumable.GetPurchaseDetails().VirtualProductId(), "coins_large");
        consumable.Dispose();
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].OwnsNativeObject());
    EXPECT_EQ(items[0].Name(), "HardCoin");
    EXPECT_EQ(items[0].Amount(), 600u);
    EXPECT_EQ(items[0].Used(), 0u);
}

TEST_F(BillingRecordTest, APurchaseRecordMadeFromAProductOwnsItAndLendsItsProduct)
{
    Billing billing(Identity());
    const Billing::Product product = billing.GetProducts()[0];
    const Billing::PurchaseInfo info(Billing::PurchaseInfo::PurchaseStatus::Restored, &product, "t-1", "p-1");
    EXPECT_TRUE(info.OwnsNativeObject());
    EXPECT_EQ(info.GetStatus(), Billing::PurchaseInfo::PurchaseStatus::Restored);
    EXPECT_EQ(info.GetTransactionId(), "t-1");
    // The product comes back lent by the record, so info has to stay alive while it is read.
    const Billing::Product lent = info.GetProduct();
    EXPECT_FALSE(lent.OwnsNativeObject());
    EXPECT_EQ(lent.GetVirtualProductId(), "coins_small");
    // A product is required whatever the status, even for a failed purchase.
    EXPECT_THROW(Billing::PurchaseInfo(Billing::PurchaseInfo::PurchaseStatus::Failed, nullptr), ArgumentNullException);
}

TEST_F(BillingRecordTest, SubscriptionPeriodsReadAndWrite)
{
    Billing::SubscriptionPeriod period;
    period.SetTimePeriodUnit(Billing::PeriodUnit::Week);
    period.SetNumberOfUnits(2);
    // Reading through the copy tests the setters and the copy constructor together.
    const Billing::SubscriptionPeriod copy(period);
    EXPECT_EQ(copy.GetTimePeriodUnit(), Billing::PeriodUnit::Week);
    EXPECT_EQ(copy.GetNumberOfUnits(), 2u);
}

TEST_F(BillingRecordTest, TheLeanListChecksDisposalOnlyWhereItChangesOrCopies)
{
    AvailableProducts list;
    list.Dispose();
    EXPECT_FALSE(list.IsReadOnly());
    EXPECT_FALSE(list.IsFixedSize());
    // The list is empty as well as disposed; the disposal check comes first, so index 0 raises
    // ObjectDisposedException and not a range error.
    EXPECT_THROW(list.getitemcopy(0), ObjectDisposedException);
    EXPECT_THROW(list.Clear(), ObjectDisposedException);
}

} // namespace
} // namespace Zelk::test
