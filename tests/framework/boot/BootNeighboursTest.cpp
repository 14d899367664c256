#include <fstream>
#include <sstream>

#include "BootFixture.h"

namespace Vantu::test
{
namespace
{

/// Services whose login the test ends with a session.
class SessionServices final : public VosselServices
{
public:
    std::string GetAccountId() const override { return "account-5"; }
    std::string GetCustomerId() const override { return "customer-5"; }
    void SucceedLogin() { EndLoginAttempt(true); }
};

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

TEST_F(VosselTest, StartLogsInOnceAndEveryAttemptEndsNotLoggedIn)
{
    int logins = 0;
    Services().onLogin.AddListener([&logins] { ++logins; });
    Vossel::Instance()->StartVossel();
    Vossel::Instance()->StartVossel();
    EXPECT_TRUE(Vossel::Instance()->IsStarted());
    EXPECT_TRUE(Services().IsLoginInProgress());
    EXPECT_FALSE(Services().IsLoggedIn());
    EXPECT_EQ(logins, 0);

    // A retry while the attempt runs does nothing.
    Services().RetryLogin(false);
    EXPECT_FALSE(Logged("RetryLogin"));
    RunFor(DT);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(Services().IsLoginInProgress());
    EXPECT_FALSE(Services().IsLoggedIn());

    Services().RetryLogin(true);
    EXPECT_TRUE(Logged("[Vossel] ("));
    EXPECT_TRUE(Logged("RetryLogin"));
    RunFor(DT);
    EXPECT_EQ(logins, 2);
}

TEST_F(VosselTest, StartWithoutServicesChildLogsAnErrorAndStaysStopped)
{
    Vossel& bare = Runtime().CreateGameObject("Bare").AddComponent<Vossel>();
    bare.StartVossel();
    EXPECT_FALSE(bare.IsStarted());
    EXPECT_TRUE(m_log.Contains("No VosselServices child", engine::LogType::Error));
}

TEST_F(VosselTest, TheLoginServiceIsTheClientsServicesAndStartsTheClient)
{
    Vantu::ILoginService* login = Vantu::ILoginService::Of(Runtime());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login, Vossel::Services());
    login->StartClient();
    EXPECT_TRUE(Vossel::Instance()->IsStarted());

    Runtime().CreateGameObject("Bare").AddComponent<VosselServices>().StartClient();
    EXPECT_TRUE(m_log.Contains("No Vossel parent", engine::LogType::Error));
}

TEST_F(VosselTest, ALoginRaisesTheLoginNoticeWithTheSessionsIdsBeforeTheEndOfTheAttempt)
{
    auto& services = Runtime().CreateGameObject("Session").AddComponent<SessionServices>();
    std::vector<std::string> heard;
    services.onLoggedIn.AddListener(
        [&heard](const Vantu::LoginNotice& login) { heard.push_back(login.accountId + "/" + login.customerId); });
    services.onLogin.AddListener(
        [&heard, &services] { heard.push_back(services.IsLoggedIn() ? "ended in" : "ended out"); });
    services.SucceedLogin();
    EXPECT_EQ(heard, (std::vector<std::string>{"account-5/customer-5", "ended in"}));
}

TEST_F(VosselTest, ReachabilityIsSampledEveryThreeSeconds)
{
    Vossel::Instance()->StartVossel();
    Runtime().GetApplication().SetInternetReachability(engine::NetworkReachability::NotReachable);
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
    networkError->Raise(nullptr, first);
    networkError->Raise(nullptr, second);
    EXPECT_TRUE(errorHandler->ShowingError);
    EXPECT_TRUE(errorHandler->IsPopupOpen(ErrorHandler::Popup::NetworkError));

    errorHandler->ClosePopup(ErrorHandler::Popup::NetworkError);
    EXPECT_FALSE(errorHandler->ShowingError);
    EXPECT_FALSE(errorHandler->IsPopupOpen(ErrorHandler::Popup::NetworkError));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    errorHandler->ClosePopup(ErrorHandler::Popup::NetworkError);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ErrorHandlerTest, ClosingTheDiskErrorRequestsAnImmediateRelogin)
{
    std::vector<int> delays;
    errorHandler->ReloginRequest = [&delays](int delay) { delays.push_back(delay); };
    errorHandler->OnDiskError();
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
