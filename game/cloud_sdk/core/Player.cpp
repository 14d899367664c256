/*
 * Binds a native player to its identity session and turns its asynchronous calls into callbacks. A
 * call with handlers stores both under one cookie through BeginCall and passes that cookie to the
 * native side. The native side hands it back to one of the two static director callbacks, which
 * looks up the handler and invokes it. The getters need no cookie and return their values
 * directly.
 */
#include "cloud_sdk/core/Player.h"

#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeletePlayer(void* cPtr)
{
    Native::Zelk_delete_Player(cPtr);
}
} // namespace

Player::Player(IdentitySessionBase& identity, void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeletePlayer), m_identitySession(&identity)
{
    // A wrapper around null stays unconnected, as there is no native object to take the callbacks.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

Player::Player(IdentitySessionBase& identity)
    : Player(identity, Native::Zelk_new_Player_0(identity.SharedPtr().CPtr()), true)
{
    // A failed creation is raised before the connect below, which needs a valid native player.
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

Player::Player(const Player& other)
    : ServiceProxy(Native::Zelk_new_Player_1(other.UncheckedSelf()), true, &DeletePlayer),
      std::enable_shared_from_this<Player>(),
      m_identitySession(other.m_identitySession)
{
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

void Player::AddNetwork(const NetworkCredentials& credentials, SuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    // The cookie goes in twice, once for each outcome, so success and failure both lead back to
    // the same call record.
    Native::Zelk_Player_AddNetwork(Self(), getCPtr(&credentials), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Player::RemoveNetwork(NetworkProvider network, SuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Player_RemoveNetwork(Self(), static_cast<std::int32_t>(network), cookie, cookie);
}

void Player::SetData(const PlayerData* data, SuccessCallback onSuccess, FailureCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_Player_SetData(Self(), getCPtr(data), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

std::string Player::GetPlayerId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Player_GetPlayerId(Self()));
}

std::string Player::GetCustomerId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Player_GetCustomerId(Self()));
}

bool Player::IsMigrated() const
{
    return Native::Zelk_Player_IsMigrated(Self()) != 0;
}

std::map<NetworkProvider, std::string> Player::GetNetworks() const
{
    return SwigTypeExtensions::ToDictionary(NetworkProviderDict(Native::Zelk_Player_GetNetworks(Self()), false));
}

PlayerData Player::GetData() const
{
    // The true makes the returned PlayerData the owner, so it deletes the native record when it is
    // destroyed.
    return PlayerData(Native::Zelk_Player_GetData(Self()), true);
}

void Player::SwigDirectorConnect()
{
    Native::Zelk_Player_director_connect(Self(), &SwigDirectorOnFailureCallback, &SwigDirectorOnSuccessCallback);
}

void Player::SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode)
{
    // The function is static because the native side gets a plain function pointer; the cookie
    // alone identifies the call.
    DispatchOneShot<FailureCallback>(cookie, ReleaseRule::Always, [&](const FailureCallback& cb) {
        // The number is cast unchecked: 1 arrives as ErrorConflict, and a number outside the enum
        // reaches the handler unchanged.
        Invoke(cb, false, static_cast<ErrorCode>(errorCode));
    });
}

void Player::SwigDirectorOnSuccessCallback(Cookie cookie)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, false); });
}

} // namespace Zelk
