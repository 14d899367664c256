#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/IServerLogin.h"
#include "cloud_sdk/core/Session.h"
#include "engine/core/Routine.h"
#include "framework/assets/IRemoteAssets.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/AppConfigData.h"

namespace Zelk
{
class Analytics;
class AppConfiguration;
class Assets;
class ErasureDialog;
class IdentitySessionParameters;
class Session;
class TosDialog;
} // namespace Zelk

namespace Zelk
{
class NetworkCredentials;
}

namespace Vantu::IO
{
class UserPrefs;
}

namespace engine
{
class ProtectedKeyStore;
}

class VosselAds;
class VosselPayments;
class VosselRemoteAssets;

/// The login step last entered, as the system state shows it.
enum class VosselState
{
    NA = 0,
    Register = 1,
    Restore = 2,
    LoginFB = 3,
    ConnectFB = 4,
    Ads = 5,
    Payments = 6,
};

/// The outcome of the login step last entered.
enum class VosselErrorStatus
{
    NA = 0,
    Running = 1,
    Success = 2,
    Error = 3,
};

/// The login to the backend platform, on the child object of `Vossel`: it owns the identity
/// session of the current login with its services (remote assets, analytics, app configuration,
/// ads, the compliance dialogs), restores the stored login or registers a new player, waits for the
/// save data, asks the erasure and terms dialogs, loads the app configuration and starts ads and
/// payments. It is the framework's login service and the meta managers' configuration source.
class VosselServices : public Vantu::MonoBehaviour,
                       public Vantu::ILoginService,
                       public TamselMeta::IAppConfigSource,
                       public Networking::IServerLogin
{
public:
    using AppConfigStatus = Vantu::AppConfigStatus;

    enum class UserLoginStatuses
    {
        Unknown = 0,
        NotRegistered = 1,
        SameUser = 2,
        NewUser = 3,
        SwitchedUser = 4,
        UpgradedUser = 5,
    };

    /// How long a login waits for the save data before it reloads the game (unscaled seconds).
    static constexpr double SAVE_DATA_WAIT_SECONDS = 20.0;

    VosselServices();
    ~VosselServices() override;

    /// Wiring (content): the assets whose records make the built-in configuration.
    std::vector<const TamselMeta::IConfigContainer*> builtInConfigContainers;

    /// Starts the `Vossel` client this object belongs to; logs an error when there is none.
    void StartClient() override;
    /// True when the session is logged in and no login runs.
    bool IsLoggedIn() const override { return m_isLoggedIn && !m_isLoginInProgress; }
    bool IsLoginInProgress() const override { return m_isLoginInProgress; }
    UserLoginStatuses UserLoginStatus() const { return m_userLoginStatus; }
    /// The session's account id; empty without a session (and asserted while not logged in).
    virtual std::string GetAccountId() const;
    /// The backend customer id of the session's current player; empty when there is none.
    virtual std::string GetCustomerId() const;
    /// The session's access token; empty without a session. Never logged.
    std::string GetAccessToken() const override;
    /// The session's encoded app environment; empty without a session.
    std::string GetAppEnv() const override;

    /// The service objects of the current login; null before the first login.
    Zelk::Session* Session() const { return m_session.get(); }
    Zelk::Assets* Assets() const { return m_assets.get(); }
    Zelk::Analytics* Analytics() const { return m_analytics.get(); }
    Zelk::AppConfiguration* AppConfig() const { return m_appConfig.get(); }
    /// The remote assets of the current login as the asset users see them; null before the first.
    Vantu::IRemoteAssets* RemoteAssets() const;
    VosselAds* Ads() const { return m_vosselAds.get(); }
    VosselPayments* Payments() const { return m_vosselPayments; }
    /// The number of backend logins counted for the current user.
    int SessionCount() const;
    /// The backend player has the social account linked.
    bool IsFBConnected() const { return m_isFBConnected; }
    /// The last social login step found a logged-in social user.
    bool IsFBUserLoggedIn() const { return m_isFBUserLoggedIn; }
    /// The stored social user id while linked, else empty.
    std::string LastFBUserId() const;

    /// The social login step: runs only with a stored social token or when forced; on a logged-in
    /// social user keeps its id and token (also stored).
    engine::Routine LoginFB(bool force);
    /// The account link after a successful social login: same user, upgraded (linked now),
    /// switched to the player who owns the social account, or a new player for it; the result
    /// goes to UserLoginStatus (Unknown on a failure).
    engine::Routine CheckFacebookConnect();
    /// Removes the social network from the current player and forgets the social session.
    void DisconnectFB(std::function<void(bool)> onRemovedCallback);
    /// Credentials of the configured login network from a text; none for a network that has no
    /// builder from a text (or when the SDK refuses the text).
    std::optional<Zelk::NetworkCredentials> CreateNetworkCredentials(const std::string& data) const;
    /// The name of a session error code.
    static const char* SessionErrorName(Zelk::Session::ErrorCode code);
    /// Forgets the stored social token and user id.
    void ResetLastFBSessionData();
    /// The settings popup's link button: unlinks when linked; else a forced social login and the
    /// link, and a reload of the game when the game now belongs to another player. Tells onDone
    /// once it has ended (not after a reload).
    void ToggleAccountLink(std::function<void()> onDone);
    /// A link the settings button started is running.
    bool IsAccountLinkInProgress() const { return m_isLinkInProgress; }

    /// The source of the app configuration of the last login.
    AppConfigStatus CurrentAppConfigStatus() const override { return m_appConfigStatus; }
    const TamselMeta::AppConfigData* GetAppConfigData() const override
    {
        return m_appConfigData ? &*m_appConfigData : nullptr;
    }
    const TamselMeta::AppConfigData* AppConfigData() const { return GetAppConfigData(); }
    bool IsAppConfigFetched() const override { return m_appConfigStatus == AppConfigStatus::Fetched; }
    PaymentStatus CurrentPaymentStatus() const override;

    /// The parameter block every new session is made from (set by `Vossel`).
    void SetSessionParameters(const Zelk::IdentitySessionParameters& parameters);
    /// The first login of the run: an empty configuration, the payments component found, the
    /// login routine started.
    void StartLogin();
    /// Logs in again: with `force` first marks the client not logged in. Does nothing while
    /// logged in (unforced) or while a login runs; else logs "RetryLogin" and starts the login.
    void RetryLogin(bool force) override;

    /// The app-configuration step of a login: a fetch when the session has an access token, else
    /// (or when the fetch fails) the cached copy, else the built-in one; tells onAppConfigFetched
    /// unless no configuration is left.
    engine::Routine LoadAppConfigData();
    /// Reads the cached configuration of the current user, or builds, installs and caches the
    /// built-in one when there is none; an unreadable cache leaves the status None.
    void LoadCachedAppConfigData();
    /// Takes a configuration text and its signature; false (status None) for a text that is no
    /// configuration.
    bool SetAppConfigData(std::string_view json, std::string_view signature);
    /// Builds the built-in configuration from the configuration assets, signs it, installs and
    /// caches it (status Cached).
    void UseBuiltItAppConfig();
    /// The built-in configuration's text, signed with the environment's app secret.
    TamselMeta::AppConfigData BuildBundledAppConfig(std::string& json) const;
    /// Empties the configuration and sets the status None.
    void ResetAppConfigData();

    /// The signature of a configuration text under an app secret: HMAC-SHA256 over the unpadded
    /// Base64 of the text, keyed by the secret padded with "=" to 32 characters, in unpadded
    /// Base64url. Never logs the secret.
    static std::string CalculateSignature(std::string_view contents, std::string_view secret);
    /// The same under the environment's app secret.
    static std::string CalculateSignature(std::string_view contents);
    /// Base64 with "-" and "_" for "+" and "/"; the padding stays.
    static std::string Base64URLEncode(std::string_view content);

    /// What the system state is made of, one field a digit.
    struct SystemState
    {
        bool hasRestorableSession = false;
        bool isLoggedIn = false;
        bool isLoginInProgress = false;
        bool isSocialConnected = false;
        bool isSocialUserLoggedIn = false;
        VosselState state = VosselState::NA;
        VosselErrorStatus status = VosselErrorStatus::NA;
        std::int32_t errorCode = 0;
        AppConfigStatus appConfigStatus = AppConfigStatus::None;
    };
    /// The seven digits of a state, without separators; "0000000" before any login.
    static std::string FormatSystemState(const SystemState& state);
    /// The client's current system state, for support reports.
    std::string GetSystemState() const;
    /// Records the step that reports and how it stands (the error code of a failed restore or
    /// registration, else 0).
    void SetVosselState(VosselState state, VosselErrorStatus status, std::int32_t errorCode);

protected:
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Init();
    void Cleanup();
    engine::Routine DoLogin();
    engine::Routine RestoreSession();
    engine::Routine RegisterPlayer();
    engine::Routine CheckGDPR();
    void OpenTOSDialog(const std::shared_ptr<bool>& waiting);
    /// Ends the login in a game reload: not logged in, no listeners called.
    void ReloadGame();
    void DeleteCurrentUser();
    Vantu::IO::UserPrefs* Prefs() const;
    engine::ProtectedKeyStore& KeyStore() const;
    void StoreFBSession();
    /// The link's relogin with social credentials on a new session; false when it failed.
    engine::Routine LoginWithCredentials(const Zelk::NetworkCredentials& credentials, std::shared_ptr<bool> succeeded);
    engine::Routine AddNetwork(const Zelk::NetworkCredentials& credentials, std::shared_ptr<std::int32_t> failure);
    engine::Routine LinkAccount(std::function<void()> onDone);
    /// After a link: reloads the game (true) when it now belongs to another player or the session
    /// was lost.
    bool ReloadAfterLink();
    /// The current user's data folder; empty without save data.
    std::filesystem::path UserDataFolder() const;

    std::unique_ptr<Zelk::IdentitySessionParameters> m_zelkParams;
    std::unique_ptr<Zelk::Session> m_session;
    std::unique_ptr<Zelk::Assets> m_assets;
    std::unique_ptr<VosselRemoteAssets> m_remoteAssets;
    std::unique_ptr<Zelk::Analytics> m_analytics;
    std::unique_ptr<Zelk::AppConfiguration> m_appConfig;
    std::unique_ptr<Zelk::ErasureDialog> m_erasureDialog;
    std::unique_ptr<Zelk::TosDialog> m_tosDialog;
    std::unique_ptr<VosselAds> m_vosselAds;
    VosselPayments* m_vosselPayments = nullptr;
    std::optional<TamselMeta::AppConfigData> m_appConfigData;
    AppConfigStatus m_appConfigStatus = AppConfigStatus::None;
    UserLoginStatuses m_userLoginStatus = UserLoginStatuses::Unknown;
    bool m_isLoggedIn = false;
    bool m_isLoginInProgress = false;
    bool m_isFBConnected = false;
    bool m_isFBUserLoggedIn = false;
    bool m_isLinkInProgress = false;
    std::string m_fbUserId;
    std::string m_fbAT;
    mutable std::unique_ptr<engine::ProtectedKeyStore> m_keyStore;
    bool m_playerDeleted = false;
    /// The last restore failed because the stored login names no player (ErrorPlayerNotFound):
    /// no later start could restore it either.
    bool m_restoreLost = false;
    VosselState m_vosselState = VosselState::NA;
    VosselErrorStatus m_vosselErrorStatus = VosselErrorStatus::NA;
    std::int32_t m_vosselErrorCode = 0;
};
