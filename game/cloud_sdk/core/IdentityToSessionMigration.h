#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "cloud_sdk/core/NetworkCredentials.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/core/Session.h"

namespace Zelk
{

/// Turns a migratable older identity, or a login with network credentials, into a new identity
/// session, optionally converting ids; tells whether a network account already has a user.
class IdentityToSessionMigration : public ServiceProxy<IdentityToSessionMigration>
{
public:
    static constexpr const char* CLASS_NAME = "IdentityToSessionMigration";

    struct FailureCallback : CallbackKind<FailureCallback, void(Session::ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.IdentityToSessionMigration+FailureCallback";
    };
    struct UserExistsSuccessCallback : CallbackKind<UserExistsSuccessCallback, void(bool exists)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.IdentityToSessionMigration+UserExistsSuccessCallback";
    };
    /// The new session belongs to the handler: it holds its own shared pointer and outlives the service.
    struct SuccessCallback : CallbackKind<SuccessCallback, void(std::unique_ptr<Session> session)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.IdentityToSessionMigration+SuccessCallback";
    };
    struct SuccessWithIdsCallback
        : CallbackKind<SuccessWithIdsCallback,
                       void(std::unique_ptr<Session> session, const std::map<std::string, std::string>& migratedIds)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.IdentityToSessionMigration+SuccessWithIdsCallback";
    };

    /// A new, owned service making sessions from the parameters; raises a pending native error.
    explicit IdentityToSessionMigration(const IdentitySessionParameters& parameters);
    IdentityToSessionMigration(void* cPtr, bool cMemoryOwn);

    static bool HasMigratableIdentity();
    void RestoreMigratableIdentity(SuccessCallback onSuccess, FailureCallback onFailure);
    /// Raises a pending native error.
    void RestoreMigratableIdentity(const std::vector<std::string>& idsToConvert, SuccessWithIdsCallback onSuccess,
                                   FailureCallback onFailure);
    /// Raise a pending native error.
    void LoginMigratableIdentity(const NetworkCredentials& credentials, SuccessCallback onSuccess,
                                 FailureCallback onFailure);
    void LoginMigratableIdentity(const NetworkCredentials& credentials, const std::vector<std::string>& idsToConvert,
                                 SuccessWithIdsCallback onSuccess, FailureCallback onFailure);
    void IsExistingIdentityUser(const NetworkCredentials& credentials, UserExistsSuccessCallback onSuccess,
                                FailureCallback onFailure);

    void SwigDirectorConnect();

private:
    /// A new session over a copy of the borrowed shared pointer the native side handed over.
    static std::unique_ptr<Session> SessionOver(void* sessionSharedPtr);

    static void SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode);
    static void SwigDirectorOnUserExistsSuccessCallback(Cookie cookie, std::int32_t exists);
    static void SwigDirectorOnSuccessCallback(Cookie cookie, void* sessionSharedPtr);
    static void SwigDirectorOnSuccessWithIdsCallback(Cookie cookie, void* sessionSharedPtr, void* migratedIds);
};

} // namespace Zelk
