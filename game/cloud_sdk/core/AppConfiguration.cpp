/*
 * Fetches the app configuration through native code and routes the answer back to the caller's
 * handlers. Fetch trades the two handlers for one cookie, and native code returns that cookie to
 * one of the static director functions, which dispatches the handler of its kind. The directors
 * must be connected before a fetch, so construction does it.
 */
#include "cloud_sdk/core/AppConfiguration.h"

#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteAppConfiguration(void* cPtr)
{
    Native::Zelk_delete_AppConfiguration(cPtr);
}
} // namespace

AppConfiguration::AppConfiguration(const IdentitySessionBase& identity)
    : AppConfiguration(Native::Zelk_new_AppConfiguration(identity.SharedPtr().CPtr()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

AppConfiguration::AppConfiguration(void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeleteAppConfiguration)
{
    // A null pointer has no native object to register the directors on.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void AppConfiguration::Fetch(SuccessCallback onSuccess, ErrorCallback onError)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // The cookie is passed twice so that either outcome leads back to the same call record.
    Native::Zelk_AppConfiguration_Fetch(Self(), cookie, cookie);
}

std::string AppConfiguration::GetSignature() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_AppConfiguration_GetSignature(Self()));
}

void AppConfiguration::SwigDirectorConnect()
{
    Native::Zelk_AppConfiguration_director_connect(Self(), &SwigDirectorOnSuccessCallback,
                                                   &SwigDirectorOnErrorCallback);
}

void AppConfiguration::SwigDirectorOnSuccessCallback(Cookie cookie, const char* json)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always, [&](const SuccessCallback& cb) {
        // Constructing a std::string from a null pointer is undefined, so null becomes empty text.
        Invoke(cb, true, std::string(json != nullptr ? json : ""));
    });
}

void AppConfiguration::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* message)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        // Status 0 arrives as ErrorSignatureMismatch and 1 as ErrorOther; any other number keeps
        // its value without a named enumerator.
        Invoke(cb, true, static_cast<ErrorCode>(status), std::string(message != nullptr ? message : ""));
    });
}

} // namespace Zelk
