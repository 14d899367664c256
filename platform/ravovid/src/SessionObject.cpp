#include "SessionObject.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "Behaviour.h"
#include "Environments.h"
#include "LibraryLog.h"
#include "NativeError.h"
#include "Signing.h"
#include "StandInClock.h"
#include "TokenSigner.h"

namespace ravovid
{
namespace
{
constexpr std::int64_t DEFAULT_TOKEN_LIFETIME_SECONDS = 3600;
constexpr std::int64_t DEFAULT_RENEW_BEFORE_SECONDS = 60;
constexpr std::size_t REFRESH_TOKEN_BYTES = 32;

enum SessionKind : std::size_t
{
    FAILURE = 0,
    FIND_PLAYERS,
    NEW_SESSION,
    UPDATE_TOKEN,
    ATTACH_REQUEST,
};

/// New sessions that no holder adopted yet; the library keeps them so that none is lost.
struct Nursery
{
    std::mutex mutex;
    std::vector<std::shared_ptr<SessionObject>> sessions;
};

Nursery& TheNursery()
{
    static Nursery nursery;
    return nursery;
}

std::atomic<std::uint64_t> s_nextSessionId{1};

std::int64_t Seconds(const char* key, std::int64_t fallback)
{
    return std::max<std::int64_t>(0, Behaviour::Value<std::int64_t>(key, fallback)) * 1000;
}

/// Which network an id type of the player search looks in (-1 for the account id itself).
std::int32_t NetworkOfIdType(std::int32_t idType)
{
    switch (idType)
    {
    case 1: return 0; // Facebook id
    case 2: return 1; // Game Center id
    case 3: return 2; // dummy id
    default: return -1;
    }
}
} // namespace

PlayerObject::PlayerObject(const PlayerObject& other)
    : NativeObject(other), m_session(other.m_session), m_keepAlive(other.m_session.lock())
{}

std::optional<Account> PlayerObject::CurrentAccount() const
{
    std::shared_ptr<SessionObject> session = m_session.lock();
    if (!session || !session->IsLoggedIn())
    {
        return std::nullopt;
    }
    AccountStore store = AccountStore::Load();
    Account* account = store.FindById(session->m_accountId);
    return account != nullptr ? std::optional<Account>(*account) : std::nullopt;
}

SessionObject& SessionObject::Create(const SessionParamsObject& params)
{
    std::shared_ptr<SessionObject> session(new SessionObject());
    session->m_params = params;
    session->m_sessionId = s_nextSessionId++;
    session->m_player.m_session = session;
    SessionObject* raw = session.get();
    CallbackQueue::AddTicker(raw, [raw] { raw->Tick(); });
    Nursery& nursery = TheNursery();
    std::lock_guard lock(nursery.mutex);
    nursery.sessions.push_back(std::move(session));
    return *raw;
}

std::shared_ptr<SessionObject> SessionObject::Adopt(void* address)
{
    std::shared_ptr<SessionObject> session = ObjectRegistry::Get<SessionObject>(address, "session").shared_from_this();
    Nursery& nursery = TheNursery();
    std::lock_guard lock(nursery.mutex);
    std::erase(nursery.sessions, session);
    return session;
}

SessionObject::~SessionObject()
{
    CallbackQueue::RemoveTicker(this);
}

std::optional<SessionError> SessionObject::Precheck(const char* operation) const
{
    if (Behaviour::IsOffline())
    {
        return SessionError::NetworkFailure;
    }
    const nlohmann::json scripted = Behaviour::Get("sessionErrors");
    if (scripted.is_object() && scripted.contains(operation) && scripted[operation].is_number_integer())
    {
        return static_cast<SessionError>(scripted[operation].get<std::int32_t>());
    }
    return std::nullopt;
}

void SessionObject::Fail(RavovidCookie cookie, SessionError error) const
{
    m_director.Post<FAILURE>(cookie, static_cast<std::int32_t>(error));
}

void SessionObject::Succeed(RavovidCookie cookie) const
{
    m_director.Post<NEW_SESSION>(cookie);
}

void SessionObject::RegisterPlayer(RavovidCookie onSuccess, RavovidCookie onFailure)
{
    if (std::optional<SessionError> error = Precheck("RegisterPlayer"))
    {
        return Fail(onFailure, *error);
    }
    if (IsLoggedIn())
    {
        return Fail(onFailure, SessionError::SessionAlreadyInitialized);
    }
    if (m_params.m_clientId.empty())
    {
        return Fail(onFailure, SessionError::InvalidParameters);
    }
    AccountStore store = AccountStore::Load();
    Account& account = store.Register();
    LibraryLog::Info("Registered account " + account.accountId);
    if (!BeginSession(store, account))
    {
        return Fail(onFailure, SessionError::OtherReason);
    }
    Succeed(onSuccess);
}

void SessionObject::Login(const NetworkCredentialsObject& credentials, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    if (std::optional<SessionError> error = Precheck("Login"))
    {
        return Fail(onFailure, *error);
    }
    AccountStore store = AccountStore::Load();
    Account* account = store.FindByNetwork(credentials.m_provider, credentials.m_userId);
    // Logging in with another network's credentials switches the session to that account.
    BeginFound(store, account, onSuccess, onFailure);
}

void SessionObject::Restore(const std::string* refreshToken, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    if (std::optional<SessionError> error = Precheck("Restore"))
    {
        return Fail(onFailure, *error);
    }
    if (IsLoggedIn())
    {
        return Fail(onFailure, SessionError::SessionAlreadyInitialized);
    }
    std::string token;
    if (refreshToken != nullptr)
    {
        token = *refreshToken;
    }
    else if (std::optional<StoredLogin> login = StoredLogin::Load())
    {
        token = login->refreshToken;
    }
    AccountStore store = AccountStore::Load();
    Account* account = token.empty() ? nullptr : store.FindByRefreshTokenHash(Signing::Hex(Signing::Sha256(token)));
    BeginFound(store, account, onSuccess, onFailure);
}

void SessionObject::BeginFound(AccountStore& store, Account* account, RavovidCookie onSuccess, RavovidCookie onFailure)
{
    if (account == nullptr)
    {
        return Fail(onFailure, SessionError::PlayerNotFound);
    }
    if (account->deleted)
    {
        return Fail(onFailure, SessionError::PlayerDeleted);
    }
    if (!BeginSession(store, *account))
    {
        return Fail(onFailure, SessionError::OtherReason);
    }
    Succeed(onSuccess);
}

void SessionObject::Attach(RavovidCookie handler, RavovidCookie onFailure)
{
    m_attachHandler = handler;
    if (handler == 0)
    {
        return Fail(onFailure, SessionError::InvalidParameters);
    }
    // The app's token is asked for in the next update, as the platform would ask it later.
    std::weak_ptr<SessionObject> weak = weak_from_this();
    CallbackQueue::Post([weak, handler, onFailure] {
        std::shared_ptr<SessionObject> session = weak.lock();
        if (!session || session->m_attachHandler != handler)
        {
            return;
        }
        RavovidTextRequestCallback request = std::get<ATTACH_REQUEST>(session->m_director.Current());
        if (request == nullptr)
        {
            return;
        }
        const std::string token = Boundary::TakeText(request(handler));
        std::optional<TokenClaims> claims = TokenSigner::Check(token, StandInClock::NowMillis());
        AccountStore store = AccountStore::Load();
        Account* account = claims ? store.FindById(claims->accountId) : nullptr;
        if (account == nullptr || account->deleted)
        {
            session->Fail(onFailure,
                          account == nullptr ? SessionError::InvalidParameters : SessionError::PlayerDeleted);
            return;
        }
        if (!session->BeginSession(store, *account))
        {
            session->Fail(onFailure, SessionError::OtherReason);
        }
    });
}

void SessionObject::FindPlayers(std::int32_t idType, const std::vector<std::string>& ids, RavovidCookie onSuccess,
                                RavovidCookie onFailure)
{
    if (std::optional<SessionError> error = Precheck("FindPlayers"))
    {
        return Fail(onFailure, *error);
    }
    if (!IsLoggedIn())
    {
        return Fail(onFailure, SessionError::NotAvailable);
    }
    AccountStore store = AccountStore::Load();
    auto found = std::make_shared<OtherPlayerDictObject>();
    const std::int32_t network = NetworkOfIdType(idType);
    for (const std::string& id : ids)
    {
        Account* account = network < 0 ? store.FindById(id) : store.FindByNetwork(network, id);
        if (account == nullptr || account->deleted)
        {
            continue;
        }
        auto other = std::make_unique<OtherPlayerObject>();
        other->m_playerId = account->accountId;
        other->m_data.m_public.Entries() = {account->publicData.begin(), account->publicData.end()};
        for (const auto& [provider, userId] : account->networks)
        {
            other->m_networks.Entries().emplace(provider, userId);
        }
        found->Entries().insert_or_assign(id, std::move(other));
    }
    m_director.Post<FIND_PLAYERS>(onSuccess, found);
}

void SessionObject::UpdateAccessToken(std::optional<std::pair<RavovidCookie, RavovidCookie>> cookies)
{
    const std::optional<SessionError> error =
        IsLoggedIn() ? Precheck("UpdateAccessToken") : std::optional<SessionError>(SessionError::NotAvailable);
    if (error)
    {
        if (cookies)
        {
            Fail(cookies->second, *error);
        }
        return;
    }
    IssueAccessToken();
    if (cookies)
    {
        m_director.Post<UPDATE_TOKEN>(cookies->first, std::make_shared<AccessTokenObject>(m_accessToken));
    }
}

bool SessionObject::BeginSession(AccountStore& store, Account& account)
{
    const std::string refreshToken = Signing::Hex(Signing::RandomBytes(REFRESH_TOKEN_BYTES));
    // The account takes the new token's hash first and keeps accepting the stored one, so that a kill
    // before the stored login is replaced leaves a login that still restores.
    const std::optional<StoredLogin> stored = StoredLogin::Load();
    account.previousRefreshTokenHash = stored && stored->accountId == account.accountId
                                           ? Signing::Hex(Signing::Sha256(stored->refreshToken))
                                           : account.refreshTokenHash;
    account.refreshTokenHash = Signing::Hex(Signing::Sha256(refreshToken));
    try
    {
        store.Save();
        StoredLogin{account.accountId, refreshToken}.Save();
    }
    catch (const NativeError& error)
    {
        LibraryLog::Error("Cannot keep the login of account " + account.accountId + ": " + error.what());
        return false;
    }
    m_refreshToken = refreshToken;
    m_accountId = account.accountId;
    m_sharedAccountId = account.sharedAccountId;
    IssueAccessToken();
    LibraryLog::Info("Session " + std::to_string(m_sessionId) + " logged in as account " + m_accountId);
    return true;
}

void SessionObject::IssueAccessToken()
{
    const std::int64_t now = StandInClock::NowMillis();
    m_accessToken.m_expiresAtMillis = now + Seconds("tokenLifetimeSeconds", DEFAULT_TOKEN_LIFETIME_SECONDS);
    m_accessToken.m_token = TokenSigner::Issue({m_accountId, m_sessionId, m_accessToken.m_expiresAtMillis});
    m_renewAtMillis =
        m_accessToken.m_expiresAtMillis - Seconds("tokenRenewBeforeSeconds", DEFAULT_RENEW_BEFORE_SECONDS);
}

void SessionObject::Tick()
{
    // Only a clock read and a comparison while nothing is due: this runs every frame.
    if (StandInClock::NowMillis() < m_renewAtMillis)
    {
        return;
    }
    if (Behaviour::IsOffline())
    {
        return;
    }
    IssueAccessToken();
    LibraryLog::Info("Access token of session " + std::to_string(m_sessionId) + " renewed");
}

std::string SessionObject::EncodedAppEnv() const
{
    const nlohmann::ordered_json env = {{"environment", Environments::Of(m_params.m_serverUrl)},
                                        {"clientId", m_params.m_clientId},
                                        {"version", m_params.m_clientVersion},
                                        {"channel", m_params.m_distributionChannel}};
    return Signing::Base64Url(env.dump());
}

std::shared_ptr<SessionObject> IdentityOf(void* identitySharedPtr)
{
    return ObjectRegistry::Get<IdentityHolder>(identitySharedPtr, "identity").m_session;
}

} // namespace ravovid
