#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/IServerLogin.h"
#include "engine/core/Routine.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/AppConfigData.h"

/// The backend client's session services, on the child object of `Vossel`: the framework's login
/// service and the meta managers' configuration source. There is no backend platform behind it
/// yet: every login attempt ends "not logged in", and then delivers a configuration made from the
/// configuration assets, reported as cached, so that the game starts offline.
class VosselServices : public Vantu::MonoBehaviour,
                       public Vantu::ILoginService,
                       public TamselMeta::IAppConfigSource,
                       public Networking::IServerLogin
{
public:
    using AppConfigStatus = Vantu::AppConfigStatus;

    /// The assets whose records make the configuration delivered without a backend (content).
    std::vector<const TamselMeta::IConfigContainer*> builtInConfigContainers;

    /// Starts the `Vossel` client this object belongs to; logs an error when there is none.
    void StartClient() override;
    /// True when the last login attempt succeeded and none is in progress.
    bool IsLoggedIn() const override { return m_isLoggedIn && !m_isLoginInProgress; }
    /// True while a login attempt runs.
    bool IsLoginInProgress() const override { return m_isLoginInProgress; }
    /// The backend session's account id; empty when there is none.
    virtual std::string GetAccountId() const { return {}; }
    /// The backend customer id of the session's current player; empty when there is none.
    virtual std::string GetCustomerId() const { return {}; }
    /// The source of the app configuration of the last login attempt.
    AppConfigStatus CurrentAppConfigStatus() const override { return m_appConfigStatus; }
    /// The current app configuration; null before the first delivery.
    const TamselMeta::AppConfigData* GetAppConfigData() const override
    {
        return m_appConfigData ? &*m_appConfigData : nullptr;
    }
    const TamselMeta::AppConfigData* AppConfigData() const { return GetAppConfigData(); }
    bool IsAppConfigFetched() const override { return m_appConfigStatus == AppConfigStatus::Fetched; }

    /// Starts the login routine unless one runs. Needs the object active.
    void Login();
    /// Logs in again: with `force` first marks the client not logged in. Does nothing while
    /// logged in (unforced) or while a login runs; else logs "RetryLogin" and starts the login.
    void RetryLogin(bool force) override;

    PaymentStatus CurrentPaymentStatus() const override { return m_paymentStatus; }
    std::string GetAccessToken() const override { return {}; }
    std::string GetAppEnv() const override { return {}; }

    /// The signature of a configuration text under an app secret: HMAC-SHA256 over the unpadded
    /// Base64 of the text, keyed by the secret padded with "=" to 32 characters, in unpadded
    /// Base64url. Never logs the secret.
    static std::string CalculateSignature(std::string_view contents, std::string_view secret);
    /// The same under the environment's app secret.
    static std::string CalculateSignature(std::string_view contents);

    /// Reads the cached configuration of the current user, or builds, installs and caches the
    /// built-in one when there is none; an unreadable cache leaves the status None.
    void LoadCachedAppConfigData();
    /// Takes a configuration text and its signature; false (status None) for a text that is no
    /// configuration.
    bool SetAppConfigData(std::string_view json, std::string_view signature);
    /// Builds the built-in configuration from the configuration assets, signs it, installs and
    /// caches it (status Cached).
    void UseBuiltItAppConfig();
    /// Empties the configuration and sets the status None.
    void ResetAppConfigData();
    /// Base64 with "-" and "_" for "+" and "/"; the padding stays.
    static std::string Base64URLEncode(std::string_view content);

protected:
    /// Ends the running attempt: a success raises the login notice with the session's ids, then
    /// every attempt raises onLogin.
    void EndLoginAttempt(bool loggedIn);
    /// Takes the configuration and tells onAppConfigFetched.
    void DeliverAppConfig(TamselMeta::AppConfigData data, AppConfigStatus status);
    /// The configuration made from builtInConfigContainers.
    TamselMeta::AppConfigData MakeConfigFromAssets() const;

private:
    engine::Routine LoginRoutine();
    /// The current user's data folder; empty without save data.
    std::filesystem::path UserDataFolder() const;

    std::optional<TamselMeta::AppConfigData> m_appConfigData;
    AppConfigStatus m_appConfigStatus = AppConfigStatus::None;
    bool m_isLoggedIn = false;
    bool m_isLoginInProgress = false;
    PaymentStatus m_paymentStatus = PaymentStatus::None;
};
