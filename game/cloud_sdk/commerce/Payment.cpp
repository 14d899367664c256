/*
 * Runs store purchases over a native payment object: start-up, catalog and wallet fetches,
 * purchases, restores and voucher use. An asynchronous call first stores its handlers in one
 * record, then passes that record's cookie to the native entry once per handler. The native side
 * answers through the static SwigDirector functions, which use the cookie to reach the handler of
 * the matching type. Start-up progress and external purchases differ, as their handlers sit in
 * object-wide slots. When a call fails at once, Finish removes the record and the caller learns of
 * the failure from the returned code.
 */
#include "cloud_sdk/commerce/Payment.h"

#include "cloud_sdk/commerce/PaymentLists.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeletePayment(void* cPtr)
{
    Native::Zelk_delete_Payment(cPtr);
}

// Throws a pending native error before the delegated constructor starts, so no director is
// connected for a failed creation.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

std::vector<PaymentProduct> CopiedCatalog(const CatalogProducts& catalog)
{
    return SwigTypeExtensions::ToList(catalog);
}
} // namespace

// The empty defaults let the short overloads forward to the full one with real callables, so a
// record holds an empty handler only if the caller passed one.
void Payment::DefaultSuccessCallback(const std::string&) {}

void Payment::DefaultErrorCallback(ErrorCode, const std::string&) {}

void Payment::DefaultProgressCallback(Info) {}

Payment::Payment(const IdentitySessionBase& identity, const std::string& bundleId, const std::string& providerName)
    : Payment(Checked(Native::Zelk_new_Payment_3(identity.SharedPtr().CPtr(), bundleId.c_str(), providerName.c_str())),
              true)
{}

// The numeric suffix picks the native overload and does not follow the argument count: _2 takes
// the wallet flag, _3 leaves it out, and _4 takes only the identity and bundle id. Keep each
// suffix with its own argument list.
Payment::Payment(const IdentitySessionBase& identity, const std::string& bundleId, const std::string& providerName,
                 bool isWalletEnabled)
    : Payment(Checked(Native::Zelk_new_Payment_2(identity.SharedPtr().CPtr(), bundleId.c_str(), providerName.c_str(),
                                                 isWalletEnabled ? 1 : 0)),
              true)
{}

Payment::Payment(const IdentitySessionBase& identity, const std::string& bundleId)
    : Payment(Checked(Native::Zelk_new_Payment_4(identity.SharedPtr().CPtr(), bundleId.c_str())), true)
{}

Payment::Payment(const std::string& jsonCatalog, const std::string& providerName)
    : Payment(Checked(Native::Zelk_new_Payment_0(jsonCatalog.c_str(), providerName.c_str())), true)
{}

Payment::Payment(const std::string& jsonCatalog)
    : Payment(Checked(Native::Zelk_new_Payment_1(jsonCatalog.c_str())), true)
{}

Payment::Payment(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeletePayment, 2)
{
    // A null pointer may be wrapped, but it has no native object to call back from, so it is left
    // unconnected.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Payment::SwigDirectorConnect()
{
    // The order of the functions is part of the contract. The progress and purchase success
    // functions have the same signature, so swapping those two would still compile and send each
    // event to the wrong handler.
    Native::Zelk_Payment_director_connect(Self(), &SwigDirectorOnSuccessCallback, &SwigDirectorOnProgressCallback,
                                          &SwigDirectorOnPurchaseErrorCallback, &SwigDirectorOnExternalPurchaseCallback,
                                          &SwigDirectorOnPurchaseSuccessCallback, &SwigDirectorOnErrorCallback);
}

// Bundles all handlers of one call into a single record, which is why callers pass the same cookie
// for success, error and, where present, progress.
template <class... Handlers>
Payment::Cookie Payment::Register(Handlers... handlers)
{
    // The result is dropped on purpose: should Self() throw, it does so before a record has been
    // added.
    Self();
    return AddPendingCallback(std::make_shared<Record>(this, std::move(handlers)...));
}

// Turns the immediate native result into a code and settles the record. On NoError the record
// stays for the callbacks to find; on any other code it is removed here.
Payment::ErrorCode Payment::Finish(std::int32_t result, Cookie cookie)
{
    const auto code = static_cast<ErrorCode>(result);
    if (code != ErrorCode::NoError)
    {
        RemovePendingCallback(cookie);
    }
    return code;
}

// Puts a handler into one object-wide slot under the lock and returns the cookie for it. Passing
// an empty handler clears the slot, and the cookie returned then can be ignored.
template <class Kind>
Payment::Cookie Payment::SwapObjectWide(std::size_t slot, Kind handler)
{
    std::lock_guard lock(Lock());
    return SetPersistentHandler(slot, std::move(handler));
}

// Uses two cookies: one for the success and error record of this call, and one for the progress
// slot, which serves the whole object after the call has finished.
Payment::ErrorCode Payment::Initialize(SuccessCallback onSuccess, ErrorCallback onError, ProgressCallback onProgress)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError));
    const Cookie progress = SwapObjectWide(PROGRESS_SLOT, std::move(onProgress));
    const ErrorCode result = Finish(Native::Zelk_Payment_Initialize(Self(), cookie, cookie, progress), cookie);
    // Finish removes only the record, so the slot has to be cleared separately. It is emptied, not
    // put back to the handler it held before this call.
    if (result != ErrorCode::NoError)
    {
        SwapObjectWide(PROGRESS_SLOT, ProgressCallback());
    }
    return result;
}

Payment::ErrorCode Payment::InitializeWithExternalPurchaseCallback(SuccessCallback onSuccess, ErrorCallback onError,
                                                                   ProgressCallback onProgress,
                                                                   ExternalPurchaseCallback onExternalPurchase)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError));
    const Cookie progress = SwapObjectWide(PROGRESS_SLOT, std::move(onProgress));
    // The external purchase handler gets its own slot and cookie, so this call passes three
    // different cookies in four positions.
    const Cookie external = SwapObjectWide(EXTERNAL_PURCHASE_SLOT, std::move(onExternalPurchase));
    const ErrorCode result =
        Finish(Native::Zelk_Payment_InitializeWithExternalPurchaseCallback(Self(), cookie, cookie, progress, external),
               cookie);
    if (result != ErrorCode::NoError)
    {
        SwapObjectWide(PROGRESS_SLOT, ProgressCallback());
        SwapObjectWide(EXTERNAL_PURCHASE_SLOT, ExternalPurchaseCallback());
    }
    return result;
}

bool Payment::IsInitialized() const
{
    return Native::Zelk_Payment_IsInitialized(Self()) != 0;
}

std::vector<PaymentProduct> Payment::GetCatalog() const
{
    // The false leaves the list with the payment object; the cached catalogs below are wrapped
    // with true and are released here.
    return CopiedCatalog(CatalogProducts(Native::Zelk_Payment_GetCatalog(Self()), false));
}

Payment::ErrorCode Payment::PurchaseProduct(const Product& product, PurchaseSuccessCallback onSuccess,
                                            PurchaseErrorCallback onError, ProgressCallback onProgress)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError), std::move(onProgress));
    // One cookie fills all three handler positions, because the type asked for at dispatch, not
    // the cookie, selects the handler.
    const std::int32_t result =
        Native::Zelk_Payment_PurchaseProduct_0(Self(), getCPtr(&product), cookie, cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
    return Finish(result, cookie);
}

Payment::ErrorCode Payment::PurchaseProduct(const Product& product, PurchaseSuccessCallback onSuccess,
                                            PurchaseErrorCallback onError, const std::string& transactionId,
                                            ProgressCallback onProgress)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError), std::move(onProgress));
    // The transaction id sits between the error and progress cookies in this native entry, unlike
    // the order of the C++ parameters.
    const std::int32_t result = Native::Zelk_Payment_PurchaseProduct_2(Self(), getCPtr(&product), cookie, cookie,
                                                                       transactionId.c_str(), cookie);
    RAVOVID::SWIGPendingException::RaisePending();
    return Finish(result, cookie);
}

// Takes no handlers and returns no code, so a failure can reach the caller only as an exception.
void Payment::CompleteExternalPurchase(const std::string& externalPurchaseId, bool shouldContinue)
{
    Native::Zelk_Payment_CompleteExternalPurchase(Self(), externalPurchaseId.c_str(), shouldContinue ? 1 : 0);
    RAVOVID::SWIGPendingException::RaisePending();
}

bool Payment::IsEnabled() const
{
    return Native::Zelk_Payment_IsEnabled(Self()) != 0;
}

Payment::PaymentCapabilities Payment::GetCapabilities() const
{
    return static_cast<PaymentCapabilities>(Native::Zelk_Payment_GetCapabilities(Self()));
}

std::string Payment::GetProviderName() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Payment_GetProviderName(Self()));
}

Payment::ErrorCode Payment::FetchCatalog(SuccessCallback onSuccess, ErrorCallback onError)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError));
    return Finish(Native::Zelk_Payment_FetchCatalog_0(Self(), cookie, cookie), cookie);
}

Payment::ErrorCode Payment::FetchCatalog(SuccessCallback onSuccess)
{
    return FetchCatalog(std::move(onSuccess), &DefaultErrorCallback);
}

Payment::ErrorCode Payment::FetchCatalog()
{
    return FetchCatalog(&DefaultSuccessCallback, &DefaultErrorCallback);
}

Payment::ErrorCode Payment::RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError,
                                             ProgressCallback onProgress)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError), std::move(onProgress));
    // Progress belongs to this call's record here, not to the slot set by Initialize, so a restore
    // does not replace the object-wide handler.
    return Finish(Native::Zelk_Payment_RestorePurchases_0(Self(), cookie, cookie, cookie), cookie);
}

Payment::ErrorCode Payment::RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError)
{
    return RestorePurchases(std::move(onSuccess), std::move(onError), &DefaultProgressCallback);
}

Payment::ErrorCode Payment::RestorePurchases(SuccessCallback onSuccess)
{
    return RestorePurchases(std::move(onSuccess), &DefaultErrorCallback, &DefaultProgressCallback);
}

Payment::ErrorCode Payment::RestorePurchases()
{
    return RestorePurchases(&DefaultSuccessCallback, &DefaultErrorCallback, &DefaultProgressCallback);
}

Payment::ErrorCode Payment::FetchWallet(SuccessCallback onSuccess, ErrorCallback onError)
{
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError));
    return Finish(Native::Zelk_Payment_FetchWallet_0(Self(), cookie, cookie), cookie);
}

Payment::ErrorCode Payment::FetchWallet(SuccessCallback onSuccess)
{
    return FetchWallet(std::move(onSuccess), &DefaultErrorCallback);
}

Payment::ErrorCode Payment::FetchWallet()
{
    return FetchWallet(&DefaultSuccessCallback, &DefaultErrorCallback);
}

std::vector<PaymentVoucher> Payment::GetVouchers() const
{
    // The temporary list wrapper lives until the end of the full expression, which covers the
    // conversion. It does not own the list.
    return SwigTypeExtensions::ToList(WalletVouchers(Native::Zelk_Payment_GetVouchers(Self()), false));
}

Payment::ErrorCode Payment::ConsumeVoucher(const Voucher& voucher, SuccessCallback onSuccess, ErrorCallback onError)
{
    // The voucher itself is not stored in the record; only the handlers are kept for the answer.
    const Cookie cookie = Register(std::move(onSuccess), std::move(onError));
    const std::int32_t result = Native::Zelk_Payment_ConsumeVoucher_0(Self(), getCPtr(&voucher), cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
    return Finish(result, cookie);
}

Payment::ErrorCode Payment::ConsumeVoucher(const Voucher& voucher, SuccessCallback onSuccess)
{
    return ConsumeVoucher(voucher, std::move(onSuccess), &DefaultErrorCallback);
}

Payment::ErrorCode Payment::ConsumeVoucher(const Voucher& voucher)
{
    return ConsumeVoucher(voucher, &DefaultSuccessCallback, &DefaultErrorCallback);
}

void Payment::SetStealthMode()
{
    Native::Zelk_Payment_SetStealthMode(Self());
}

bool Payment::IsSupported()
{
    return Native::Zelk_Payment_IsSupported() != 0;
}

void Payment::PreInitProvider()
{
    Native::Zelk_Payment_PreInitProvider();
}

std::vector<std::string> Payment::GetProviders()
{
    // The list is owned by the temporary wrapper, which releases it once the vector has been
    // built.
    return SwigTypeExtensions::ToList(StringList(Native::Zelk_Payment_GetProviders(), true));
}

std::vector<PaymentProduct> Payment::GetCachedCatalog(const std::string& bundleId, const std::string& providerId)
{
    // The wrapper takes the list before the error check, so a throw from RaisePending still runs
    // its destructor.
    const CatalogProducts catalog(Native::Zelk_Payment_GetCachedCatalog_0(bundleId.c_str(), providerId.c_str()), true);
    RAVOVID::SWIGPendingException::RaisePending();
    return CopiedCatalog(catalog);
}

std::vector<PaymentProduct> Payment::GetCachedCatalog(const std::string& bundleId)
{
    const CatalogProducts catalog(Native::Zelk_Payment_GetCachedCatalog_1(bundleId.c_str()), true);
    RAVOVID::SWIGPendingException::RaisePending();
    return CopiedCatalog(catalog);
}

void Payment::SwigDirectorOnSuccessCallback(Cookie cookie, const char* text)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, true, std::string(text)); });
}

// Serves two kinds of cookie and tells them apart by asking the table for a Record. If Initialize
// got 7 for its record and 8 for its progress slot, 8 is not a Record and goes to the persistent
// path; a purchase with cookie 9 reports progress under 9 and takes the first path.
void Payment::SwigDirectorOnProgressCallback(Cookie cookie, void* purchase)
{
    const auto invoke = [&](const ProgressCallback& cb) { Invoke(cb, true, Info::CopyOf(purchase)); };
    // A purchase or restore call's own progress, or a pending purchase for the object-wide callback.
    if (CookieTable::Instance().Holds<Record>(cookie))
    {
        // Never, because the same record also holds the success and error handlers, which must
        // still be found when the call ends.
        DispatchOneShot<ProgressCallback>(cookie, ReleaseRule::Never, invoke);
        return;
    }
    DispatchPersistent<ProgressCallback>(cookie, invoke);
}

void Payment::SwigDirectorOnPurchaseErrorCallback(Cookie cookie, std::int32_t status, void* purchase)
{
    // An error ends the call, so the record is released with it. The handler gets its own copy of
    // the purchase, as the native pointer is only lent for the callback.
    DispatchOneShot<PurchaseErrorCallback>(cookie, ReleaseRule::Always, [&](const PurchaseErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(status), Info::CopyOf(purchase));
    });
}

void Payment::SwigDirectorOnExternalPurchaseCallback(Cookie cookie, void* product, const char* text)
{
    DispatchPersistent<ExternalPurchaseCallback>(cookie, [&](const ExternalPurchaseCallback& cb) {
        // Non-owning, so leaving this scope does not delete the native product. Unlike the
        // purchase records above, no copy is made here.
        const Product borrowed(product, false);
        Invoke(cb, true, borrowed, std::string(text));
    });
}

void Payment::SwigDirectorOnPurchaseSuccessCallback(Cookie cookie, void* purchase)
{
    // Shares its native signature with the progress function but releases the record, since
    // success is the last event of a purchase.
    DispatchOneShot<PurchaseSuccessCallback>(cookie, ReleaseRule::Always, [&](const PurchaseSuccessCallback& cb) {
        Invoke(cb, true, Info::CopyOf(purchase));
    });
}

void Payment::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* text)
{
    // Shared by the calls that register an ErrorCallback, such as start-up, fetches, restores and
    // vouchers; purchases use the variant that carries a purchase record instead of text.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(status), std::string(text));
    });
}

} // namespace Zelk
