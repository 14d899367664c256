/*
 * Wraps the native summary service and its response record. A request registers two handlers under
 * one cookie, and whichever director callback the library calls ends it. The success path shows
 * the handler a borrowed Response, whose accessors read and write the native record directly, so
 * no field is cached on this side. Numbers and states pass straight through, while texts are
 * converted and followed by the pending-error check.
 */
#include "cloud_sdk/social/Summary.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteSummary(void* cPtr)
{
    Native::Zelk_delete_Summary(cPtr);
}

void DeleteResponse(void* cPtr)
{
    Native::Zelk_delete_Summary_Response(cPtr);
}

// For the Response constructors: the error is raised while the argument is evaluated, before a
// proxy exists.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

// Takes over the native text before raising. Were the order reversed, a pending error would leave
// with the buffer still unclaimed.
std::string CheckedText(char* text)
{
    std::string taken = RAVOVID::SWIGStringHelper::Take(text);
    RAVOVID::SWIGPendingException::RaisePending();
    return taken;
}

void RaisePending()
{
    RAVOVID::SWIGPendingException::RaisePending();
}
} // namespace

// Passes no texts or records, and is the one creating constructor here that makes no pending-error
// check.
Summary::Response::Response() : Response(Native::Zelk_new_Summary_Response_0(), true) {}

// The three numbers share one type, so requested, completed and estimatedCompletion can be swapped
// in a call without a compile error. Keep their order the same as in the native entry.
Summary::Response::Response(SummaryState state, std::int64_t requested, std::int64_t completed,
                            std::int64_t estimatedCompletion, const std::string& id, const std::string& url,
                            const std::string& details)
    : Response(
          Checked(Native::Zelk_new_Summary_Response_1(static_cast<std::int32_t>(state), requested, completed,
                                                      estimatedCompletion, id.c_str(), url.c_str(), details.c_str())),
          true)
{}

// Makes a separate native record, so the copy stays usable after a borrowed source has ended. This
// is how a success handler can keep the response it was shown.
Summary::Response::Response(const Response& other)
    : Response(Checked(Native::Zelk_new_Summary_Response_2(getCPtr(&other))), true)
{}

Summary::Response::Response(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Response", &DeleteResponse) {}

Summary::Response::SummaryState Summary::Response::State() const
{
    // The cast does not check the range: a state the enum does not list comes through with its
    // number intact.
    return static_cast<SummaryState>(Native::Zelk_Summary_Response_State_get(UncheckedSelf()));
}

void Summary::Response::SetState(SummaryState value)
{
    Native::Zelk_Summary_Response_State_set(UncheckedSelf(), static_cast<std::int32_t>(value));
}

std::int64_t Summary::Response::Requested() const
{
    return Native::Zelk_Summary_Response_Requested_get(UncheckedSelf());
}

void Summary::Response::SetRequested(std::int64_t value)
{
    Native::Zelk_Summary_Response_Requested_set(UncheckedSelf(), value);
}

std::int64_t Summary::Response::Completed() const
{
    return Native::Zelk_Summary_Response_Completed_get(UncheckedSelf());
}

void Summary::Response::SetCompleted(std::int64_t value)
{
    Native::Zelk_Summary_Response_Completed_set(UncheckedSelf(), value);
}

std::int64_t Summary::Response::EstimatedCompletion() const
{
    return Native::Zelk_Summary_Response_EstimatedCompletion_get(UncheckedSelf());
}

void Summary::Response::SetEstimatedCompletion(std::int64_t value)
{
    Native::Zelk_Summary_Response_EstimatedCompletion_set(UncheckedSelf(), value);
}

std::string Summary::Response::Id() const
{
    return CheckedText(Native::Zelk_Summary_Response_Id_get(UncheckedSelf()));
}

void Summary::Response::SetId(const std::string& value)
{
    // The text crosses as a C string, so a reader on the other side sees it end at the first NUL
    // character inside the value.
    Native::Zelk_Summary_Response_Id_set(UncheckedSelf(), value.c_str());
    RaisePending();
}

std::string Summary::Response::Url() const
{
    return CheckedText(Native::Zelk_Summary_Response_Url_get(UncheckedSelf()));
}

void Summary::Response::SetUrl(const std::string& value)
{
    Native::Zelk_Summary_Response_Url_set(UncheckedSelf(), value.c_str());
    RaisePending();
}

std::string Summary::Response::Details() const
{
    return CheckedText(Native::Zelk_Summary_Response_Details_get(UncheckedSelf()));
}

void Summary::Response::SetDetails(const std::string& value)
{
    Native::Zelk_Summary_Response_Details_set(UncheckedSelf(), value.c_str());
    RaisePending();
}

Summary::Summary(const IdentitySessionBase& session)
    : Summary(Native::Zelk_new_Summary(session.SharedPtr().CPtr()), true)
{
    // By now the delegated constructor has finished, so throwing from this body runs the
    // destructor and the owned native service is released.
    RaisePending();
    SwigDirectorConnect();
}

Summary::Summary(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteSummary)
{
    // Skips a null service, for which there is no object to connect the callbacks to.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Summary::SwigDirectorConnect()
{
    Native::Zelk_Summary_director_connect(Self(), &SwigDirectorOnSuccessCallback, &SwigDirectorOnErrorCallback);
}

void Summary::RequestSummary(SuccessCallback onSuccess, ErrorCallback onError)
{
    // Fetched before BeginCall so that a disposed service throws while the handlers are still
    // unregistered.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Summary_RequestSummary(self, cookie, cookie);
}

void Summary::SwigDirectorOnSuccessCallback(Cookie cookie, void* response)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, true, Response(response, false)); });
}

void Summary::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        // The message must be non-null to become a std::string.
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

} // namespace Zelk
