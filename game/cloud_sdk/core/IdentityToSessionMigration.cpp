/*
 * Starts native migration and login requests and brings their outcomes back to C++ handlers. Each
 * request files its success and failure handlers with BeginCall and gives the resulting cookie to
 * the native side. One of four static director functions later receives that cookie, finds the
 * matching handler by it and invokes it with converted arguments. The director functions must be
 * connected before the first request, which the constructors see to.
 */
#include "cloud_sdk/core/IdentityToSessionMigration.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTools.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteMigration(void* cPtr)
{
    Native::Zelk_delete_IdentityToSessionMigration(cPtr);
}
} // namespace

IdentityToSessionMigration::IdentityToSessionMigration(const IdentitySessionParameters& parameters)
    : IdentityToSessionMigration(Native::Zelk_new_IdentityToSessionMigration(getCPtr(&parameters)), true)
{
    // The delegated constructor has already taken ownership, so a throw here still runs the
    // destructor for the native object.
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

IdentityToSessionMigration::IdentityToSessionMigration(void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeleteMigration)
{
    // A null address has nothing to connect. Skipping it lets the public constructor go on to
    // raise the error that creation left pending.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

bool IdentityToSessionMigration::HasMigratableIdentity()
{
    return Native::Zelk_IdentityToSessionMigration_HasMigratableIdentity() != 0;
}

void IdentityToSessionMigration::RestoreMigratableIdentity(SuccessCallback onSuccess, FailureCallback onFailure)
{
    // One cookie stands for both handlers, so it fills both cookie arguments. The handlers are
    // filed before the native call, so an answer that arrives during the call can already find
    // them.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_0(Self(), cookie, cookie);
}

void IdentityToSessionMigration::RestoreMigratableIdentity(const std::vector<std::string>& idsToConvert,
                                                           SuccessWithIdsCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    // Only the list's address crosses the boundary, so the list needs a named local that lives
    // until the entry returns.
    const StringList ids = SwigTypeExtensions::ToSwigList(idsToConvert);
    Native::Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_1(Self(), getCPtr(&ids), cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void IdentityToSessionMigration::LoginMigratableIdentity(const NetworkCredentials& credentials,
                                                         SuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_IdentityToSessionMigration_LoginMigratableIdentity_0(Self(), getCPtr(&credentials), cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

// The overload with ids uses the entry ending in _1 and a different success type. That type must
// match the director function that answers, because the dispatch asks for the handler by type.
void IdentityToSessionMigration::LoginMigratableIdentity(const NetworkCredentials& credentials,
                                                         const std::vector<std::string>& idsToConvert,
                                                         SuccessWithIdsCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    const StringList ids = SwigTypeExtensions::ToSwigList(idsToConvert);
    Native::Zelk_IdentityToSessionMigration_LoginMigratableIdentity_1(Self(), getCPtr(&credentials), getCPtr(&ids),
                                                                      cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void IdentityToSessionMigration::IsExistingIdentityUser(const NetworkCredentials& credentials,
                                                        UserExistsSuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_IdentityToSessionMigration_IsExistingIdentityUser(Self(), getCPtr(&credentials), cookie, cookie);
    RAVOVID::SWIGPendingException::RaisePending();
}

void IdentityToSessionMigration::SwigDirectorConnect()
{
    // The order of these pointers is part of the contract with the native side. The failure and
    // user-exists functions have the same signature, so swapping them would still compile but
    // would deliver an error code as a yes or no.
    Native::Zelk_IdentityToSessionMigration_director_connect(
        Self(), &SwigDirectorOnFailureCallback, &SwigDirectorOnUserExistsSuccessCallback,
        &SwigDirectorOnSuccessCallback, &SwigDirectorOnSuccessWithIdsCallback);
}

std::unique_ptr<Session> IdentityToSessionMigration::SessionOver(void* sessionSharedPtr)
{
    // Passing false leaves the native side's shared pointer undeleted when this wrapper goes out
    // of scope. The session is built on the copy, so it can be kept after the callback returns.
    const SessionSharedPtr borrowed(sessionSharedPtr, false);
    return std::make_unique<Session>(SwigTools::CopySessionSharedPtr(&borrowed));
}

void IdentityToSessionMigration::SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode)
{
    DispatchOneShot<FailureCallback>(cookie, ReleaseRule::Always, [&](const FailureCallback& cb) {
        Invoke(cb, false, static_cast<Session::ErrorCode>(errorCode));
    });
}

void IdentityToSessionMigration::SwigDirectorOnUserExistsSuccessCallback(Cookie cookie, std::int32_t exists)
{
    // The native side reports the answer as an integer: 0 becomes false and any other value true.
    DispatchOneShot<UserExistsSuccessCallback>(
        cookie, ReleaseRule::Always, [&](const UserExistsSuccessCallback& cb) { Invoke(cb, false, exists != 0); });
}

void IdentityToSessionMigration::SwigDirectorOnSuccessCallback(Cookie cookie, void* sessionSharedPtr)
{
    // The session is made inside the lambda, so the shared pointer is copied only if the dispatch
    // runs it. Ownership then passes to the handler with the unique_ptr.
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always, [&](const SuccessCallback& cb) {
        Invoke(cb, true, SessionOver(sessionSharedPtr));
    });
}

void IdentityToSessionMigration::SwigDirectorOnSuccessWithIdsCallback(Cookie cookie, void* sessionSharedPtr,
                                                                      void* migratedIds)
{
    DispatchOneShot<SuccessWithIdsCallback>(cookie, ReleaseRule::Always, [&](const SuccessWithIdsCallback& cb) {
        // The native dictionary is borrowed and converted to a map for this call. The handler gets
        // that map by reference and must copy whatever it wants to keep.
        Invoke(cb, true, SessionOver(sessionSharedPtr),
               SwigTypeExtensions::ToDictionary(StringDict(migratedIds, false)));
    });
}

} // namespace Zelk
