#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

class IdentitySessionBase;

/// The remote app configuration of this app and environment: the JSON text and its signature.
class AppConfiguration : public ServiceProxy<AppConfiguration>
{
public:
    static constexpr const char* CLASS_NAME = "AppConfiguration";

    enum class ErrorCode : std::int32_t
    {
        /// The configuration did not match its signature.
        ErrorSignatureMismatch = 0,
        ErrorOther = 1,
    };

    struct SuccessCallback : CallbackKind<SuccessCallback, void(const std::string& json)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.AppConfiguration+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode status, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.AppConfiguration+ErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit AppConfiguration(const IdentitySessionBase& identity);
    AppConfiguration(void* cPtr, bool cMemoryOwn);

    /// Fetches the configuration: exactly one of the two callbacks follows.
    void Fetch(SuccessCallback onSuccess, ErrorCallback onError);
    /// The signature of the configuration text delivered last; inside the success handler, that of the
    /// text the handler received. Raises ObjectDisposedException once disposed.
    std::string GetSignature() const;

    void SwigDirectorConnect();

private:
    static void SwigDirectorOnSuccessCallback(Cookie cookie, const char* json);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t status, const char* message);
};

} // namespace Zelk
