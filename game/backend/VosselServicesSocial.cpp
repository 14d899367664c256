/*
 * Links the player's cloud account to a social network login and keeps that login across runs. A
 * link runs through LoginFB, which fills the user id and token, then CheckFacebookConnect, which
 * compares that id with the networks of the session's player and settles on a status, then
 * ReloadAfterLink, which turns the status into a reload or none. Unlinking goes through
 * DisconnectFB and wipes the same fields and stored values. The routines span many frames, so they
 * hold a Ref to the service and test it after waiting, before touching members again.
 */
#include <exception>
#include <map>

#include <fmt/format.h>

#include "backend/FBNetwork.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/Session.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/ProtectedKeyStore.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/Debug.h"
#include "framework/save/PlatformPreferences.h"

namespace
{
constexpr std::string_view KEY_FB_TOKEN = "LastFBAccessToken";
constexpr std::string_view KEY_FB_USER = "LastFBUserId";
constexpr std::string_view KEY_FB_FIRST_TIME = "FacebookConnectedFirstTime";

// Codes reach this function through casts from plain integers as well, so a value outside the enum
// is possible and falls through the switch to "Unknown".
const char* PlayerErrorName(Zelk::Player::ErrorCode code)
{
    switch (code)
    {
    case Zelk::Player::ErrorCode::ErrorInvalidParameters: return "ErrorInvalidParameters";
    case Zelk::Player::ErrorCode::ErrorConflict: return "ErrorConflict";
    case Zelk::Player::ErrorCode::ErrorDuplicateNetwork: return "ErrorDuplicateNetwork";
    case Zelk::Player::ErrorCode::ErrorNetworkFailure: return "ErrorNetworkFailure";
    case Zelk::Player::ErrorCode::ErrorInvalidAccessToken: return "ErrorInvalidAccessToken";
    case Zelk::Player::ErrorCode::ErrorOtherReason: return "ErrorOtherReason";
    }
    return "Unknown";
}

const char* ProviderName(Zelk::NetworkProvider provider)
{
    switch (provider)
    {
    case Zelk::NetworkProvider::ProviderFacebook: return "ProviderFacebook";
    case Zelk::NetworkProvider::ProviderGameCenter: return "ProviderGameCenter";
    case Zelk::NetworkProvider::ProviderDummy: return "ProviderDummy";
    case Zelk::NetworkProvider::ProviderVantuAccount: return "ProviderVantuAccount";
    case Zelk::NetworkProvider::ProviderGoogle: return "ProviderGoogle";
    }
    return "Unknown";
}

// Without a Vossel instance the answer is the dummy provider, so callers always have a provider to
// look up or log.
Zelk::NetworkProvider ConfiguredProvider()
{
    const Vossel* client = Vossel::Instance();
    return client != nullptr ? client->networkProvider : Zelk::NetworkProvider::ProviderDummy;
}

/// Whether a player call's callback came, and its failure code when it failed.
struct PlayerOutcome
{
    // Set by the success and the failure callback alike, since it is what ends the wait in
    // AddNetwork.
    bool done = false;
    // Stays empty after a success, so it tells the two endings apart once done is true.
    std::optional<Zelk::Player::ErrorCode> failure;
};
} // namespace

// Opens the store on first use and keeps it for later calls. The move of an old token happens only
// in that first call, so code that needs the token has to come through here rather than read the
// preferences.
engine::ProtectedKeyStore& VosselServices::KeyStore() const
{
    if (!m_keyStore)
    {
        m_keyStore = std::make_unique<engine::ProtectedKeyStore>(GetRuntime().GetApplication().PersistentDataPath());
        // A token an older installation kept in the plain preference store moves into the key store.
        engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
        if (preferences.HasKey(KEY_FB_TOKEN))
        {
            m_keyStore->SetString(KEY_FB_TOKEN, preferences.GetString(KEY_FB_TOKEN));
            // Saved before the old copy is deleted: if the run ends between the two steps the
            // token exists twice and the move is simply repeated, whereas the other order could
            // lose it.
            m_keyStore->Save();
            preferences.DeleteKey(KEY_FB_TOKEN);
            preferences.Save();
        }
    }
    return *m_keyStore;
}

// Answers only while the account is connected. An id that StoreFBSession wrote after a login that
// did not end in a link is therefore not reported.
std::string VosselServices::LastFBUserId() const
{
    return m_isFBConnected ? Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store().GetString(KEY_FB_USER)
                           : std::string();
}

// Removes both halves of the stored login, each from its own store. With the token gone, a later
// LoginFB(false) returns without contacting the network. The first-time mark is left in place, so
// linking again does not log a second sign-up.
void VosselServices::ResetLastFBSessionData()
{
    KeyStore().DeleteKey(KEY_FB_TOKEN);
    KeyStore().Save();
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    preferences.DeleteKey(KEY_FB_USER);
    preferences.Save();
}

// Writes the current members as they are, so m_fbAT and m_fbUserId must be filled first. The token
// goes to the key store and the user id to the plain preferences.
void VosselServices::StoreFBSession()
{
    KeyStore().SetString(KEY_FB_TOKEN, m_fbAT);
    KeyStore().Save();
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    preferences.SetString(KEY_FB_USER, m_fbUserId);
    preferences.Save();
}

// An empty result covers both a provider without a builder here and data the SDK rejected by
// throwing. Callers need a single test and no exception leaves this function.
std::optional<Zelk::NetworkCredentials> VosselServices::CreateNetworkCredentials(const std::string& data) const
{
    try
    {
        switch (ConfiguredProvider())
        {
        case Zelk::NetworkProvider::ProviderFacebook: return Zelk::FacebookNetworkCredentialsBuilder::Create(data);
        case Zelk::NetworkProvider::ProviderDummy: return Zelk::DummyNetworkCredentialsBuilder::Create(data);
        default: break;
        }
    }
    catch (const std::exception& error)
    {
        Vossel::DebugLog(fmt::format("The cloud SDK refused the social credentials: {}", error.what()), true);
    }
    return std::nullopt;
}

// Without force this is a silent login that needs a stored token; with force it goes on with an
// empty one. The outcome is read from m_isFBUserLoggedIn, which is cleared first so that an early
// return cannot leave the result of an earlier login standing.
engine::Routine VosselServices::LoginFB(bool force)
{
    m_isFBUserLoggedIn = false;
    const std::string stored = KeyStore().GetString(KEY_FB_TOKEN);
    if (stored.empty() && !force)
    {
        co_return;
    }
    const engine::Ref<VosselServices> self(this);
    Vossel* client = Vossel::Instance();
    FBNetwork* network = client != nullptr ? client->GetComponent<FBNetwork>() : nullptr;
    if (network == nullptr)
    {
        Vossel::DebugLog("No social network on the Vossel object", true);
        co_return;
    }
    // Both the service and the network component can be destroyed while the login waits, so each
    // gets its own reference to test afterwards.
    const engine::Ref<FBNetwork> social(network);
    co_await network->Login(stored);
    if (!self || !social)
    {
        co_return;
    }
    // Success is judged by whether the network now holds a token, as Login itself hands nothing
    // back here.
    const std::optional<socialnet::AccessToken> token = social->Network().CurrentAccessToken();
    if (!token)
    {
        m_fbUserId.clear();
        m_fbAT.clear();
        m_isFBUserLoggedIn = false;
        co_return;
    }
    m_fbUserId = token->userId;
    m_fbAT = token->tokenString;
    m_isFBUserLoggedIn = true;
    StoreFBSession();
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    // Needs an account that is already connected. In a first link CheckFacebookConnect sets that
    // flag only after this routine, so the record waits for a later login. The stored 1 then keeps
    // it from being logged again.
    if (m_isFBConnected && preferences.GetInt(KEY_FB_FIRST_TIME, 0) == 0)
    {
        // The sign-up record is a log line; no event is sent.
        Vantu::Debug::Log(
            fmt::format(R"(Social sign-up: {{"social_network":"facebook","social_id":"{}"}})", m_fbUserId));
        preferences.SetInt(KEY_FB_FIRST_TIME, 1);
        preferences.Save();
    }
}

// Replaces the session and logs in with the given credentials. The answer comes in two parts:
// succeeded, which the caller creates as false, and m_vosselErrorCode, which is 0 on success or
// the session error as a number.
engine::Routine VosselServices::LoginWithCredentials(const Zelk::NetworkCredentials& credentials,
                                                     std::shared_ptr<bool> succeeded)
{
    // The session of this player belongs to another social account: a new session for the one
    // that logged in.
    Init();
    // Shared with the callbacks, so they still write to valid memory if this routine is gone by
    // the time they run.
    auto done = std::make_shared<bool>(false);
    auto code = std::make_shared<Zelk::Session::ErrorCode>(Zelk::Session::ErrorCode::ErrorOtherReason);
    if (!m_session)
    {
        co_return;
    }
    m_session->Login(
        credentials, [done, succeeded] { *done = *succeeded = true; },
        [done, code](Zelk::Session::ErrorCode error) {
            *done = true;
            *code = error;
        });
    // Checked once per frame; one of the two callbacks has to run for the routine to finish.
    while (!*done)
    {
        co_await engine::NextFrame{};
    }
    m_vosselErrorCode = *succeeded ? 0 : static_cast<std::int32_t>(*code);
}

// Links the credentials to the current player. On return failure holds -1 for success or the
// player error as a number, which is why callers test for a value below 0.
engine::Routine VosselServices::AddNetwork(const Zelk::NetworkCredentials& credentials,
                                           std::shared_ptr<std::int32_t> failure)
{
    auto outcome = std::make_shared<PlayerOutcome>();
    // The shared pointer keeps the player alive while the request is pending, even if the session
    // is replaced meanwhile.
    const std::shared_ptr<Zelk::Player> player = m_session ? m_session->GetCurrentPlayer() : nullptr;
    if (!player)
    {
        *failure = static_cast<std::int32_t>(Zelk::Player::ErrorCode::ErrorOtherReason);
        co_return;
    }
    player->AddNetwork(
        credentials, [outcome] { outcome->done = true; },
        [outcome](Zelk::Player::ErrorCode code) {
            outcome->done = true;
            outcome->failure = code;
        });
    while (!outcome->done)
    {
        co_await engine::NextFrame{};
    }
    *failure = outcome->failure ? static_cast<std::int32_t>(*outcome->failure) : -1;
}

// Chooses by what the player has linked for the provider. With "A" logged in: linked "A" is the
// same user, linked "B" means a login as the player of "A", and nothing linked means "A" is added
// to the current player. A path that fails leaves the status at Unknown. LoginFB must have
// succeeded first, since its id and token are used here.
engine::Routine VosselServices::CheckFacebookConnect()
{
    const engine::Ref<VosselServices> self(this);
    UserLoginStatuses result = UserLoginStatuses::Unknown;
    const Zelk::NetworkProvider provider = ConfiguredProvider();
    // The player of this session is not kept: a switch disposes the session.
    const std::map<Zelk::NetworkProvider, std::string> networks = [this] {
        const std::shared_ptr<Zelk::Player> player = m_session ? m_session->GetCurrentPlayer() : nullptr;
        return player ? player->GetNetworks() : std::map<Zelk::NetworkProvider, std::string>();
    }();
    const auto linked = networks.find(provider);
    std::optional<Zelk::NetworkCredentials> credentials;
    // Credentials are needed only when something has to change; for the same user none are built
    // and no request is sent.
    if (linked == networks.end() || linked->second != m_fbUserId)
    {
        credentials = CreateNetworkCredentials(m_fbAT);
        if (!credentials)
        {
            Vantu::Debug::LogError(
                fmt::format("No credentials can be made for the login network {}", ProviderName(provider)));
        }
    }
    if (linked != networks.end() && linked->second == m_fbUserId)
    {
        m_isFBConnected = true;
        result = UserLoginStatuses::SameUser;
        Vantu::Debug::Log("Same User");
    }
    else if (credentials && linked != networks.end())
    {
        auto succeeded = std::make_shared<bool>(false);
        co_await LoginWithCredentials(*credentials, succeeded);
        if (!self)
        {
            co_return;
        }
        const auto code = static_cast<Zelk::Session::ErrorCode>(m_vosselErrorCode);
        if (*succeeded)
        {
            m_isLoggedIn = m_isFBConnected = true;
            result = UserLoginStatuses::SwitchedUser;
            Vantu::Debug::Log("Switched User to " + m_fbUserId);
        }
        else if (code == Zelk::Session::ErrorCode::ErrorPlayerNotFound)
        {
            // The new account has no player yet, so one is registered and the credentials are then
            // added to it. RegisterPlayer reports through m_isLoggedIn and m_vosselErrorCode.
            co_await RegisterPlayer();
            if (!self)
            {
                co_return;
            }
            if (!m_isLoggedIn)
            {
                Vantu::Debug::LogError(
                    std::string("Session.RegisterPlayer failed with error: ") +
                    VosselServices::SessionErrorName(static_cast<Zelk::Session::ErrorCode>(m_vosselErrorCode)));
            }
            else
            {
                auto failure = std::make_shared<std::int32_t>(-1);
                co_await AddNetwork(*credentials, failure);
                if (!self)
                {
                    co_return;
                }
                if (*failure < 0)
                {
                    m_isFBConnected = true;
                    result = UserLoginStatuses::NewUser;
                    Vantu::Debug::Log("New User");
                }
                else
                {
                    Vantu::Debug::LogError(std::string("Session.AddNetwork failed with error: ") +
                                           PlayerErrorName(static_cast<Zelk::Player::ErrorCode>(*failure)));
                }
            }
        }
        else
        {
            Vantu::Debug::LogError(std::string("Session.Login failed with error: ") +
                                   VosselServices::SessionErrorName(code));
        }
    }
    else if (credentials)
    {
        auto failure = std::make_shared<std::int32_t>(-1);
        co_await AddNetwork(*credentials, failure);
        if (!self)
        {
            co_return;
        }
        const auto code = static_cast<Zelk::Player::ErrorCode>(*failure);
        if (*failure < 0)
        {
            m_isFBConnected = true;
            result = UserLoginStatuses::UpgradedUser;
            Vantu::Debug::Log("Upgrade User");
        }
        else if (code == Zelk::Player::ErrorCode::ErrorConflict)
        {
            // On a conflict the current player is given up for the one these credentials log in
            // to, so an intended upgrade can end as SwitchedUser.
            auto succeeded = std::make_shared<bool>(false);
            co_await LoginWithCredentials(*credentials, succeeded);
            if (!self)
            {
                co_return;
            }
            if (*succeeded)
            {
                m_isLoggedIn = m_isFBConnected = true;
                result = UserLoginStatuses::SwitchedUser;
                Vantu::Debug::Log("Switched User to " + m_fbUserId);
            }
            else
            {
                Vantu::Debug::LogError(
                    std::string("Login with network credentials failed with error: ") +
                    VosselServices::SessionErrorName(static_cast<Zelk::Session::ErrorCode>(m_vosselErrorCode)));
            }
        }
        else
        {
            Vantu::Debug::LogError(std::string("Player.AddNetwork failed with error: ") + PlayerErrorName(code));
        }
    }
    m_userLoginStatus = result;
    if (m_isFBConnected)
    {
        StoreFBSession();
    }
}

// The network is removed from the player first, and local data is cleared only once that
// succeeded. After a failure the account still counts as connected and the stored login remains.
// The callback may run before this function returns, as it does when there is no player.
void VosselServices::DisconnectFB(std::function<void(bool)> onRemovedCallback)
{
    const std::shared_ptr<Zelk::Player> player = m_session ? m_session->GetCurrentPlayer() : nullptr;
    const Zelk::NetworkProvider provider = ConfiguredProvider();
    if (!player)
    {
        if (onRemovedCallback)
        {
            onRemovedCallback(false);
        }
        return;
    }
    const engine::Ref<VosselServices> self(this);
    player->RemoveNetwork(
        provider,
        [self, provider, onRemovedCallback] {
            if (self)
            {
                Vossel::DebugLog(std::string("Removed network from player networks: ") + ProviderName(provider));
                self->m_isFBConnected = false;
                self->m_fbUserId.clear();
                self->m_fbAT.clear();
                if (Vossel* client = Vossel::Instance())
                {
                    if (FBNetwork* network = client->GetComponent<FBNetwork>())
                    {
                        network->Network().LogOut();
                    }
                }
                self->ResetLastFBSessionData();
            }
            if (onRemovedCallback)
            {
                // True only if the service still existed and its login data was cleared.
                onRemovedCallback(static_cast<bool>(self));
            }
        },
        [provider, onRemovedCallback](Zelk::Player::ErrorCode code) {
            if (onRemovedCallback)
            {
                onRemovedCallback(false);
            }
            Vossel::DebugLog(fmt::format("Failed to remove network {} from player networks: {}", ProviderName(provider),
                                         PlayerErrorName(code)));
        });
}

// Returns whether a reload was started. UpgradedUser while logged in gives false, as the player is
// unchanged; SwitchedUser gives true, and so does Unknown once the session is no longer logged in.
bool VosselServices::ReloadAfterLink()
{
    // A link that failed with the session still logged in goes on with the same player, so that a
    // link failing at every login does not reload the game at every login.
    if (m_userLoginStatus != UserLoginStatuses::NewUser && m_userLoginStatus != UserLoginStatuses::SwitchedUser &&
        m_isLoggedIn)
    {
        return false;
    }
    // Indexed by the number of the status, so the names must keep the order of UserLoginStatuses
    // and a new status needs an entry here.
    static constexpr const char* NAMES[] = {"Unknown", "NotRegistered", "SameUser",
                                            "NewUser", "SwitchedUser",  "UpgradedUser"};
    Vossel::DebugLog(std::string("UserLoginStatus: ") + NAMES[static_cast<int>(m_userLoginStatus)] + " -> reload game");
    if (m_isLoggedIn)
    {
        // The save data takes the player the game now belongs to, so that the relogin restores it.
        onLoggedIn.Invoke(Vantu::LoginNotice{GetAccountId(), GetCustomerId(), std::string()});
    }
    ReloadGame();
    return true;
}

// Unlinks when connected and links otherwise. A refused call still runs onDone, so a caller
// waiting on it is released.
void VosselServices::ToggleAccountLink(std::function<void()> onDone)
{
    if (m_isLoginInProgress || !m_isLoggedIn || m_isLinkInProgress)
    {
        Vossel::DebugLog("The account link waits for a login or for the running link", true);
        if (onDone)
        {
            onDone();
        }
        return;
    }
    if (!m_isFBConnected)
    {
        StartCoroutine(LinkAccount(std::move(onDone)));
        return;
    }
    // Set before DisconnectFB because its callback can run at once and clear the flag; set
    // afterwards, it would stay true and block later toggles.
    m_isLinkInProgress = true;
    const engine::Ref<VosselServices> self(this);
    DisconnectFB([self, onDone](bool) {
        if (self)
        {
            self->m_isLinkInProgress = false;
        }
        if (onDone)
        {
            onDone();
        }
    });
}

// onDone runs when the link ends without a reload, including a failed login. It is not run when
// the game reloads or the service is gone.
engine::Routine VosselServices::LinkAccount(std::function<void()> onDone)
{
    const engine::Ref<VosselServices> self(this);
    m_isLinkInProgress = true;
    co_await LoginFB(true);
    // The reference is tested first, since reading the member of a destroyed service would be
    // invalid.
    if (self && m_isFBUserLoggedIn)
    {
        co_await CheckFacebookConnect();
        if (self && ReloadAfterLink())
        {
            m_isLinkInProgress = false;
            co_return;
        }
    }
    if (!self)
    {
        co_return;
    }
    m_isLinkInProgress = false;
    if (onDone)
    {
        onDone();
    }
}
