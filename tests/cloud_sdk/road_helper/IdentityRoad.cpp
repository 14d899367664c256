// One phase of the identity road as a process of its own: "register" makes a new account and reads
// everything a login gives, "restore" restores the stored login. The folders come through the
// environment, as the game passes them; the results go to a file as key=value lines.
//
// usage: cloud_identity_road register|restore <app folder> <state folder> <result file>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/core/TestControl.h"

namespace
{
using namespace Zelk;

constexpr int MAX_FRAMES = 10;
constexpr std::int64_t START_MILLIS = 1'767'225'600'000;

/// Pumps frame by frame until the flag is set, as the game waits for a callback.
bool PumpUntil(const bool& done)
{
    for (int frame = 0; frame < MAX_FRAMES && !done; ++frame)
    {
        Application::Update();
    }
    return done;
}

IdentitySessionParameters Parameters()
{
    IdentitySessionParameters parameters;
    parameters.SetClientId("glimmer-road");
    parameters.SetClientSecret("road-secret");
    parameters.SetClientVersion("1.0.0");
    parameters.SetDistributionChannel("store");
    parameters.SetServerUrl(Application::ServerProduction());
    return parameters;
}

/// Runs one login call and notes its outcome.
void Login(std::map<std::string, std::string>& results,
           const std::function<void(Session::NewSessionSuccessCallback, Session::FailureCallback)>& call)
{
    bool done = false;
    call([&] { done = true; },
         [&](Session::ErrorCode code) {
             results["failure"] = std::to_string(static_cast<int>(code));
             done = true;
         });
    results["answered"] = PumpUntil(done) ? "yes" : "no";
}

void ReadLogin(Session& session, std::map<std::string, std::string>& results)
{
    results["accountId"] = session.GetAccountId();
    results["customerId"] = session.GetCurrentPlayer()->GetCustomerId();
    results["tokenValid"] = RAVOVID::SWIGStringHelper::Take(TestNative::ravovid_test_CheckAccessToken(
                                session.GetAccessTokenString().c_str())) == results["accountId"]
                                ? "yes"
                                : "no";
    results["appEnv"] = session.GetEncodedAppEnv();
}

void Register(std::map<std::string, std::string>& results)
{
    results["restorable"] = Session::HasRestorableSession() ? "yes" : "no";
    Session session(Parameters());
    AppConfiguration configuration(session);
    Login(results, [&](auto onSuccess, auto onFailure) { session.RegisterPlayer(onSuccess, onFailure); });
    ReadLogin(session, results);
    bool fetched = false;
    configuration.Fetch(
        [&](const std::string& json) {
            results["config"] = json;
            results["signature"] = configuration.GetSignature();
            fetched = true;
        },
        [&](AppConfiguration::ErrorCode, const std::string& message) {
            results["configError"] = message;
            fetched = true;
        });
    PumpUntil(fetched);
    // The services go before the session, as the backend client cleans up.
    configuration.Dispose();
    session.Dispose();
}

void Restore(std::map<std::string, std::string>& results)
{
    results["restorable"] = Session::HasRestorableSession() ? "yes" : "no";
    Session session(Parameters());
    Login(results, [&](auto onSuccess, auto onFailure) { session.Restore(onSuccess, onFailure); });
    if (!results.contains("failure"))
    {
        ReadLogin(session, results);
    }
    session.Dispose();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: cloud_identity_road register|restore <app folder> <state folder> <result file>\n";
        return 2;
    }
    const std::string phase = argv[1];
    ::setenv("RAVOVID_APP_FOLDER", argv[2], 1);
    ::setenv("RAVOVID_STATE_FOLDER", argv[3], 1);
    std::map<std::string, std::string> results;
    try
    {
        RAVOVID::Initialize("Glimmer", "Glimmerpop");
        TestNative::ravovid_test_SetClock(START_MILLIS);
        if (phase == "register")
        {
            Register(results);
        }
        else
        {
            Restore(results);
        }
    }
    catch (const std::exception& error)
    {
        results["error"] = error.what();
    }
    std::ofstream out(argv[4]);
    for (const auto& [key, value] : results)
    {
        out << key << "=" << value << "\n";
    }
    return results.contains("error") ? 1 : 0;
}
