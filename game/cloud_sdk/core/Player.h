#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/NetworkCredentials.h"
#include "cloud_sdk/core/PlayerData.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

class IdentitySessionBase;

/// The player account behind a logged-in identity: its ids, its linked login networks and its
/// profile data. Held by shared pointer (Session::GetCurrentPlayer), a player lives until its
/// outstanding calls end, also when the caller lets it go.
///
/// Warning: the identity session must outlive the player.
class Player : public ServiceProxy<Player>, public std::enable_shared_from_this<Player>
{
public:
    static constexpr const char* CLASS_NAME = "Player";

    enum class ErrorCode : std::int32_t
    {
        ErrorInvalidParameters = 0,
        /// The network account already belongs to another player.
        ErrorConflict = 1,
        ErrorDuplicateNetwork = 2,
        ErrorNetworkFailure = 3,
        ErrorInvalidAccessToken = 4,
        ErrorOtherReason = 5,
    };

    struct SuccessCallback : CallbackKind<SuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Player+SuccessCallback";
    };
    struct FailureCallback : CallbackKind<FailureCallback, void(ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Player+FailureCallback";
    };

    /// Wraps a native player of the identity; owns it when cMemoryOwn.
    Player(IdentitySessionBase& identity, void* cPtr, bool cMemoryOwn);
    /// A new, owned player of the identity; raises a pending native error.
    explicit Player(IdentitySessionBase& identity);
    /// A new, owned copy keeping the other's identity; raises a pending native error.
    Player(const Player& other);

    /// Links the network account of the credentials; raises a pending native error.
    void AddNetwork(const NetworkCredentials& credentials, SuccessCallback onSuccess, FailureCallback onFailure);
    void RemoveNetwork(NetworkProvider network, SuccessCallback onSuccess, FailureCallback onFailure);
    /// Stores the profile record (absent passes 0); raises a pending native error.
    void SetData(const PlayerData* data, SuccessCallback onSuccess, FailureCallback onFailure);
    std::string GetPlayerId() const;
    /// The id that stays the same from one login to the next.
    std::string GetCustomerId() const;
    bool IsMigrated() const;
    /// A copy of the linked networks: the player's user id in each.
    std::map<NetworkProvider, std::string> GetNetworks() const;
    /// A new owned copy of the profile record.
    PlayerData GetData() const;
    IdentitySessionBase& IdentitySession() const { return *m_identitySession; }

    void SwigDirectorConnect();

private:
    static void SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode);
    static void SwigDirectorOnSuccessCallback(Cookie cookie);

    IdentitySessionBase* m_identitySession;
};

} // namespace Zelk
