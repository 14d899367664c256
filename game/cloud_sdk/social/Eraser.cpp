/*
 * Connects game callbacks to the native account-erasure service and wraps the erasure record it
 * reports. A call registers its two callbacks under one cookie and passes that cookie to the
 * library; the answer arrives in a static director function, which uses the cookie to reach the
 * registered callback. The directors must therefore be connected before a call is made, which the
 * constructors take care of. Erasure objects hold no data of their own: their accessors read and
 * write the native record directly.
 */
#include "cloud_sdk/social/Eraser.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteEraser(void* cPtr)
{
    Native::Zelk_delete_Eraser(cPtr);
}

// Kept apart from DeleteEraser because service and record are different native types, each with
// its own delete entry.
void DeleteErasure(void* cPtr)
{
    Native::Zelk_delete_Eraser_Erasure(cPtr);
}

// Raises the error while the constructor arguments are still being evaluated, so no proxy is
// created around the result of a failed copy.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

Eraser::Erasure::Erasure() : Erasure(Native::Zelk_new_Eraser_Erasure_0(), true) {}

// The state crosses as its number, so StateInProgress is sent as 2; the three time values pass
// unconverted.
Eraser::Erasure::Erasure(ErasureState state, std::int64_t created, std::int64_t lastModified,
                         std::int64_t scheduledErasure)
    : Erasure(
          Native::Zelk_new_Eraser_Erasure_1(static_cast<std::int32_t>(state), created, lastModified, scheduledErasure),
          true)
{}

Eraser::Erasure::Erasure(const Erasure& other)
    : Erasure(Checked(Native::Zelk_new_Eraser_Erasure_2(getCPtr(&other))), true)
{}

Eraser::Erasure::Erasure(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Erasure", &DeleteErasure) {}

Eraser::Erasure::ErasureState Eraser::Erasure::State() const
{
    // Casts without a range check, so a number outside 0 to 4 yields a state without a name.
    return static_cast<ErasureState>(Native::Zelk_Eraser_Erasure_State_get(UncheckedSelf()));
}

void Eraser::Erasure::SetState(ErasureState value)
{
    Native::Zelk_Eraser_Erasure_State_set(UncheckedSelf(), static_cast<std::int32_t>(value));
}

std::int64_t Eraser::Erasure::Created() const
{
    return Native::Zelk_Eraser_Erasure_Created_get(UncheckedSelf());
}

void Eraser::Erasure::SetCreated(std::int64_t value)
{
    Native::Zelk_Eraser_Erasure_Created_set(UncheckedSelf(), value);
}

std::int64_t Eraser::Erasure::LastModified() const
{
    return Native::Zelk_Eraser_Erasure_LastModified_get(UncheckedSelf());
}

void Eraser::Erasure::SetLastModified(std::int64_t value)
{
    Native::Zelk_Eraser_Erasure_LastModified_set(UncheckedSelf(), value);
}

std::int64_t Eraser::Erasure::ScheduledErasure() const
{
    return Native::Zelk_Eraser_Erasure_ScheduledErasure_get(UncheckedSelf());
}

void Eraser::Erasure::SetScheduledErasure(std::int64_t value)
{
    Native::Zelk_Eraser_Erasure_ScheduledErasure_set(UncheckedSelf(), value);
}

Eraser::Eraser(const IdentitySessionBase& session) : Eraser(Native::Zelk_new_Eraser(session.SharedPtr().CPtr()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

Eraser::Eraser(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteEraser)
{
    // A null address has no native service to connect, so the proxy is left unconnected.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Eraser::SwigDirectorConnect()
{
    Native::Zelk_Eraser_director_connect(Self(), &SwigDirectorOnSuccessCallback, &SwigDirectorOnErrorCallback,
                                         &SwigDirectorOnCancelSuccessCallback);
}

void Eraser::RequestErasure(SuccessCallback onSuccess, ErrorCallback onError)
{
    // Self comes first because it throws on a disposed service; after BeginCall the callbacks
    // would already be registered.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // The cookie is passed twice, once for success and once for error, since both outcomes belong
    // to the same registration.
    Native::Zelk_Eraser_RequestErasure(self, cookie, cookie);
}

// Shares SuccessCallback and its director with RequestErasure; only the cookie tells the two
// answers apart.
void Eraser::GetErasureState(SuccessCallback onSuccess, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Eraser_GetErasureState(self, cookie, cookie);
}

// Uses its own success type because a cancellation reports no erasure record.
void Eraser::CancelErasure(CancelSuccessCallback onSuccess, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Eraser_CancelErasure(self, cookie, cookie);
}

void Eraser::SwigDirectorOnSuccessCallback(Cookie cookie, void* erasure)
{
    // The Erasure is a temporary that does not own the record (false), so it is gone after the
    // handler returns and the library keeps its data.
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, true, Erasure(erasure, false)); });
}

void Eraser::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    // The code is cast to this service's own enum, where 1 is OtherError; ErasureDialog reads 1 as
    // NotScheduledError, so the two must not be mixed.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

void Eraser::SwigDirectorOnCancelSuccessCallback(Cookie cookie)
{
    DispatchOneShot<CancelSuccessCallback>(cookie, ReleaseRule::Always,
                                           [&](const CancelSuccessCallback& cb) { Invoke(cb, false); });
}

} // namespace Zelk
