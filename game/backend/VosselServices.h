#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/UIEvent.h"
#include "framework/kernel/MonoBehaviour.h"

/// The backend client's session services, on the child object of `Vossel`. There is no backend
/// platform behind it yet: every login attempt ends "not logged in" with no app configuration,
/// which is the boot's failure path.
class VosselServices : public Vantu::MonoBehaviour
{
public:
    /// Where the app configuration in use came from.
    enum class AppConfigStatus
    {
        None = 0,
        Built = 1,
        Cached = 2,
        Fetched = 3,
    };

    /// Called whenever a login attempt ends, logged in or not (not when it ends by reloading the
    /// game from the boot scene). Listeners test IsLoggedIn when it matters to them.
    engine::UIEvent<> onLogin;

    /// True when the last login attempt succeeded and none is in progress.
    virtual bool IsLoggedIn() const { return m_isLoggedIn && !m_isLoginInProgress; }
    /// True while a login attempt runs.
    bool IsLoginInProgress() const { return m_isLoginInProgress; }
    /// The backend session's account id; empty when there is none.
    virtual std::string GetAccountId() const { return {}; }
    /// The backend customer id of the session's current player; empty when there is none.
    virtual std::string GetCustomerId() const { return {}; }
    /// The source of the app configuration of the last login attempt.
    virtual AppConfigStatus CurrentAppConfigStatus() const { return AppConfigStatus::None; }

    /// Starts the login routine unless one runs. Needs the object active.
    void Login();
    /// Logs in again: with `force` first marks the client not logged in. Does nothing while
    /// logged in (unforced) or while a login runs; else logs "RetryLogin" and starts the login.
    void RetryLogin(bool force);

private:
    engine::Routine LoginRoutine();

    bool m_isLoggedIn = false;
    bool m_isLoginInProgress = false;
};
