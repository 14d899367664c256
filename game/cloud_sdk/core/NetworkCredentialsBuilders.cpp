/*
 * Turns each login network's own proof, such as a token, an email with password or a signed
 * identity, into one common credentials type. The static Create methods pass their arguments to
 * the native side and give the returned pointer to Built, which takes ownership and checks for
 * errors. Game Center also has a callback path: wrapping a non-null builder connects two static
 * director functions, Authenticate ties both callbacks to one cookie, and the native side answers
 * through a director with a cookie.
 */
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
/// Owned credentials around the builder's result, then the pending-error check.
NetworkCredentials Built(void* cPtr)
{
    // Ownership is taken before the error check, so a throw on the next line unwinds through this
    // local and its destructor, and the native pointer is never left without a holder.
    NetworkCredentials credentials(cPtr, true);
    RAVOVID::SWIGPendingException::RaisePending();
    // Leaves by elision or by the move constructor; the copy constructor would create a second
    // native object.
    return credentials;
}

void DeleteGameCenterBuilder(void* cPtr)
{
    Native::Zelk_delete_GameCenterNetworkCredentialsBuilder(cPtr);
}
} // namespace

// Defines one builder's delete function and wrapping constructor. For
// DummyNetworkCredentialsBuilder it yields DeleteDummyNetworkCredentialsBuilder and passes the
// class name as text to Proxy. The Game Center builder is written out by hand, since its base is
// ServiceProxy and its constructor also connects the directors.
#define ZELK_CREDENTIALS_BUILDER(Class)                                                                                \
    namespace                                                                                                          \
    {                                                                                                                  \
    void Delete##Class(void* cPtr)                                                                                     \
    {                                                                                                                  \
        Native::Zelk_delete_##Class(cPtr);                                                                             \
    }                                                                                                                  \
    }                                                                                                                  \
    Class::Class(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, #Class, &Delete##Class) {}
ZELK_CREDENTIALS_BUILDER(FacebookNetworkCredentialsBuilder)
ZELK_CREDENTIALS_BUILDER(DummyNetworkCredentialsBuilder)
ZELK_CREDENTIALS_BUILDER(VantuAccountNetworkCredentialsBuilder)
ZELK_CREDENTIALS_BUILDER(GoogleNetworkCredentialsBuilder)
#undef ZELK_CREDENTIALS_BUILDER

NetworkCredentials FacebookNetworkCredentialsBuilder::Create(const std::string& facebookAccessToken)
{
    return Built(Native::Zelk_FacebookNetworkCredentialsBuilder_Create(facebookAccessToken.c_str()));
}

NetworkCredentials DummyNetworkCredentialsBuilder::Create(const std::string& id)
{
    return Built(Native::Zelk_DummyNetworkCredentialsBuilder_Create(id.c_str()));
}

NetworkCredentials VantuAccountNetworkCredentialsBuilder::Create(const std::string& email, const std::string& password)
{
    return Built(Native::Zelk_VantuAccountNetworkCredentialsBuilder_Create(email.c_str(), password.c_str()));
}

NetworkCredentials GoogleNetworkCredentialsBuilder::Create(const std::string& googleAppClientId,
                                                           const std::string& googleAppClientSecret,
                                                           const std::string& googleServerAuthorizationCode,
                                                           const std::string& googleRedirectUri)
{
    return Built(Native::Zelk_GoogleNetworkCredentialsBuilder_Create_0(
        googleAppClientId.c_str(), googleAppClientSecret.c_str(), googleServerAuthorizationCode.c_str(),
        googleRedirectUri.c_str()));
}

NetworkCredentials GoogleNetworkCredentialsBuilder::Create(const std::string& googleAppClientId,
                                                           const std::string& googleAccessToken)
{
    return Built(
        Native::Zelk_GoogleNetworkCredentialsBuilder_Create_1(googleAppClientId.c_str(), googleAccessToken.c_str()));
}

GameCenterNetworkCredentialsBuilder::GameCenterNetworkCredentialsBuilder()
    : GameCenterNetworkCredentialsBuilder(Native::Zelk_new_GameCenterNetworkCredentialsBuilder(), true)
{}

GameCenterNetworkCredentialsBuilder::GameCenterNetworkCredentialsBuilder(void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeleteGameCenterBuilder)
{
    // The default constructor delegates here as well, so a new builder is connected without a step
    // of its own. For a null pointer there is no native builder to connect.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

NetworkCredentials GameCenterNetworkCredentialsBuilder::Create(const std::string& playerId, const std::string& bundleId,
                                                               const std::string& salt, const std::string& publicKeyUrl,
                                                               const std::string& signature, std::uint64_t timestamp)
{
    return Built(Native::Zelk_GameCenterNetworkCredentialsBuilder_Create(
        playerId.c_str(), bundleId.c_str(), salt.c_str(), publicKeyUrl.c_str(), signature.c_str(), timestamp));
}

void GameCenterNetworkCredentialsBuilder::Authenticate(AuthenticateSuccessCallback successCallback,
                                                       AuthenticateFailureCallback failureCallback)
{
    // Both callbacks are moved into BeginCall first, because the native call needs the cookie it
    // returns. That one cookie is passed twice below, so success and failure refer to the same
    // call.
    const Cookie cookie = BeginCall(std::move(successCallback), std::move(failureCallback));
    Native::Zelk_GameCenterNetworkCredentialsBuilder_Authenticate(Self(), cookie, cookie);
}

void GameCenterNetworkCredentialsBuilder::SwigDirectorConnect()
{
    // The directors are static and receive no object, which leaves the cookie as their only link
    // back to the call that started them.
    Native::Zelk_GameCenterNetworkCredentialsBuilder_director_connect(
        Self(), &SwigDirectorOnAuthenticateSuccessCallback, &SwigDirectorOnAuthenticateFailureCallback);
}

void GameCenterNetworkCredentialsBuilder::SwigDirectorOnAuthenticateSuccessCallback(Cookie cookie, void* credentials)
{
    // The wrapper does not own the native credentials and is gone once the callback returns. A
    // callback that wants to keep them must copy them, which makes an owned native object.
    DispatchOneShot<AuthenticateSuccessCallback>(
        cookie, ReleaseRule::Always,
        [&](const AuthenticateSuccessCallback& cb) { Invoke(cb, true, NetworkCredentials(credentials, false)); });
}

void GameCenterNetworkCredentialsBuilder::SwigDirectorOnAuthenticateFailureCallback(Cookie cookie, const char* message)
{
    DispatchOneShot<AuthenticateFailureCallback>(cookie, ReleaseRule::Always,
                                                 [&](const AuthenticateFailureCallback& cb) {
                                                     // Building a std::string from a null pointer is
                                                     // undefined, so a null message is replaced by the
                                                     // literal. The callback gets a copy, not the native
                                                     // buffer.
                                                     Invoke(cb, true, std::string(message != nullptr ? message : ""));
                                                 });
}

} // namespace Zelk
