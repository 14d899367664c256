#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud_sdk/commerce/BillingCatalogPrice.h"
#include "cloud_sdk/commerce/BillingIntroductoryPrice.h"
#include "cloud_sdk/commerce/BillingOwnedProducts.h"
#include "cloud_sdk/commerce/BillingPrice.h"
#include "cloud_sdk/commerce/BillingProduct.h"
#include "cloud_sdk/commerce/BillingPurchaseDetails.h"
#include "cloud_sdk/commerce/BillingPurchaseInfo.h"
#include "cloud_sdk/commerce/BillingSubscriptionPeriod.h"
#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The native second billing interface: store products with prices in micros, purchases, restore,
/// the player's owned products, consumption and promoted purchases. Its operations answer only
/// through their callbacks; purchase records and products handed to callbacks are lent for the
/// length of the callback. Initialize's record stays registered until Dispose, so that pending
/// purchases and promoted purchases that come after start-up are delivered.
class Billing : public ServiceProxy<Billing>
{
public:
    static constexpr const char* CLASS_NAME = "Billing";

    using Product = BillingProduct;
    using Price = BillingPrice;
    using CatalogPrice = BillingCatalogPrice;
    using IntroductoryPrice = BillingIntroductoryPrice;
    using SubscriptionPeriod = BillingSubscriptionPeriod;
    using PurchaseInfo = BillingPurchaseInfo;
    using PurchaseDetails = BillingPurchaseDetails;
    using Consumable = BillingConsumable;
    using NonConsumable = BillingNonConsumable;
    using Subscription = BillingSubscription;
    using Provider = BillingPurchaseDetails::Provider;
    using ProductType = BillingProduct::ProductType;
    using PaymentMode = BillingIntroductoryPrice::PaymentMode;
    using PeriodUnit = BillingSubscriptionPeriod::PeriodUnit;

    /// The status of the error callbacks; not interchangeable with Payment's codes.
    enum class ErrorCode : std::int32_t
    {
        NoError = 0,
        ErrorNetwork = 1,
        ErrorOther = 2,
        ErrorNotInitialized = 3,
        ErrorMethodNotAvailable = 4,
        ErrorOperationRunning = 5,
        ErrorOperationCanceled = 6,
        ErrorMigrationFailed = 7,
        ErrorOperationFailed = 8,
        ErrorInsufficientItems = 9,
    };

    struct SuccessCallback : CallbackKind<SuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode status, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+ErrorCallback";
    };
    struct PurchaseSuccessCallback : CallbackKind<PurchaseSuccessCallback, void(const PurchaseInfo& succeededPurchase)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+PurchaseSuccessCallback";
    };
    struct PurchaseErrorCallback
        : CallbackKind<PurchaseErrorCallback, void(ErrorCode status, const PurchaseInfo& failedPurchase)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+PurchaseErrorCallback";
    };
    struct PromotedPurchaseCallback
        : CallbackKind<PromotedPurchaseCallback, void(const Product& product, const std::string& promotedPurchaseId)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+PromotedPurchaseCallback";
    };
    struct ConsumeSuccessCallback
        : CallbackKind<ConsumeSuccessCallback, void(const std::map<std::string, std::uint32_t>& consumedItems)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Billing+ConsumeSuccessCallback";
    };

    /// The constructors create the native service from the identity's shared pointer and own it; a
    /// pending native error follows the call.
    Billing(const IdentitySessionBase& identity, Provider provider, bool migrateOldWallet);
    Billing(const IdentitySessionBase& identity, Provider provider);
    explicit Billing(const IdentitySessionBase& identity);
    /// Wraps a native service; owns it when cMemoryOwn.
    Billing(void* cPtr, bool cMemoryOwn);

    /// The asynchronous operations register their record first; an absent callback or a disposed
    /// service then raises, and the record stays registered until Dispose.
    void Initialize(SuccessCallback onSuccess, ErrorCallback onError, PurchaseSuccessCallback onPendingPurchaseComplete,
                    PromotedPurchaseCallback onPromotedPurchase);
    void Initialize(SuccessCallback onSuccess, ErrorCallback onError,
                    PurchaseSuccessCallback onPendingPurchaseComplete);
    /// Raises a pending native error (a product of 0 among them).
    void Purchase(const Product* product, PurchaseSuccessCallback onSuccess, PurchaseErrorCallback onError);
    void RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError);
    void Consume(const Consumable* product, ConsumeSuccessCallback onSuccess, ErrorCallback onError);
    void Consume(const std::string& item, std::uint32_t count, ConsumeSuccessCallback onSuccess, ErrorCallback onError);

    bool IsInitialized() const;
    bool IsEnabled() const;
    bool PurchasesRestoredAutomatically() const;
    /// New lists of owned copies in the native order; they outlive the service.
    std::vector<Product> GetProducts() const;
    std::vector<Consumable> GetConsumables() const;
    std::vector<NonConsumable> GetNonConsumables() const;
    std::vector<Subscription> GetSubscriptions() const;
    void SetHeadlessMode(bool makePurchaseAndRestoreSuccessful);
    void SetHeadlessMode();
    /// Answers a promoted purchase; raises a pending native error.
    void CompletePromotedPurchase(const std::string& promotedPurchaseId, bool shouldContinue);
    static bool IsSupported();
    static void PreInitProvider();

private:
    void SwigDirectorConnect();

    static void OnSuccessCallback(const SuccessCallback& cb);
    static void OnErrorCallback(const ErrorCallback& cb, ErrorCode status, const std::string& message);
    static void OnPurchaseSuccessCallback(const PurchaseSuccessCallback& cb, const PurchaseInfo& succeededPurchase);
    static void OnPurchaseErrorCallback(const PurchaseErrorCallback& cb, ErrorCode status,
                                        const PurchaseInfo& failedPurchase);
    static void OnPromotedPurchaseCallback(const PromotedPurchaseCallback& cb, const Product& product,
                                           const std::string& promotedPurchaseId);
    static void OnConsumeSuccessCallback(const ConsumeSuccessCallback& cb,
                                         const std::map<std::string, std::uint32_t>& consumedItems);

    static void SwigDirectorOnConsumeSuccessCallback(Cookie cookie, void* items);
    static void SwigDirectorOnPurchaseSuccessCallback(Cookie cookie, void* purchase);
    static void SwigDirectorOnSuccessCallback(Cookie cookie);
    static void SwigDirectorOnPurchaseErrorCallback(Cookie cookie, std::int32_t status, void* purchase);
    static void SwigDirectorOnPromotedPurchaseCallback(Cookie cookie, void* product, const char* text);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* text);
};

} // namespace Zelk
