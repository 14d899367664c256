#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/ConsentsConsent.h"

namespace Zelk
{

/// The native terms-of-service dialog: whether the player has accepted the current terms, and the
/// dialog that asks. Initialize ends with its success (the current state) or its error; Show ends
/// with the dismissal (the state after closing). Only TosStateAccepted counts as accepted.
class TosDialog : public ServiceProxy<TosDialog>
{
public:
    static constexpr const char* CLASS_NAME = "TosDialog";

    enum class TosState : std::int32_t
    {
        TosStateUnknown = 0,
        TosStateNotAccepted = 1,
        TosStateAccepted = 2,
    };
    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        OtherError = 1,
    };

    struct InitSuccessCallback : CallbackKind<InitSuccessCallback, void(TosState tosState)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.TosDialog+InitSuccessCallback";
    };
    struct DialogDismissedCallback : CallbackKind<DialogDismissedCallback, void(TosState tosState)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.TosDialog+DialogDismissedCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.TosDialog+ErrorCallback";
    };

    /// The constructors create and own the native dialog and raise a pending native error.
    TosDialog(const IdentitySessionBase& session, const std::string& locale);
    explicit TosDialog(const IdentitySessionBase& session);
    /// The dialog of the given terms consent (none for the default one).
    TosDialog(const IdentitySessionBase& session, const ConsentsConsent* tosConsent);
    /// Wraps a native dialog; owns it when cMemoryOwn.
    TosDialog(void* cPtr, bool cMemoryOwn);

    void Initialize(InitSuccessCallback onSuccess, ErrorCallback onError);
    void Show(DialogDismissedCallback callback);
    /// The native state as it comes. Makes no disposed check: once disposed the library refuses the
    /// address 0, and its error is raised here.
    TosState GetTosState();

    static std::string TosConsentIdentifier();
    static bool IsSupported();

private:
    void SwigDirectorConnect();

    static void SwigDirectorInitSuccessCallback(Cookie cookie, std::int32_t tosState);
    static void SwigDirectorDialogDismissedCallback(Cookie cookie, std::int32_t tosState);
    static void SwigDirectorErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
