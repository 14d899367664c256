#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The native account-erasure dialog, for a player whose account is scheduled for erasure.
/// Initialize ends with its success or its error (NotScheduledError when nothing is scheduled); Show
/// ends with the dismissal.
class ErasureDialog : public ServiceProxy<ErasureDialog>
{
public:
    static constexpr const char* CLASS_NAME = "ErasureDialog";

    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        NotScheduledError = 1,
        AlreadyErasedError = 2,
        OtherError = 3,
    };

    struct InitSuccessCallback : CallbackKind<InitSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.ErasureDialog+InitSuccessCallback";
    };
    struct DialogDismissedCallback : CallbackKind<DialogDismissedCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.ErasureDialog+DialogDismissedCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.ErasureDialog+ErrorCallback";
    };

    /// The constructors create and own the native dialog and raise a pending native error.
    ErasureDialog(const IdentitySessionBase& session, const std::string& locale);
    explicit ErasureDialog(const IdentitySessionBase& session);
    /// Wraps a native dialog; owns it when cMemoryOwn.
    ErasureDialog(void* cPtr, bool cMemoryOwn);

    void Initialize(InitSuccessCallback onSuccess, ErrorCallback onError);
    void Show(DialogDismissedCallback callback);
    /// The native flag as it comes. Makes no disposed check: once disposed the library refuses the
    /// address 0, and its error is raised here.
    bool GetErasureCompleted();

    static bool IsSupported();

private:
    void SwigDirectorConnect();

    static void SwigDirectorInitSuccessCallback(Cookie cookie);
    static void SwigDirectorDialogDismissedCallback(Cookie cookie);
    static void SwigDirectorErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
