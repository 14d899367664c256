/*
 * Exercises the payment records by themselves, with no Payment service started and no callbacks to
 * pump. Products are parsed from one shared JSON text and vouchers are built from arguments, and
 * their getters are compared with those inputs. The later tests turn to lifetime: what a copy
 * owns, what a disposed record raises, and what happens when there is no native record to copy.
 */
#include "CommerceTest.h"
#include "cloud_sdk/commerce/Payment.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
using Product = Payment::Product;
using Voucher = Payment::Voucher;

// The enumerations are given as numbers: type 2 reads back as Autorenewable, and unit 2 with
// numberOfUnits 3 as a period of three months.
constexpr const char* PRODUCT_JSON = R"({"id": "starter", "name": "Starter pack", "price": "$1.99",
  "type": 2, "currencyCode": "USD", "countryCode": "US", "referencePrice": 1.99, "description": "A start",
  "providerData": {"sku": "starter.1"}, "clientData": {"tier": "1"},
  "subscriptionPeriod": {"numberOfUnits": 3, "unit": 2}})";

using PaymentRecordTest = CommerceTest;

TEST_F(PaymentRecordTest, EnumerationNamesNeedNoRecord)
{
    EXPECT_EQ(Payment::Info::StatusToString(Payment::Info::PurchaseStatus::PurchaseSucceeded), "PurchaseSucceeded");
    EXPECT_EQ(Payment::Info::StatusToString(Payment::Info::PurchaseStatus::PurchaseUnavailable), "PurchaseUnavailable");
    EXPECT_EQ(Product::TypeToString(Product::ProductType::Autorenewable), "Autorenewable");
    EXPECT_EQ(Voucher::TypeToString(Voucher::SourceType::Codes), "Codes");
}

TEST_F(PaymentRecordTest, ProductFromJsonReadsEveryFieldAndWritesItBack)
{
    Product product(PRODUCT_JSON);
    EXPECT_EQ(product.GetId(), "starter");
    EXPECT_EQ(product.GetName(), "Starter pack");
    EXPECT_EQ(product.GetProductType(), Product::ProductType::Autorenewable);
    EXPECT_EQ(product.GetDescription(), "A start");
    // The text is written anew in compact form, so the space after the colon in PRODUCT_JSON is
    // gone.
    EXPECT_EQ(product.GetProviderDataString(), R"({"sku":"starter.1"})");
    const Payment::SubscriptionPeriod period = product.GetSubscriptionPeriod();
    // The period does not own its native object, so it is read here while the product is still
    // alive.
    EXPECT_FALSE(period.OwnsNativeObject());
    EXPECT_EQ(period.NumberOfUnits(), 3u);
    EXPECT_EQ(period.TimePeriodUnit(), Payment::SubscriptionPeriod::PeriodUnit::Month);
    const Product again(product.ToJson());
    // The second writing is compared with the first and not with PRODUCT_JSON, whose spacing does
    // not survive parsing.
    EXPECT_EQ(again.ToJson(), product.ToJson());
}

TEST_F(PaymentRecordTest, DataMapsAreNewCopiesAtEachCall)
{
    const Product product(PRODUCT_JSON);
    auto data = product.GetProviderData();
    EXPECT_EQ(data, (std::map<std::string, std::string>{{"sku", "starter.1"}}));
    // A change to the returned map must stay in the caller's copy; the next call still answers
    // "starter.1".
    data["sku"] = "changed";
    EXPECT_EQ(product.GetProviderData().at("sku"), "starter.1");
    EXPECT_EQ(product.GetClientData(), (std::map<std::string, std::string>{{"tier", "1"}}));
}

TEST_F(PaymentRecordTest, UnreadableProductJsonRaisesTheNativeError)
{
    // The cases are empty text, an array where an object is expected, an id of the wrong type, and
    // an object whose content is not a product's.
    for (const char* json : {"", "[]", R"({"id": 3})", R"({"items": {"a": -1}})"})
    {
        SCOPED_TRACE(json);
        EXPECT_THROW(Product{std::string_view(json)}, ArgumentException);
    }
}

TEST_F(PaymentRecordTest, SetProviderInfoFormsWriteTheirFieldsInOrder)
{
    Product product(PRODUCT_JSON);
    // The digit in a value tells which call wrote it. A shorter form leaves the fields it does not
    // take as they were: "DE" survives the five-argument call and "u4" the three-argument one.
    product.SetProviderInfo("n6", "p6", "d6", "u6", "EUR", "DE");
    EXPECT_EQ(product.GetCountryCode(), "DE");
    product.SetProviderInfo("n5", "p5", "d5", "u5", "GBP");
    EXPECT_EQ(product.GetCurrencyCode(), "GBP");
    EXPECT_EQ(product.GetCountryCode(), "DE");
    product.SetProviderInfo("n4", "p4", "d4", "u4");
    EXPECT_EQ(product.GetUnformattedPrice(), "u4");
    product.SetProviderInfo("n3", "p3", "d3");
    EXPECT_EQ(product.GetName(), "n3");
    EXPECT_EQ(product.GetPrice(), "p3");
    EXPECT_EQ(product.GetDescription(), "d3");
    EXPECT_EQ(product.GetUnformattedPrice(), "u4");
}

TEST_F(PaymentRecordTest, VouchersCarryTheirValuesAndCopiesOwnTheirRecord)
{
    const Voucher voucher("v1", "starter", true, false, R"({"note":"hi"})", Voucher::SourceType::Reward, "src", 99);
    const Voucher copy(voucher);
    EXPECT_TRUE(copy.OwnsNativeObject());
    EXPECT_EQ(copy.GetId(), "v1");
    EXPECT_EQ(copy.GetProductId(), "starter");
    EXPECT_TRUE(copy.IsConsumable());
    EXPECT_FALSE(copy.IsAutorenewable());
    EXPECT_EQ(copy.GetClientDataString(), R"({"note":"hi"})");
    EXPECT_EQ(copy.GetSourceType(), Voucher::SourceType::Reward);
    EXPECT_EQ(copy.GetSourceId(), "src");
    EXPECT_EQ(copy.GetExpirationTime(), 99u);
    // Without the last argument the expiration time reads as 0.
    EXPECT_EQ(Voucher("v2", "p", false, true, "", Voucher::SourceType::Other, "s").GetExpirationTime(), 0u);
}

TEST_F(PaymentRecordTest, MembersOfADisposedRecordRaiseWithTheRecordsClassName)
{
    Product product(PRODUCT_JSON);
    Voucher voucher("v1", "p", true, false, "", Voucher::SourceType::Purchase, "s");
    product.Dispose();
    voucher.Dispose();
    // Turns the outcome into text: the class name carried by the exception, or "no error" if the
    // member returned. An exception of another type escapes and fails the test.
    const auto className = [](auto member) -> std::string {
        try
        {
            member();
        }
        catch (const ObjectDisposedException& error)
        {
            return error.ObjectName();
        }
        return "no error";
    };
    EXPECT_EQ(className([&] { product.GetId(); }), "Product");
    EXPECT_EQ(className([&] { product.GetProviderData(); }), "Product");
    EXPECT_EQ(className([&] { voucher.GetSourceId(); }), "Voucher");
    // Copying raises a different exception from the member calls above, so a handler for
    // ObjectDisposedException does not catch it.
    EXPECT_THROW(Product{product}, ArgumentNullException) << "a copy of a disposed record passes 0";
}

TEST_F(PaymentRecordTest, ACopyOfNoRecordRaisesTheNativeError)
{
    // Wrapping a null pointer without ownership is allowed; the error comes from the copy.
    const Payment::Info none(nullptr, false);
    EXPECT_THROW(Payment::Info{none}, ArgumentNullException);
}

} // namespace
} // namespace Zelk::test
