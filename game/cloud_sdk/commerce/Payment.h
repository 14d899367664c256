#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/commerce/PaymentInfo.h"
#include "cloud_sdk/commerce/PaymentProduct.h"
#include "cloud_sdk/commerce/PaymentSubscriptionPeriod.h"
#include "cloud_sdk/commerce/PaymentVoucher.h"
#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The native purchase service: starts the store, keeps its catalog, buys products and reports
/// pending purchases that change outside a purchase call. Every asynchronous operation checks for
/// disposal first, answers an ErrorCode at once, and a non-zero code releases its record so that no
/// callback follows. Purchase records reach the callbacks as owned copies.
class Payment : public ServiceProxy<Payment>
{
public:
    static constexpr const char* CLASS_NAME = "Payment";

    using Info = PaymentInfo;
    using Product = PaymentProduct;
    using SubscriptionPeriod = PaymentSubscriptionPeriod;
    using Voucher = PaymentVoucher;

    /// The immediate result of every asynchronous operation and the status of the error callbacks;
    /// the names reach the purchase analytics as they stand.
    enum class ErrorCode : std::int32_t
    {
        NoError = 0,
        ErrorNotInitialized = 1,
        ErrorMethodNotAvailable = 2,
        ErrorInvalidCallback = 3,
        ErrorOperationRunning = 4,
        ErrorOperationCanceled = 5,
        ErrorOperationFailed = 6,
    };

    /// Bit flags of GetCapabilities.
    enum PaymentCapabilities : std::int32_t
    {
        CapabilityFlagRestore = 1,
        CapabilityFlagRestoreInteractive = 2,
        CapabilityFlagWallet = 4,
        CapabilityFlagOfflinecatalog = 8,
    };

    struct SuccessCallback : CallbackKind<SuccessCallback, void(const std::string& providerName)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode status, const std::string& errorMessage)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+ErrorCallback";
    };
    struct ProgressCallback : CallbackKind<ProgressCallback, void(Info purchase)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+ProgressCallback";
    };
    struct PurchaseSuccessCallback : CallbackKind<PurchaseSuccessCallback, void(Info purchase)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+PurchaseSuccessCallback";
    };
    struct PurchaseErrorCallback : CallbackKind<PurchaseErrorCallback, void(ErrorCode status, Info purchase)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+PurchaseErrorCallback";
    };
    /// Receives the product borrowed for the length of the call.
    struct ExternalPurchaseCallback
        : CallbackKind<ExternalPurchaseCallback, void(const Product& product, const std::string& externalPurchaseId)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Payment+ExternalPurchaseCallback";
    };

    /// The no-op callbacks the shorter overloads put in place of those they omit.
    static void DefaultSuccessCallback(const std::string& providerName);
    static void DefaultErrorCallback(ErrorCode status, const std::string& errorMessage);
    static void DefaultProgressCallback(Info purchase);

    /// The constructors create the native service, own it and raise a pending native error.
    Payment(const IdentitySessionBase& identity, const std::string& bundleId, const std::string& providerName);
    Payment(const IdentitySessionBase& identity, const std::string& bundleId, const std::string& providerName,
            bool isWalletEnabled);
    Payment(const IdentitySessionBase& identity, const std::string& bundleId);
    /// A service over a catalog given as JSON text.
    Payment(const std::string& jsonCatalog, const std::string& providerName);
    explicit Payment(const std::string& jsonCatalog);
    /// Wraps a native service; owns it when cMemoryOwn.
    Payment(void* cPtr, bool cMemoryOwn);

    /// Starts the store provider; onSuccess receives its name. onProgress (may be absent) becomes the
    /// object-wide progress callback, replacing an earlier one.
    ErrorCode Initialize(SuccessCallback onSuccess, ErrorCallback onError, ProgressCallback onProgress);
    /// The same with an object-wide external-purchase callback (may be absent).
    ErrorCode InitializeWithExternalPurchaseCallback(SuccessCallback onSuccess, ErrorCallback onError,
                                                     ProgressCallback onProgress,
                                                     ExternalPurchaseCallback onExternalPurchase);
    bool IsInitialized() const;
    /// Owned copies of the catalog's products, in order; they outlive the service.
    std::vector<Product> GetCatalog() const;
    /// Buys the product: its call's progress callback receives the final status, then onSuccess or
    /// onError follows once. Raises a pending native error.
    ErrorCode PurchaseProduct(const Product& product, PurchaseSuccessCallback onSuccess, PurchaseErrorCallback onError,
                              ProgressCallback onProgress);
    ErrorCode PurchaseProduct(const Product& product, PurchaseSuccessCallback onSuccess, PurchaseErrorCallback onError,
                              const std::string& transactionId, ProgressCallback onProgress);
    /// Answers an external purchase; raises a pending native error.
    void CompleteExternalPurchase(const std::string& externalPurchaseId, bool shouldContinue);
    bool IsEnabled() const;
    PaymentCapabilities GetCapabilities() const;
    std::string GetProviderName() const;
    ErrorCode FetchCatalog(SuccessCallback onSuccess, ErrorCallback onError);
    ErrorCode FetchCatalog(SuccessCallback onSuccess);
    ErrorCode FetchCatalog();
    ErrorCode RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError, ProgressCallback onProgress);
    ErrorCode RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError);
    ErrorCode RestorePurchases(SuccessCallback onSuccess);
    ErrorCode RestorePurchases();
    ErrorCode FetchWallet(SuccessCallback onSuccess, ErrorCallback onError);
    ErrorCode FetchWallet(SuccessCallback onSuccess);
    ErrorCode FetchWallet();
    /// Owned copies of the wallet's vouchers.
    std::vector<Voucher> GetVouchers() const;
    /// Consumes the voucher; raises a pending native error.
    ErrorCode ConsumeVoucher(const Voucher& voucher, SuccessCallback onSuccess, ErrorCallback onError);
    ErrorCode ConsumeVoucher(const Voucher& voucher, SuccessCallback onSuccess);
    ErrorCode ConsumeVoucher(const Voucher& voucher);
    void SetStealthMode();

    static bool IsSupported();
    static void PreInitProvider();
    static std::vector<std::string> GetProviders();
    /// The cached catalog as owned copies; raises a pending native error.
    static std::vector<Product> GetCachedCatalog(const std::string& bundleId, const std::string& providerId);
    static std::vector<Product> GetCachedCatalog(const std::string& bundleId);

private:
    /// Persistent handler slots: the object-wide progress and external-purchase callbacks.
    static constexpr std::size_t PROGRESS_SLOT = 0;
    static constexpr std::size_t EXTERNAL_PURCHASE_SLOT = 1;

    void SwigDirectorConnect();
    /// Steps 1 to 3 of an operation: the disposed check, the handlers (an absent one raises before
    /// anything is registered), the registration; answers the cookie.
    template <class... Handlers>
    Cookie Register(Handlers... handlers);
    /// Step 7: a non-zero result releases the record.
    ErrorCode Finish(std::int32_t result, Cookie cookie);
    /// Swaps an object-wide handler under the lock; answers its cookie (0 for none).
    template <class Kind>
    Cookie SwapObjectWide(std::size_t slot, Kind handler);

    static void SwigDirectorOnSuccessCallback(Cookie cookie, const char* text);
    static void SwigDirectorOnProgressCallback(Cookie cookie, void* purchase);
    static void SwigDirectorOnPurchaseErrorCallback(Cookie cookie, std::int32_t status, void* purchase);
    static void SwigDirectorOnExternalPurchaseCallback(Cookie cookie, void* product, const char* text);
    static void SwigDirectorOnPurchaseSuccessCallback(Cookie cookie, void* purchase);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* text);
};

} // namespace Zelk
