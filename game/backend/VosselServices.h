#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/MonoBehaviour.h"

/// The backend client's session services, on the child object of `Vossel`: the framework's login
/// service. There is no backend platform behind it yet: every login attempt ends "not logged in"
/// with no app configuration, which is the boot's failure path.
class VosselServices : public Vantu::MonoBehaviour, public Vantu::ILoginService
{
public:
    using AppConfigStatus = Vantu::AppConfigStatus;

    /// Starts the `Vossel` client this object belongs to; logs an error when there is none.
    void StartClient() override;
    /// True when the last login attempt succeeded and none is in progress.
    bool IsLoggedIn() const override { return m_isLoggedIn && !m_isLoginInProgress; }
    /// True while a login attempt runs.
    bool IsLoginInProgress() const { return m_isLoginInProgress; }
    /// The backend session's account id; empty when there is none.
    virtual std::string GetAccountId() const { return {}; }
    /// The backend customer id of the session's current player; empty when there is none.
    virtual std::string GetCustomerId() const { return {}; }
    /// The source of the app configuration of the last login attempt.
    AppConfigStatus CurrentAppConfigStatus() const override { return AppConfigStatus::None; }

    /// Starts the login routine unless one runs. Needs the object active.
    void Login();
    /// Logs in again: with `force` first marks the client not logged in. Does nothing while
    /// logged in (unforced) or while a login runs; else logs "RetryLogin" and starts the login.
    void RetryLogin(bool force) override;

protected:
    /// Ends the running attempt: a success raises the login notice with the session's ids, then
    /// every attempt raises onLogin.
    void EndLoginAttempt(bool loggedIn);

private:
    engine::Routine LoginRoutine();

    bool m_isLoggedIn = false;
    bool m_isLoginInProgress = false;
};
