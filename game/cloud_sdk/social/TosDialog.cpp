/*
 * Wraps the native terms-of-service dialog. Initialize and Show register their handlers under a
 * cookie and return; the result comes later through a director callback, which looks up the
 * handler by that cookie and casts the native numbers to the enums. GetTosState instead asks the
 * library directly and answers at once. The three creating constructors go through the pointer
 * constructor, which connects the callbacks.
 */
#include "cloud_sdk/social/TosDialog.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteTosDialog(void* cPtr)
{
    Native::Zelk_delete_TosDialog(cPtr);
}
} // namespace

TosDialog::TosDialog(const IdentitySessionBase& session, const std::string& locale)
    : TosDialog(Native::Zelk_new_TosDialog_0(session.SharedPtr().CPtr(), locale.c_str()), true)
{
    // Raised from the body, so that the proxy already owns what it was given and deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

TosDialog::TosDialog(const IdentitySessionBase& session)
    : TosDialog(Native::Zelk_new_TosDialog_1(session.SharedPtr().CPtr()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

// A literal nullptr as second argument selects this overload and not the locale one, because a
// pointer conversion ranks above building a std::string.
TosDialog::TosDialog(const IdentitySessionBase& session, const ConsentsConsent* tosConsent)
    : TosDialog(Native::Zelk_new_TosDialog_2(session.SharedPtr().CPtr(), getCPtr(tosConsent)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

TosDialog::TosDialog(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteTosDialog)
{
    // With a null pointer there is no dialog to connect.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void TosDialog::SwigDirectorConnect()
{
    Native::Zelk_TosDialog_director_connect(Self(), &SwigDirectorInitSuccessCallback,
                                            &SwigDirectorDialogDismissedCallback, &SwigDirectorErrorCallback);
}

void TosDialog::Initialize(InitSuccessCallback onSuccess, ErrorCallback onError)
{
    // The disposed check before BeginCall: a disposed service registers nothing.
    Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // Both slots get the same cookie; the type asked for in the director callback tells the
    // success handler from the error handler.
    Native::Zelk_TosDialog_Initialize(Self(), cookie, cookie);
}

void TosDialog::Show(DialogDismissedCallback callback)
{
    // As in Initialize, this throws for a disposed dialog before the handler is registered.
    Self();
    const Cookie cookie = BeginCall(std::move(callback));
    Native::Zelk_TosDialog_Show(Self(), cookie);
}

TosDialog::TosState TosDialog::GetTosState()
{
    const auto state = static_cast<TosState>(Native::Zelk_TosDialog_GetTosState(UncheckedSelf()));
    // Raised after the call but before the return, so a caller never takes the number from a
    // failed call for a real state.
    RAVOVID::SWIGPendingException::RaisePending();
    return state;
}

std::string TosDialog::TosConsentIdentifier()
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_TosDialog_TosConsentIdentifier());
}

bool TosDialog::IsSupported()
{
    // The native answer is a number, and any value other than zero counts as yes.
    return Native::Zelk_TosDialog_IsSupported() != 0;
}

void TosDialog::SwigDirectorInitSuccessCallback(Cookie cookie, std::int32_t tosState)
{
    DispatchOneShot<InitSuccessCallback>(cookie, ReleaseRule::Always, [&](const InitSuccessCallback& cb) {
        // The two callbacks that carry only a state pass false here, while the one that carries a
        // text passes true.
        Invoke(cb, false, static_cast<TosState>(tosState));
    });
}

void TosDialog::SwigDirectorDialogDismissedCallback(Cookie cookie, std::int32_t tosState)
{
    DispatchOneShot<DialogDismissedCallback>(cookie, ReleaseRule::Always, [&](const DialogDismissedCallback& cb) {
        Invoke(cb, false, static_cast<TosState>(tosState));
    });
}

void TosDialog::SwigDirectorErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

} // namespace Zelk
