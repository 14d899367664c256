#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CloudTest.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "cloud_sdk/core/Session.h"
#include "support/TempFolder.h"

namespace Zelk::test
{

/// Sets "deleted" of every account in the accounts state file.
inline void MarkAccountsDeleted(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const std::string from = "\"deleted\": false";
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    {
        text.replace(at, from.size(), "\"deleted\": true");
    }
    std::ofstream(file) << text;
}

/// What reached the two callbacks of one login call.
struct LoginOutcome
{
    int successes = 0;
    std::vector<Session::ErrorCode> failures;

    bool Succeeded() const { return successes == 1 && failures.empty(); }
};

/// The identity services on a fresh stand-in: its own app and state folders, the clock manual at a
/// fixed instant, the SDK's log lines collected.
class IdentityFixture : public CloudTest
{
protected:
    static constexpr std::int64_t START_MILLIS = 1'767'225'600'000; // 2026-01-01T00:00:00Z
    static constexpr const char* CLIENT_SECRET = "config-secret";
    static constexpr const char* CONFIG_JSON = R"({"GameConfigs":{"lives":5}})";

    void SetUp() override
    {
        CloudTest::SetUp();
        std::filesystem::create_directories(AppFolder());
        std::ofstream(AppFolder() / "appConfig.json") << CONFIG_JSON;
        TestNative::ravovid_test_SetFolders(AppFolder().c_str(), StateFolder().c_str());
        TestNative::ravovid_test_SetClock(START_MILLIS);
        Application::SetLogger([this](const std::string& line) { m_sdkLog.push_back(line); });
    }
    void TearDown() override
    {
        Application::SetLogger({});
        TestNative::ravovid_test_SetFolders("", "");
        CloudTest::TearDown();
    }

    std::filesystem::path AppFolder() const { return m_root / "app"; }
    std::filesystem::path StateFolder() const { return m_root / "user" / "ravovid"; }

    /// The parameter block the game builds.
    static IdentitySessionParameters Parameters()
    {
        IdentitySessionParameters parameters;
        parameters.SetClientId("glimmer-test");
        parameters.SetClientSecret(CLIENT_SECRET);
        parameters.SetClientVersion("1.2.3");
        parameters.SetDistributionChannel("store");
        parameters.SetServerUrl(Application::ServerProduction());
        return parameters;
    }
    static void Pump() { Application::Update(); }
    static void SetBehaviour(const char* key, const std::string& json)
    {
        TestNative::ravovid_test_SetBehaviour(key, json.c_str());
    }
    static void AdvanceClock(std::int64_t millis) { TestNative::ravovid_test_AdvanceClock(millis); }
    /// The account id of a valid token signed under the state folder's key, "" otherwise.
    static std::string CheckToken(const std::string& token)
    {
        return RAVOVID::SWIGStringHelper::Take(TestNative::ravovid_test_CheckAccessToken(token.c_str()));
    }

    /// Callbacks that record into the outcome.
    static Session::NewSessionSuccessCallback OnSuccess(LoginOutcome& outcome)
    {
        return [&outcome] { ++outcome.successes; };
    }
    static Session::FailureCallback OnFailure(LoginOutcome& outcome)
    {
        return [&outcome](Session::ErrorCode code) { outcome.failures.push_back(code); };
    }
    /// Runs a login call and pumps once.
    template <class Call>
    static LoginOutcome Run(Call call)
    {
        LoginOutcome outcome;
        call(OnSuccess(outcome), OnFailure(outcome));
        Pump();
        return outcome;
    }
    static LoginOutcome Register(Session& session)
    {
        return Run([&](auto onSuccess, auto onFailure) { session.RegisterPlayer(onSuccess, onFailure); });
    }
    static LoginOutcome Restore(Session& session)
    {
        return Run([&](auto onSuccess, auto onFailure) { session.Restore(onSuccess, onFailure); });
    }

    /// The SDK log lines delivered so far, with the engine's log lines.
    std::string WholeLog()
    {
        std::string all;
        for (const std::string& line : m_sdkLog)
        {
            all += line + "\n";
        }
        for (engine::LogType type :
             {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error, engine::LogType::Exception})
        {
            for (const std::string& line : Logged(type))
            {
                all += line + "\n";
            }
        }
        return all;
    }

    std::vector<std::string> m_sdkLog;

private:
    support::TempFolder m_root;
};

} // namespace Zelk::test
