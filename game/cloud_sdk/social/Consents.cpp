/*
 * Fetches a login's consents and sends back the user's answers through a native service. Each
 * request registers its callbacks with BeginCall and gives the native side the cookie; the static
 * handlers use that cookie to find the callback and release the record after one outcome. The
 * constructors connect the handlers, so they are in place before a request can be made.
 */
#include "cloud_sdk/social/Consents.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/ConsentLists.h"

namespace Zelk
{
namespace
{
void DeleteConsents(void* cPtr)
{
    Native::Zelk_delete_Consents(cPtr);
}
} // namespace

Consents::Consents(const IdentitySessionBase& session)
    : Consents(Native::Zelk_new_Consents(session.SharedPtr().CPtr()), true)
{
    // Raised from the body, so that the proxy already owns what it was given and deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

Consents::Consents(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteConsents)
{
    // With a null pointer there is no native service to connect the handlers to.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Consents::SwigDirectorConnect()
{
    Native::Zelk_Consents_director_connect(Self(), &SwigDirectorUpdateAnswerSuccess, &SwigDirectorGetConsentsSuccess,
                                           &SwigDirectorError);
}

void Consents::GetConsents(const std::string& locale, GetConsentsSuccessCallback onSuccess, ErrorCallback onError)
{
    // The disposed check before BeginCall: a disposed service registers nothing.
    Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Consents_GetConsents(Self(), locale.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Consents::UpdateAnswer(const std::string& consentId, const std::string& consentVersion, Answer answer,
                            UpdateAnswerSuccessCallback onSuccess, ErrorCallback onError)
{
    // Checked ahead of BeginCall, as in GetConsents.
    Self();
    // Success and error share this cookie, since only one of them is expected to end the call.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Consents_UpdateAnswer(Self(), consentId.c_str(), consentVersion.c_str(),
                                       static_cast<std::int32_t>(answer), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Consents::SwigDirectorUpdateAnswerSuccess(Cookie cookie)
{
    // The native side reports nothing but the cookie here, so the callback is invoked without
    // data.
    DispatchOneShot<UpdateAnswerSuccessCallback>(cookie, ReleaseRule::Always,
                                                 [&](const UpdateAnswerSuccessCallback& cb) { Invoke(cb, false); });
}

void Consents::SwigDirectorGetConsentsSuccess(Cookie cookie, void* consents)
{
    DispatchOneShot<GetConsentsSuccessCallback>(cookie, ReleaseRule::Always, [&](const GetConsentsSuccessCallback& cb) {
        // The native list is only borrowed, hence the false; the callback works on copies that do
        // not depend on it.
        std::vector<Consent> copies = SwigTypeExtensions::ToList(ConsentItems(consents, false));
        Invoke(cb, true, copies);
    });
}

void Consents::SwigDirectorError(Cookie cookie, std::int32_t errorCode, const char* message)
{
    // Serves both requests: the cookie tells which call failed, and its record is released.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

} // namespace Zelk
