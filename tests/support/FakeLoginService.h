#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/SingletonRegistry.h"

namespace support
{

/// A login service the test drives, in place of the backend client: it answers its fields and
/// ends login attempts when told.
class FakeLoginService final : public engine::Component, public Vantu::ILoginService
{
public:
    bool loggedIn = false;
    Vantu::AppConfigStatus appConfigStatus = Vantu::AppConfigStatus::None;

    void StartClient() override {}
    bool IsLoggedIn() const override { return loggedIn; }
    Vantu::AppConfigStatus CurrentAppConfigStatus() const override { return appConfigStatus; }
    void RetryLogin(bool /*force*/) override {}

    /// Ends an attempt as the backend does: with a login, its notice first, then onLogin.
    void EndAttempt(const std::optional<Vantu::LoginNotice>& login)
    {
        loggedIn = login.has_value();
        if (login)
        {
            onLoggedIn.Invoke(*login);
        }
        onLogin.Invoke();
    }

    /// A new one on its own object, registered as the run's login service.
    static FakeLoginService& Register(engine::Runtime& runtime)
    {
        auto& service = runtime.CreateGameObject("LoginService").AddComponent<FakeLoginService>();
        Vantu::SingletonRegistry::Of(runtime).Register<Vantu::ILoginService>(&service);
        return service;
    }
};

} // namespace support
