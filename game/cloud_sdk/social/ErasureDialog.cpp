/*
 * Drives the native erasure dialog and routes its answers back to game callbacks. The constructors
 * create the native dialog and connect the static directors, after which Initialize and Show
 * register their callbacks under a cookie and start the native call. The library later returns
 * that cookie to a director, which dispatches to the matching callback type. The completion flag
 * is read directly from the library, outside this callback path.
 */
#include "cloud_sdk/social/ErasureDialog.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteErasureDialog(void* cPtr)
{
    Native::Zelk_delete_ErasureDialog(cPtr);
}
} // namespace

ErasureDialog::ErasureDialog(const IdentitySessionBase& session, const std::string& locale)
    : ErasureDialog(Native::Zelk_new_ErasureDialog_0(session.SharedPtr().CPtr(), locale.c_str()), true)
{
    // Raised from the body, so that the proxy already owns what it was given and deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

// Uses a separate native entry that takes no locale, rather than passing an empty one.
ErasureDialog::ErasureDialog(const IdentitySessionBase& session)
    : ErasureDialog(Native::Zelk_new_ErasureDialog_1(session.SharedPtr().CPtr()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

ErasureDialog::ErasureDialog(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteErasureDialog)
{
    // When creation gave null, connecting is skipped, and the public constructor can then raise
    // the native error that explains it.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void ErasureDialog::SwigDirectorConnect()
{
    // The directors are static because the library calls plain function pointers; the cookie takes
    // the place of an object pointer.
    Native::Zelk_ErasureDialog_director_connect(Self(), &SwigDirectorInitSuccessCallback,
                                                &SwigDirectorDialogDismissedCallback, &SwigDirectorErrorCallback);
}

void ErasureDialog::Initialize(InitSuccessCallback onSuccess, ErrorCallback onError)
{
    // The disposed check before BeginCall: a disposed service registers nothing.
    Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_ErasureDialog_Initialize(Self(), cookie, cookie);
}

void ErasureDialog::Show(DialogDismissedCallback callback)
{
    // Throws on a disposed dialog before the callback is registered.
    Self();
    const Cookie cookie = BeginCall(std::move(callback));
    // One cookie is enough here: dismissal is the only outcome reported, and there is no error
    // callback.
    Native::Zelk_ErasureDialog_Show(Self(), cookie);
}

bool ErasureDialog::GetErasureCompleted()
{
    // The flag is stored before the error check, so a refused read throws instead of returning
    // false as if the erasure were incomplete.
    const bool completed = Native::Zelk_ErasureDialog_GetErasureCompleted(UncheckedSelf()) != 0;
    RAVOVID::SWIGPendingException::RaisePending();
    return completed;
}

// Needs neither a dialog nor a session, so it can be asked before one is constructed.
bool ErasureDialog::IsSupported()
{
    return Native::Zelk_ErasureDialog_IsSupported() != 0;
}

void ErasureDialog::SwigDirectorInitSuccessCallback(Cookie cookie)
{
    DispatchOneShot<InitSuccessCallback>(cookie, ReleaseRule::Always,
                                         [&](const InitSuccessCallback& cb) { Invoke(cb, false); });
}

void ErasureDialog::SwigDirectorDialogDismissedCallback(Cookie cookie)
{
    DispatchOneShot<DialogDismissedCallback>(cookie, ReleaseRule::Always,
                                             [&](const DialogDismissedCallback& cb) { Invoke(cb, false); });
}

void ErasureDialog::SwigDirectorErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    // Error codes follow this dialog's enum: 2 arrives as AlreadyErasedError.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

} // namespace Zelk
