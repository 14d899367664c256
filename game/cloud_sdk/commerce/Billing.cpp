/*
 * Drives the native billing service through an opaque handle and turns its plain function
 * callbacks back into typed C++ ones. An asynchronous call stores its callbacks in one record and
 * gives the record's cookie to the native side once per callback. The answer arrives in a static
 * SwigDirectorOn function, which finds the callback by cookie and type and passes it to the
 * matching On function. Those functions must be connected before the first such call, which the
 * constructors do for a non-null handle. Plain queries go straight to a native entry with Self(),
 * and lists are copied through RecordAccess.
 */
#include "cloud_sdk/commerce/Billing.h"

#include "cloud_sdk/commerce/BillingLists.h"
#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk
{
namespace
{
// Given to ServiceProxy as the release function. Handles are untyped, so the match between this
// entry and the ones that create the service is kept by hand.
void DeleteBilling(void* cPtr)
{
    Native::Zelk_delete_Billing(cPtr);
}

/// The identity's shared pointer; an identity without one raises before anything native is made.
void* IdentityOf(const IdentitySessionBase& identity)
{
    void* sharedPtr = identity.SharedPtr().CPtr();
    if (sharedPtr == nullptr)
    {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    return sharedPtr;
}

// A failing native call leaves its error pending instead of throwing, so this belongs directly
// after the call whose error it should raise.
void RaisePending()
{
    RAVOVID::SWIGPendingException::RaisePending();
}
} // namespace

Billing::Billing(const IdentitySessionBase& identity, Provider provider, bool migrateOldWallet)
    : Billing(Native::Zelk_new_Billing_0(IdentityOf(identity), static_cast<std::int32_t>(provider),
                                         migrateOldWallet ? 1 : 0),
              true)
{
    // The delegated constructor has finished here, so the object already counts as built and a
    // throw still runs the destructor. Checking before the connect reports a failed creation
    // first.
    RaisePending();
    SwigDirectorConnect();
}

// Goes through its own native entry and passes no value for migrateOldWallet, which leaves that
// choice to the native side.
Billing::Billing(const IdentitySessionBase& identity, Provider provider)
    : Billing(Native::Zelk_new_Billing_1(IdentityOf(identity), static_cast<std::int32_t>(provider)), true)
{
    RaisePending();
    SwigDirectorConnect();
}

Billing::Billing(const IdentitySessionBase& identity) : Billing(Native::Zelk_new_Billing_2(IdentityOf(identity)), true)
{
    RaisePending();
    SwigDirectorConnect();
}

// A null handle is accepted and left unconnected. That lets a failed native creation return to the
// public constructor, whose RaisePending then reports the error.
Billing::Billing(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteBilling)
{
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

// The native entry takes the functions by position. The first two have the same signature, a
// cookie and a void pointer, so swapping them would still compile and would wrap a purchase as an
// item dictionary.
void Billing::SwigDirectorConnect()
{
    Native::Zelk_Billing_director_connect(Self(), &SwigDirectorOnConsumeSuccessCallback,
                                          &SwigDirectorOnPurchaseSuccessCallback, &SwigDirectorOnSuccessCallback,
                                          &SwigDirectorOnPurchaseErrorCallback, &SwigDirectorOnPromotedPurchaseCallback,
                                          &SwigDirectorOnErrorCallback);
}

void Billing::Initialize(SuccessCallback onSuccess, ErrorCallback onError,
                         PurchaseSuccessCallback onPendingPurchaseComplete, PromotedPurchaseCallback onPromotedPurchase)
{
    // One record holds all four callbacks. They differ in type, which is how a director function
    // picks the right one from the shared cookie.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError), std::move(onPendingPurchaseComplete),
                                    std::move(onPromotedPurchase));
    // Marked before the native call, so that a callback arriving while that call is still running
    // already finds a lasting record. Without the mark the first answer would release it, and
    // later pending or promoted purchases would find no callback.
    CookieTable::Instance().Resolve<Record>(cookie)->KeepUntilDisposed();
    Native::Zelk_Billing_Initialize_0(Self(), cookie, cookie, cookie, cookie);
}

// Registers no promoted purchase callback, so the record holds three callbacks and the cookie is
// passed three times.
void Billing::Initialize(SuccessCallback onSuccess, ErrorCallback onError,
                         PurchaseSuccessCallback onPendingPurchaseComplete)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError), std::move(onPendingPurchaseComplete));
    CookieTable::Instance().Resolve<Record>(cookie)->KeepUntilDisposed();
    Native::Zelk_Billing_Initialize_1(Self(), cookie, cookie, cookie);
}

void Billing::Purchase(const Product* product, PurchaseSuccessCallback onSuccess, PurchaseErrorCallback onError)
{
    // The record must exist before the native call, because the cookie is all the native side gets
    // to name the callbacks.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Billing_Purchase(Self(), getCPtr(product), cookie, cookie);
    // The calls here that pass a product or text check for a pending error afterwards; those that
    // pass only cookies or flags do not.
    RaisePending();
}

void Billing::RestorePurchases(SuccessCallback onSuccess, ErrorCallback onError)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Billing_RestorePurchases(Self(), cookie, cookie);
}

void Billing::Consume(const Consumable* product, ConsumeSuccessCallback onSuccess, ErrorCallback onError)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Billing_Consume_0(Self(), getCPtr(product), cookie, cookie);
    RaisePending();
}

// Consumes by name instead of by owned product. The name is passed as a C string, so it ends at
// the first zero character, and its pointer is good only while item is unchanged.
void Billing::Consume(const std::string& item, std::uint32_t count, ConsumeSuccessCallback onSuccess,
                      ErrorCallback onError)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Billing_Consume_1(Self(), item.c_str(), count, cookie, cookie);
    RaisePending();
}

bool Billing::IsInitialized() const
{
    // Native booleans arrive as integers; any value other than 0 counts as true.
    return Native::Zelk_Billing_IsInitialized(Self()) != 0;
}

bool Billing::IsEnabled() const
{
    return Native::Zelk_Billing_IsEnabled(Self()) != 0;
}

bool Billing::PurchasesRestoredAutomatically() const
{
    return Native::Zelk_Billing_PurchasesRestoredAutomatically(Self()) != 0;
}

std::vector<BillingProduct> Billing::GetProducts() const
{
    // The entry itself is passed, not its result, so RecordAccess makes the call. The template
    // argument must be the list type that this entry returns, since the untyped handle cannot
    // reveal a mismatch.
    return RecordAccess::ListCopy<AvailableProducts>(Native::Zelk_Billing_GetProducts, Self());
}

std::vector<BillingConsumable> Billing::GetConsumables() const
{
    return RecordAccess::ListCopy<PurchasedConsumables>(Native::Zelk_Billing_GetConsumables, Self());
}

std::vector<BillingNonConsumable> Billing::GetNonConsumables() const
{
    return RecordAccess::ListCopy<PurchasedNonConsumables>(Native::Zelk_Billing_GetNonConsumables, Self());
}

std::vector<BillingSubscription> Billing::GetSubscriptions() const
{
    return RecordAccess::ListCopy<PurchasedSubscriptions>(Native::Zelk_Billing_GetSubscriptions, Self());
}

void Billing::SetHeadlessMode(bool makePurchaseAndRestoreSuccessful)
{
    Native::Zelk_Billing_SetHeadlessMode_0(Self(), makePurchaseAndRestoreSuccessful ? 1 : 0);
}

// Sends no flag at all, so the outcome of purchases and restores in this mode is left to the
// native default.
void Billing::SetHeadlessMode()
{
    Native::Zelk_Billing_SetHeadlessMode_1(Self());
}

void Billing::CompletePromotedPurchase(const std::string& promotedPurchaseId, bool shouldContinue)
{
    Native::Zelk_Billing_CompletePromotedPurchase(Self(), promotedPurchaseId.c_str(), shouldContinue ? 1 : 0);
    RaisePending();
}

// Static and without a handle, so it can be asked before any service is created. PreInitProvider
// works the same way.
bool Billing::IsSupported()
{
    return Native::Zelk_Billing_IsSupported() != 0;
}

void Billing::PreInitProvider()
{
    Native::Zelk_Billing_PreInitProvider();
}

void Billing::OnSuccessCallback(const SuccessCallback& cb)
{
    // The flag is false only for this callback, the one without arguments; the five others pass
    // true.
    Invoke(cb, false);
}

void Billing::OnErrorCallback(const ErrorCallback& cb, ErrorCode status, const std::string& message)
{
    Invoke(cb, true, status, message);
}

void Billing::OnPurchaseSuccessCallback(const PurchaseSuccessCallback& cb, const PurchaseInfo& succeededPurchase)
{
    Invoke(cb, true, succeededPurchase);
}

void Billing::OnPurchaseErrorCallback(const PurchaseErrorCallback& cb, ErrorCode status,
                                      const PurchaseInfo& failedPurchase)
{
    Invoke(cb, true, status, failedPurchase);
}

void Billing::OnPromotedPurchaseCallback(const PromotedPurchaseCallback& cb, const Product& product,
                                         const std::string& promotedPurchaseId)
{
    Invoke(cb, true, product, promotedPurchaseId);
}

void Billing::OnConsumeSuccessCallback(const ConsumeSuccessCallback& cb,
                                       const std::map<std::string, std::uint32_t>& consumedItems)
{
    Invoke(cb, true, consumedItems);
}

// The director functions are static because the native side stores plain function addresses and
// has no object to pass; the cookie alone leads back to the caller's callback.
void Billing::SwigDirectorOnConsumeSuccessCallback(Cookie cookie, void* items)
{
    DispatchOneShot<ConsumeSuccessCallback>(cookie, ReleaseRule::Always, [&](const ConsumeSuccessCallback& cb) {
        // The native dictionary is wrapped without ownership and copied into a map. That map is a
        // temporary that lives until the callback returns, so a callback that needs the items
        // later has to copy them.
        OnConsumeSuccessCallback(cb, SwigTypeExtensions::ToDictionary(ItemsDict(items, false)));
    });
}

void Billing::SwigDirectorOnPurchaseSuccessCallback(Cookie cookie, void* purchase)
{
    DispatchOneShot<PurchaseSuccessCallback>(cookie, ReleaseRule::Always, [&](const PurchaseSuccessCallback& cb) {
        // False leaves the native purchase undeleted when this temporary wrapper goes away after
        // the callback.
        OnPurchaseSuccessCallback(cb, PurchaseInfo(purchase, false));
    });
}

void Billing::SwigDirectorOnSuccessCallback(Cookie cookie)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { OnSuccessCallback(cb); });
}

void Billing::SwigDirectorOnPurchaseErrorCallback(Cookie cookie, std::int32_t status, void* purchase)
{
    DispatchOneShot<PurchaseErrorCallback>(cookie, ReleaseRule::Always, [&](const PurchaseErrorCallback& cb) {
        // The status is cast without a range check: 6 becomes ErrorOperationCanceled, while 12
        // would arrive as an ErrorCode with no named value. Callbacks that switch on it need a
        // default case.
        OnPurchaseErrorCallback(cb, static_cast<ErrorCode>(status), PurchaseInfo(purchase, false));
    });
}

void Billing::SwigDirectorOnPromotedPurchaseCallback(Cookie cookie, void* product, const char* text)
{
    DispatchOneShot<PromotedPurchaseCallback>(cookie, ReleaseRule::Always, [&](const PromotedPurchaseCallback& cb) {
        // The product is only borrowed, but the id is copied into a string, so it can be kept and
        // given to CompletePromotedPurchase later.
        OnPromotedPurchaseCallback(cb, Product(product, false), std::string(text));
    });
}

void Billing::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* text)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        OnErrorCallback(cb, static_cast<ErrorCode>(status), std::string(text));
    });
}

} // namespace Zelk
