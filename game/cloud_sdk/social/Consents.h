#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/ConsentsConsent.h"
#include "cloud_sdk/social/ConsentsSection.h"

namespace Zelk
{

/// The native consent service: the consents of a locale with their sections, and the answer to one
/// version of one consent. Each call ends with its success or its error callback.
class Consents : public ServiceProxy<Consents>
{
public:
    static constexpr const char* CLASS_NAME = "Consents";

    using Consent = ConsentsConsent;
    using Section = ConsentsSection;
    using Answer = ConsentsConsent::Answer;

    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        InvalidParameters = 1,
        OtherError = 2,
    };

    struct UpdateAnswerSuccessCallback : CallbackKind<UpdateAnswerSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Consents+UpdateAnswerSuccessCallback";
    };
    /// Owned copies of the consents, in the service's order.
    struct GetConsentsSuccessCallback : CallbackKind<GetConsentsSuccessCallback, void(std::vector<Consent>& consents)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Consents+GetConsentsSuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Consents+ErrorCallback";
    };

    /// Creates and owns the native service; raises a pending native error.
    explicit Consents(const IdentitySessionBase& session);
    /// Wraps a native service; owns it when cMemoryOwn.
    Consents(void* cPtr, bool cMemoryOwn);

    void GetConsents(const std::string& locale, GetConsentsSuccessCallback onSuccess, ErrorCallback onError);
    void UpdateAnswer(const std::string& consentId, const std::string& consentVersion, Answer answer,
                      UpdateAnswerSuccessCallback onSuccess, ErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorUpdateAnswerSuccess(Cookie cookie);
    static void SwigDirectorGetConsentsSuccess(Cookie cookie, void* consents);
    static void SwigDirectorError(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
