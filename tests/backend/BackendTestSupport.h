#pragma once

#include <memory>
#include <string>

#include "GameServer.h"
#include "backend/IServerLogin.h"
#include "backend/ServerRequestHandler.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"

namespace Networking::test
{

constexpr std::int64_t SERVER_NOW = 1'700'000'000'000;

/// The backend login as a test sets it.
class FakeServerLogin final : public Networking::IServerLogin
{
public:
    bool loggedIn = true;
    bool inProgress = false;
    int retries = 0;
    Vantu::AppConfigStatus configStatus = Vantu::AppConfigStatus::Fetched;
    PaymentStatus paymentStatus = PaymentStatus::Initialized;
    std::string token;

    bool IsLoggedIn() const override { return loggedIn && !inProgress; }
    bool IsLoginInProgress() const override { return inProgress; }
    /// Starts a login the test then ends by clearing inProgress.
    void RetryLogin(bool /*force*/) override
    {
        ++retries;
        inProgress = true;
    }
    Vantu::AppConfigStatus CurrentAppConfigStatus() const override { return configStatus; }
    PaymentStatus CurrentPaymentStatus() const override { return paymentStatus; }
    std::string GetAccessToken() const override { return token; }
    std::string GetAppEnv() const override { return "env"; }
};

/// A game server on a free loopback port (fault switch on, its clock fixed), a fresh runtime and a
/// request handler pointed at the server with a logged-in fake login.
class ServerFixture
{
public:
    explicit ServerFixture(gameserver::ServerConfig config = {})
    {
        gameserver::GameServerOptions options;
        options.tokenKey = "server-fixture-key";
        options.faultSwitch = true;
        options.clock = [] { return SERVER_NOW; };
        options.config = std::move(config);
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        server->Start();
        login.token = server->GetTokens().Issue("account-1", SERVER_NOW + 3'600'000);
        handler = &runtime.GetAssets().Create<Networking::ServerRequestHandler>("ServerRequestHandler");
        handler->ServerUrlOverride = server->GetBaseUrl();
        handler->LoginSource = [this] { return &login; };
        handler->ShowDebugLog = false;
        Vantu::Debug::SetEnableLogging(true);
        handler->Init({});
    }

    /// Runs frames until done() holds, waiting on the network between them; false when it never did.
    template <class Done>
    bool Pump(Done done, int frames = 2000)
    {
        engine::HttpClient& http = runtime.GetServer<engine::HttpClient>();
        for (int i = 0; i < frames && !done(); ++i)
        {
            if (http.GetActiveCount() > 0)
            {
                http.WaitForActivity(10);
            }
            runtime.RunFrames(1);
        }
        return done();
    }

    void Script(const nlohmann::json& faults) { server->GetFaults().Append(ParseFaults(faults)); }

    static std::vector<gameserver::Fault> ParseFaults(const nlohmann::json& faults)
    {
        std::vector<gameserver::Fault> parsed;
        for (const nlohmann::json& fault : faults)
        {
            parsed.push_back(gameserver::Fault::FromJson(fault));
        }
        return parsed;
    }

    std::unique_ptr<gameserver::GameServer> server;
    engine::Runtime runtime;
    FakeServerLogin login;
    Networking::ServerRequestHandler* handler = nullptr;
};

} // namespace Networking::test
