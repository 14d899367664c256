/*
 * Runs matchmaking calls on a native service and brings their asynchronous answers back to the
 * caller's callback. A call stores its callback through BeginCall and sends the resulting cookie
 * along; the native side later hands that cookie to one of the static director functions, where
 * DispatchOneShot finds the callback and Invoke runs it. SwigDirectorConnect must have registered
 * those functions before an answer can arrive, which is why the constructors do it.
 */
#include "cloud_sdk/social/OfflineMatchmaker.h"

#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteOfflineMatchmaker(void* cPtr)
{
    Native::Zelk_delete_OfflineMatchmaker(cPtr);
}

// Lets a constructor raise a pending error inside its initializer, before the new pointer reaches
// the proxy.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

OfflineMatchmaker::OfflineMatchmaker(const IdentitySessionBase& identity)
    : OfflineMatchmaker(Checked(Native::Zelk_new_OfflineMatchmaker(identity.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

OfflineMatchmaker::OfflineMatchmaker(void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeleteOfflineMatchmaker)
{
    // A null pointer is left unconnected, because SwigDirectorConnect needs a live native object
    // from Self().
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

// The native side receives plain function pointers, so the targets are static and carry no object;
// the cookie alone ties an answer to its call. The order of the arguments decides which function
// gets which answer.
void OfflineMatchmaker::SwigDirectorConnect()
{
    Native::Zelk_OfflineMatchmaker_director_connect(Self(), &SwigDirectorOnMatchUsersCallback,
                                                    &SwigDirectorOnSetAttributesCallback,
                                                    &SwigDirectorOnGetAttributesCallback);
}

void OfflineMatchmaker::GetAttributes(GetAttributesCallback callback)
{
    // Taken before BeginCall so that a disposed service raises first. In the other order, a
    // callback would be registered for a call that is never made.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(callback));
    Native::Zelk_OfflineMatchmaker_GetAttributes(self, cookie);
}

void OfflineMatchmaker::SetAttributes(const std::map<std::string, Variant>& attributes, SetAttributesCallback callback)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(callback));
    // Kept in a named local so that the native map outlives the call that reads it.
    const VariantDict dict = SwigTypeExtensions::ToSwigDict(attributes);
    Native::Zelk_OfflineMatchmaker_SetAttributes(self, getCPtr(&dict), cookie);
    RaisePendingAfterCall(cookie);
}

void OfflineMatchmaker::MatchUsers(const std::string& matchingFunctionName,
                                   const std::map<std::string, Variant>& functionArguments, MatchUsersCallback callback,
                                   std::int32_t maxResults)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(callback));
    const VariantDict dict = SwigTypeExtensions::ToSwigDict(functionArguments);
    Native::Zelk_OfflineMatchmaker_MatchUsers_0(self, matchingFunctionName.c_str(), getCPtr(&dict), cookie, maxResults);
    RaisePendingAfterCall(cookie);
}

// Uses a separate native entry without a limit, so no default for maxResults is chosen on this
// side.
void OfflineMatchmaker::MatchUsers(const std::string& matchingFunctionName,
                                   const std::map<std::string, Variant>& functionArguments, MatchUsersCallback callback)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(callback));
    const VariantDict dict = SwigTypeExtensions::ToSwigDict(functionArguments);
    Native::Zelk_OfflineMatchmaker_MatchUsers_1(self, matchingFunctionName.c_str(), getCPtr(&dict), cookie);
    RaisePendingAfterCall(cookie);
}

// The native list is wrapped without ownership and copied inside the lambda, so the callback gets
// a vector of its own. A result of 0 arrives as ResultCode::Success; the cast does not check for
// unknown numbers.
void OfflineMatchmaker::SwigDirectorOnMatchUsersCallback(Cookie cookie, std::int32_t result, void* matchedAccountIds)
{
    DispatchOneShot<MatchUsersCallback>(cookie, ReleaseRule::Always, [&](const MatchUsersCallback& cb) {
        Invoke(cb, true, static_cast<ResultCode>(result),
               SwigTypeExtensions::ToList(StringList(matchedAccountIds, false)));
    });
}

void OfflineMatchmaker::SwigDirectorOnSetAttributesCallback(Cookie cookie, std::int32_t result)
{
    DispatchOneShot<SetAttributesCallback>(cookie, ReleaseRule::Always, [&](const SetAttributesCallback& cb) {
        Invoke(cb, false, static_cast<ResultCode>(result));
    });
}

void OfflineMatchmaker::SwigDirectorOnGetAttributesCallback(Cookie cookie, std::int32_t result, void* attributes)
{
    DispatchOneShot<GetAttributesCallback>(cookie, ReleaseRule::Always, [&](const GetAttributesCallback& cb) {
        Invoke(cb, true, static_cast<ResultCode>(result),
               SwigTypeExtensions::ToDictionary(VariantDict(attributes, false)));
    });
}

} // namespace Zelk
