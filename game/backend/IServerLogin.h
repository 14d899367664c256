#pragma once

#include <string>

#include "framework/events/ILoginService.h"

/// Where the payment start-up stands.
enum class PaymentStatus
{
    None = 0,
    Failed = 1,
    Initialized = 2,
    Initializing = 3,
};

namespace Networking
{

/// What the game-server requests need of the backend login: its state for the login gate and the
/// identity the requests carry. `VosselServices` implements it.
class IServerLogin
{
public:
    virtual ~IServerLogin() = default;

    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoginInProgress() const = 0;
    virtual void RetryLogin(bool force) = 0;
    virtual Vantu::AppConfigStatus CurrentAppConfigStatus() const = 0;
    virtual PaymentStatus CurrentPaymentStatus() const = 0;
    /// The session's access token; empty without a session.
    virtual std::string GetAccessToken() const = 0;
    /// The session's encoded app environment; empty without a session.
    virtual std::string GetAppEnv() const = 0;
};

} // namespace Networking
