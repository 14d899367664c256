#pragma once

#include <string>

#include "engine/ui/UIEvent.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

/// Where the app configuration in use came from.
enum class AppConfigStatus
{
    None = 0,
    Built = 1,
    Cached = 2,
    Fetched = 3,
};

/// The login notice: a backend login succeeded, under this account.
struct LoginNotice
{
    /// The backend session's account id; empty when the session has none.
    std::string accountId;
    /// The backend customer id of the session's player; empty when there is none.
    std::string customerId;
    /// The save data's user whose save this account takes over, as a local user's at a first login:
    /// the stored login named a player the backend no longer has and a new one was registered.
    /// Empty for every other login.
    std::string takesOverUserId;
};

/// The backend login as the framework needs it. game/backend implements it; the run's singleton
/// registry answers the implementation (content registers its provider), so the save data, the
/// asset bundles and the boot loader listen and ask here and never name the backend.
class ILoginService
{
public:
    virtual ~ILoginService() = default;

    /// Raised once a login succeeded, before the app configuration is fetched.
    engine::UIEvent<const LoginNotice&> onLoggedIn;
    /// Raised whenever a login attempt ends, logged in or not (not when it ends by reloading the
    /// game from the boot scene). Listeners test IsLoggedIn when it matters to them.
    engine::UIEvent<> onLogin;

    /// Starts the backend client: its first login attempt and its reachability samples.
    virtual void StartClient() = 0;
    /// True when the last login attempt succeeded and none is in progress.
    virtual bool IsLoggedIn() const = 0;
    /// The source of the app configuration of the last login attempt.
    virtual AppConfigStatus CurrentAppConfigStatus() const = 0;
    /// Logs in again: with `force` first marks the client not logged in. Does nothing while
    /// logged in (unforced) or while a login runs.
    virtual void RetryLogin(bool force) = 0;

    /// The run's login service; null in a run without a backend client.
    static ILoginService* Of(engine::Runtime& runtime)
    {
        return SingletonRegistry::Of(runtime).Resolve<ILoginService>();
    }
};

} // namespace Vantu
