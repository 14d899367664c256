#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cloud_sdk/core/AccessToken.h"
#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/NetworkCredentials.h"
#include "cloud_sdk/core/OtherPlayer.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/core/SessionSharedPtr.h"

namespace Zelk
{

class Player;

/// The logged-in identity of the player at the backend platform. It registers a new account,
/// restores the login stored on the device or logs in with a network's credentials, and then answers
/// the account id, the access token and the encoded app environment.
///
/// The native session is held by shared pointers: the session owns one as a session and, through its
/// identity base, one as an identity; every service built from it copies the identity one, so the
/// native session lives until its last holder goes. Dispose the services before the session.
/// The session's own native pointer, disposed flag and call records are apart from the base's.
class Session : public IdentitySessionBase, public ServiceProxy<Session>
{
public:
    static constexpr const char* CLASS_NAME = "Session";

    enum class ErrorCode : std::int32_t
    {
        ErrorInvalidParameters = 0,
        ErrorPlayerNotFound = 1,
        ErrorPlayerDeleted = 2,
        ErrorNotAvailable = 3,
        ErrorNetworkFailure = 4,
        ErrorSessionAlreadyInitialized = 5,
        ErrorBanned = 6,
        ErrorOtherReason = 7,
    };
    /// The kind of ids given to FindPlayers.
    enum class IdType : std::int32_t
    {
        PlayerId = 0,
        FacebookId = 1,
        GameCenterId = 2,
        DummyId = 3,
    };

    struct FailureCallback : CallbackKind<FailureCallback, void(ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Session+FailureCallback";
    };
    /// The players found, as owned copies keyed by the id asked for.
    struct FindPlayersSuccessCallback
        : CallbackKind<FindPlayersSuccessCallback, void(const std::map<std::string, OtherPlayer>& players)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Session+FindPlayersSuccessCallback";
    };
    struct NewSessionSuccessCallback : CallbackKind<NewSessionSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Session+NewSessionSuccessCallback";
    };
    /// The renewed token, as an owned copy.
    struct UpdateAccessTokenCallback : CallbackKind<UpdateAccessTokenCallback, void(AccessToken accessToken)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Session+UpdateAccessTokenCallback";
    };
    /// Answers a fresh attached token when the native side asks for one.
    struct AttachedTokenUpdateRequestedCallback : CallbackKind<AttachedTokenUpdateRequestedCallback, std::string()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Session+AttachedTokenUpdateRequestedCallback";
    };

    /// A new native session from the parameters; raises a pending native error.
    explicit Session(const IdentitySessionParameters& parameters);
    /// Takes over a holder of a native session pointer (one from a migration, say).
    explicit Session(std::unique_ptr<SessionSharedPtr> sharedPtr);
    ~Session() override;

    /// Disconnects the native session, frees both shared pointers and releases every call record and
    /// the attach handler; a second call does nothing.
    void Dispose();
    bool IsDisposed() const { return ServiceProxy::IsDisposed(); }
    /// The plain native session, 0 once disposed.
    void* SessionCPtr() const { return ServiceProxy::UncheckedSelf(); }
    /// The owning session shared pointer. Warning: only valid while the session is not disposed.
    const SessionSharedPtr& SharedPtr() const;
    using IdentitySessionBase::SharedPtr;

    void RegisterPlayer(NewSessionSuccessCallback onSuccess, FailureCallback onFailure);
    /// Logs in as the account linked to the credentials; raises a pending native error.
    void Login(const NetworkCredentials& credentials, NewSessionSuccessCallback onSuccess, FailureCallback onFailure);
    /// Restores the login stored on the device.
    void Restore(NewSessionSuccessCallback onSuccess, FailureCallback onFailure);
    /// Restores with an explicit refresh token; raises a pending native error.
    void Restore(const std::string& refreshToken, NewSessionSuccessCallback onSuccess, FailureCallback onFailure);
    /// Attaches the session to a token the app supplies through the handler (none passes 0).
    void Attach(AttachedTokenUpdateRequestedCallback onAttachedTokenUpdateRequested, FailureCallback onFailure);
    /// Whether a login is stored on the device.
    static bool HasRestorableSession();
    /// A new borrowed proxy of the logged-in player on every call. Its outstanding calls keep it alive.
    std::shared_ptr<Player> GetCurrentPlayer();
    void FindPlayers(IdType type, const std::vector<std::string>& ids, FindPlayersSuccessCallback onSuccess,
                     FailureCallback onFailure);
    std::string GetRefreshToken() const;
    /// A new owned token, valid after the session is disposed.
    AccessToken GetAccessToken() const;
    void UpdateAccessToken(UpdateAccessTokenCallback onSuccess, FailureCallback onFailure);
    void UpdateAccessToken();
    std::string GetEncodedAppEnv() const;
    /// The environment the parameters select; raises a pending native error.
    static std::string GetEnvironment(const IdentitySessionParameters& parameters);
    std::uint64_t GetSessionId() const;

    std::string GetAccountId() const override;
    std::string GetSharedAccountId() const override;
    std::string GetAccessTokenString() const override;
    /// A new owned copy of the session's parameter block.
    IdentitySessionParameters GetParams() const override;

    void SwigDirectorConnect();

protected:
    // The proxy's own Dispose(bool) stays reachable beside the public Dispose().
    using ServiceProxy::Dispose;

private:
    friend class ServiceProxy<Session>;

    void DisposeSession(bool disposing);
    void* Native() const { return ServiceProxy::Self(); }

    static void SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode);
    static void SwigDirectorOnFindPlayersSuccessCallback(Cookie cookie, void* players);
    static void SwigDirectorOnNewSessionSuccessCallback(Cookie cookie);
    static void SwigDirectorOnUpdateAccessTokenCallback(Cookie cookie, void* accessToken);
    static char* SwigDirectorOnAttachedTokenUpdateRequestedCallback(Cookie cookie);

    std::unique_ptr<SessionSharedPtr> m_sessionSharedPtr;
};

} // namespace Zelk
