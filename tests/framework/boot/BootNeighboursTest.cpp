/*
 * Exercises what surrounds the loader at boot: the backend client, the error popups and the
 * shipped configuration file. The fixture's scenes are not loaded here, so no GameLoader reacts
 * and the tests call the client or the error handler directly. Login and reachability move on only
 * as frames are run, while popups and their callbacks work at once. The last test uses no fixture
 * and reads the configuration from the source tree.
 */
#include <fstream>
#include <sstream>

#include "BootFixture.h"

namespace Vantu::test
{
namespace
{

class VosselTest : public BootFixture
{
protected:
    VosselServices& Services()
    {
        VosselServices* services = Vossel::Services();
        EXPECT_NE(services, nullptr);
        return *services;
    }
};

TEST_F(VosselTest, StartLogsInOnceAndARetryWaitsForTheRunningLogin)
{
    int logins = 0;
    Services().onLogin.AddListener([&logins] { ++logins; });
    // The second start must not open another login: onLogin counts finished attempts, and the
    // count is 1 once the first ends.
    Vossel::Instance()->StartVossel();
    Vossel::Instance()->StartVossel();
    EXPECT_TRUE(Vossel::Instance()->IsStarted());
    EXPECT_TRUE(Services().IsLoginInProgress());
    EXPECT_FALSE(Services().IsLoggedIn());
    EXPECT_EQ(logins, 0);

    // A retry while the attempt runs does nothing.
    Services().RetryLogin(true);
    EXPECT_FALSE(Logged("RetryLogin"));
    ASSERT_TRUE(Runtime().RunUntil([this] { return !Services().IsLoginInProgress(); }, 10.0f, DT));
    EXPECT_EQ(logins, 1);

    // With no attempt running the same call goes through, and the count rises to 2.
    Services().RetryLogin(true);
    EXPECT_TRUE(Logged("[Vossel] ("));
    EXPECT_TRUE(Logged("RetryLogin"));
    ASSERT_TRUE(Runtime().RunUntil([this] { return !Services().IsLoginInProgress(); }, 10.0f, DT));
    EXPECT_EQ(logins, 2);
}

TEST_F(VosselTest, StartWithoutServicesChildLogsAnErrorAndStaysStopped)
{
    Vossel& bare = Runtime().CreateGameObject("Bare").AddComponent<Vossel>();
    bare.StartVossel();
    EXPECT_FALSE(bare.IsStarted());
    EXPECT_TRUE(m_log.Contains("Could not find VosselServices child in Vossel transform", engine::LogType::Error));
}

TEST_F(VosselTest, TheLoginServiceIsTheClientsServicesAndStartsTheClient)
{
    Vantu::ILoginService* login = Vantu::ILoginService::Of(Runtime());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login, Vossel::Services());
    login->StartClient();
    EXPECT_TRUE(Vossel::Instance()->IsStarted());

    // A services component on an object without a Vossel above it has no client to start, so it
    // reports an error.
    Runtime().CreateGameObject("Bare").AddComponent<VosselServices>().StartClient();
    EXPECT_TRUE(m_log.Contains("No Vossel parent", engine::LogType::Error));
}

TEST_F(VosselTest, ReachabilityIsSampledEveryThreeSeconds)
{
    Vossel::Instance()->StartVossel();
    Runtime().GetApplication().SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Two seconds fall short of the next sample, so the old answer stands; at 2.0 + 1.5 = 3.5
    // seconds the sample has been taken.
    RunFor(2.0f);
    EXPECT_TRUE(Vossel::Instance()->IsInternetReachable());
    RunFor(1.5f);
    EXPECT_FALSE(Vossel::Instance()->IsInternetReachable());
}

class ErrorHandlerTest : public BootFixture
{
protected:
    ErrorHandlerTest() { errorHandler->Init(); }
};

TEST_F(ErrorHandlerTest, NetworkErrorsShareOnePopupWhoseCloseRunsEachCallbackOnce)
{
    std::vector<int> calls;
    TamselMeta::CallbackData first = TamselMeta::CallbackData::Create([&calls] { calls.push_back(1); });
    TamselMeta::CallbackData second = TamselMeta::CallbackData::Create([&calls] { calls.push_back(2); });
    // Each raise travels through the listener the fixture gave to the error handler. The second
    // finds the popup open and adds its callback, and one close runs both in the order raised.
    networkError->Raise(nullptr, first);
    networkError->Raise(nullptr, second);
    EXPECT_TRUE(errorHandler->ShowingError);
    EXPECT_TRUE(errorHandler->IsPopupOpen(ErrorHandler::Popup::NetworkError));

    errorHandler->ClosePopup(ErrorHandler::Popup::NetworkError);
    EXPECT_FALSE(errorHandler->ShowingError);
    EXPECT_FALSE(errorHandler->IsPopupOpen(ErrorHandler::Popup::NetworkError));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // Closing again finds no callbacks left, so none runs twice.
    errorHandler->ClosePopup(ErrorHandler::Popup::NetworkError);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ErrorHandlerTest, ClosingTheDiskErrorRequestsAnImmediateRelogin)
{
    std::vector<int> delays;
    errorHandler->ReloginRequest = [&delays](int delay) { delays.push_back(delay); };
    errorHandler->OnDiskError();
    // Two reports share one popup, so closing it asks for a single relogin, with a delay of 0.
    errorHandler->OnDiskError();
    EXPECT_TRUE(errorHandler->ShowingError);
    errorHandler->ClosePopup(ErrorHandler::Popup::DiskError);
    EXPECT_FALSE(errorHandler->ShowingError);
    EXPECT_EQ(delays, (std::vector<int>{0}));
}

TEST(ShippedBuildConfigTest, IsADevelopmentConfigurationWithLoggerAndCheatsOn)
{
    std::ifstream file(std::string(GLIMMER_SOURCE_DIR) + "/data/resources/gameConfig.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const auto config = Vantu::BuildConfig::GameConfig::Parse(text.str());
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(config->enableLogger);
    EXPECT_TRUE(config->cheats);
    EXPECT_TRUE(config->hockeyAppId.empty());
    EXPECT_NE(config->environment, "prod");
    EXPECT_NE(config->environment, "stage");
}

} // namespace
} // namespace Vantu::test
