#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "AccountStore.h"
#include "Director.h"
#include "IdentityRecords.h"

namespace ravovid
{

class SessionObject;

/// The error codes of the session's failure callback.
enum class SessionError : std::int32_t
{
    InvalidParameters = 0,
    PlayerNotFound = 1,
    PlayerDeleted = 2,
    NotAvailable = 3,
    NetworkFailure = 4,
    SessionAlreadyInitialized = 5,
    Banned = 6,
    OtherReason = 7,
};

/// The error codes of the player's failure callback.
enum class PlayerError : std::int32_t
{
    InvalidParameters = 0,
    Conflict = 1,
    DuplicateNetwork = 2,
    NetworkFailure = 3,
    InvalidAccessToken = 4,
    OtherReason = 5,
};

/// The player behind a session: the session's own one (borrowed by the binding) or an owned one made
/// from an identity, which keeps the session alive.
class PlayerObject : public NativeObject
{
public:
    PlayerObject() = default;
    PlayerObject(const PlayerObject& other);
    const char* ClassName() const override { return "Player"; }

    /// The logged-in account of the session, or nothing.
    std::optional<Account> CurrentAccount() const;

    std::weak_ptr<SessionObject> m_session;
    std::shared_ptr<SessionObject> m_keepAlive;
    NetworkProviderDictObject m_networks;
    Director<RavovidCodeCallback, RavovidCookieCallback> m_director;
};

/// One identity session. Held by shared pointers only (the holders below), so that it lives until
/// its last holder, the binding's or a service's, lets it go.
class SessionObject : public NativeObject, public std::enable_shared_from_this<SessionObject>
{
public:
    /// A new session from the parameters, kept by the library until a holder adopts it.
    static SessionObject& Create(const SessionParamsObject& params);
    /// The session at the address, as a shared pointer (adopting a new one).
    static std::shared_ptr<SessionObject> Adopt(void* address);

    SessionObject(const SessionObject&) = delete;
    SessionObject& operator=(const SessionObject&) = delete;
    ~SessionObject() override;
    const char* ClassName() const override { return "Session"; }

    void RegisterPlayer(RavovidCookie onSuccess, RavovidCookie onFailure);
    void Login(const NetworkCredentialsObject& credentials, RavovidCookie onSuccess, RavovidCookie onFailure);
    /// With the stored login (refreshToken null) or with the given refresh token.
    void Restore(const std::string* refreshToken, RavovidCookie onSuccess, RavovidCookie onFailure);
    void Attach(RavovidCookie handler, RavovidCookie onFailure);
    void FindPlayers(std::int32_t idType, const std::vector<std::string>& ids, RavovidCookie onSuccess,
                     RavovidCookie onFailure);
    /// Renews the access token; with callbacks it answers the new token or the failure.
    void UpdateAccessToken(std::optional<std::pair<RavovidCookie, RavovidCookie>> cookies);
    /// Starts the session on an account that exists and is not deleted: new refresh token, stored
    /// login, new access token. False, with a logged error and no session, when the state folder
    /// cannot keep the login.
    bool BeginSession(AccountStore& store, Account& account);
    /// Begins the session of the account a login found; a missing or deleted one fails the call.
    void BeginFound(AccountStore& store, Account* account, RavovidCookie onSuccess, RavovidCookie onFailure);

    bool IsLoggedIn() const { return !m_accountId.empty(); }
    std::string EncodedAppEnv() const;

    SessionParamsObject m_params;
    std::uint64_t m_sessionId = 0;
    std::string m_accountId;
    std::string m_sharedAccountId;
    std::string m_refreshToken;
    AccessTokenObject m_accessToken;
    PlayerObject m_player;
    VariantDictObject m_profile;
    Director<RavovidCodeCallback, RavovidObjectCallback, RavovidCookieCallback, RavovidObjectCallback,
             RavovidTextRequestCallback>
        m_director;
    RavovidCookie m_attachHandler = 0;

private:
    SessionObject() = default;
    /// The failure a call meets before it does anything: the offline switch, a scripted code for the
    /// operation ("sessionErrors"), or nothing.
    std::optional<SessionError> Precheck(const char* operation) const;
    void Fail(RavovidCookie cookie, SessionError error) const;
    void Succeed(RavovidCookie cookie) const;
    void IssueAccessToken();
    void Tick();

    std::int64_t m_renewAtMillis = INT64_MAX;
};

/// A native shared pointer to a session; the caller frees it with its free entry.
class SessionHolder : public NativeObject
{
public:
    explicit SessionHolder(std::shared_ptr<SessionObject> session) : m_session(std::move(session)) {}
    const char* ClassName() const override { return "SessionSharedPtr"; }
    std::shared_ptr<SessionObject> m_session;
};

/// A native shared pointer to a session seen as its identity; services copy it.
class IdentityHolder : public NativeObject
{
public:
    explicit IdentityHolder(std::shared_ptr<SessionObject> session) : m_session(std::move(session)) {}
    const char* ClassName() const override { return "IdentitySessionBaseSharedPtr"; }
    std::shared_ptr<SessionObject> m_session;
};

/// The session an identity holder address points to; raises for an absent or stale one.
std::shared_ptr<SessionObject> IdentityOf(void* identitySharedPtr);

} // namespace ravovid
