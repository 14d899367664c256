#pragma once

// The builders of login credentials, one per network. Each Create wraps the native result as owned
// credentials and then raises a pending native error (an invalid token, say), so the caller gets the
// error, not the credentials. The classes are proxies of native builders that nothing instantiates.

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/NetworkCredentials.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

class FacebookNetworkCredentialsBuilder : public Proxy
{
public:
    FacebookNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn);
    static NetworkCredentials Create(const std::string& facebookAccessToken);
};

class DummyNetworkCredentialsBuilder : public Proxy
{
public:
    DummyNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn);
    static NetworkCredentials Create(const std::string& id);
};

/// The maker's own account network.
class VantuAccountNetworkCredentialsBuilder : public Proxy
{
public:
    VantuAccountNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn);
    static NetworkCredentials Create(const std::string& email, const std::string& password);
};

class GoogleNetworkCredentialsBuilder : public Proxy
{
public:
    GoogleNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn);
    static NetworkCredentials Create(const std::string& googleAppClientId, const std::string& googleAppClientSecret,
                                     const std::string& googleServerAuthorizationCode,
                                     const std::string& googleRedirectUri);
    static NetworkCredentials Create(const std::string& googleAppClientId, const std::string& googleAccessToken);
};

/// The Game Center builder: static credentials from a signed identity, or a one-shot Authenticate
/// with the platform's game service.
class GameCenterNetworkCredentialsBuilder : public ServiceProxy<GameCenterNetworkCredentialsBuilder>
{
public:
    static constexpr const char* CLASS_NAME = "GameCenterNetworkCredentialsBuilder";

    /// The credentials, borrowed for the call.
    struct AuthenticateSuccessCallback
        : CallbackKind<AuthenticateSuccessCallback, void(const NetworkCredentials& credentials)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.GameCenterNetworkCredentialsBuilder+AuthenticateSuccessCallback";
    };
    struct AuthenticateFailureCallback : CallbackKind<AuthenticateFailureCallback, void(const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.GameCenterNetworkCredentialsBuilder+AuthenticateFailureCallback";
    };

    /// A new, owned builder.
    GameCenterNetworkCredentialsBuilder();
    /// Wraps a native builder; owns it when cMemoryOwn.
    GameCenterNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn);

    static NetworkCredentials Create(const std::string& playerId, const std::string& bundleId, const std::string& salt,
                                     const std::string& publicKeyUrl, const std::string& signature,
                                     std::uint64_t timestamp);
    /// Asks the platform's game service to authenticate the player.
    void Authenticate(AuthenticateSuccessCallback successCallback, AuthenticateFailureCallback failureCallback);
    void SwigDirectorConnect();

private:
    static void SwigDirectorOnAuthenticateSuccessCallback(Cookie cookie, void* credentials);
    static void SwigDirectorOnAuthenticateFailureCallback(Cookie cookie, const char* message);
};

} // namespace Zelk
