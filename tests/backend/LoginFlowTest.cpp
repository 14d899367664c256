/*
 * Runs the client's login from start to end against a simulated cloud, then checks the service's
 * status, the save data and the files on disk. The usual path is to set behaviours or files, let
 * FirstLogin open the save data, start Vossel and step frames, and then read the services. Restart
 * cases replace the runtime on the same folders, so what one run hands to the next goes through
 * files. Where state files are edited, order matters: the runtime goes first, then the edit, then
 * RestartStandIn and StartRuntime. The tables vary the configuration source, the cached signature,
 * the wait for save data and the credentials.
 */
#include <fstream>
#include <iterator>
#include <vector>

#include "LoginFixture.h"
#include "backend/AnalyticsManager.h"
#include "backend/AppConfigFiles.h"
#include "backend/VosselAssetSource.h"
#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "framework/events/GameEvent.h"

namespace Networking::test
{
namespace
{
using Status = VosselServices::AppConfigStatus;
using LoginStatus = VosselServices::UserLoginStatuses;

class LoginFlowTest : public LoginFixture
{};

TEST_F(LoginFlowTest, BeforeAnyLoginTheSystemStateReadsAllZero)
{
    EXPECT_EQ(services->GetSystemState(), "0000000");
    EXPECT_FALSE(services->IsLoggedIn());
}

TEST_F(LoginFlowTest, AFreshInstallRegistersFetchesTheConfigurationAndStartsPayments)
{
    // One list shared by three listeners records the order as well as the calls: the account id
    // from the login notice, the configuration, then the end of the login. A swapped or repeated
    // notification breaks the comparison. The listeners must be added before FirstLogin, which
    // runs the login to its end.
    std::vector<std::string> heard;
    services->onLoggedIn.AddListener([&heard](const Vantu::LoginNotice& login) { heard.push_back(login.accountId); });
    services->onAppConfigFetched.AddListener([&heard] { heard.push_back("configuration"); });
    services->onLogin.AddListener([&heard] { heard.push_back("end"); });
    FirstLogin();
    EXPECT_EQ(heard, (std::vector<std::string>{services->GetAccountId(), "configuration", "end"}));
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::NewUser);
    EXPECT_EQ(services->CurrentAppConfigStatus(), Status::Fetched);
    EXPECT_EQ(services->AppConfigData()->sovraPeakGroup, "g1");
    EXPECT_EQ(logins, 1);
    // The fetched text is cached as received, with the signature the backend gave it.
    EXPECT_EQ(Read(UserFolder() / AppConfigFiles::CONFIG_FILE), SERVED_CONFIG);
    EXPECT_EQ(Read(UserFolder() / AppConfigFiles::SIGNATURE_FILE), VosselServices::CalculateSignature(SERVED_CONFIG));
    EXPECT_TRUE(Logged("CheckGDPR not checking erasure for new user"));
    EXPECT_TRUE(Logged("Login Finished, logged in: True"));
    EXPECT_FALSE(services->IsFBUserLoggedIn());
    EXPECT_NE(services->Ads(), nullptr);
    // FinishLogin watches IsLoginInProgress alone, and the payments may still be starting when it
    // returns, so they get their own wait of up to 5 s, or 50 frames of 0.1 s. The state string
    // below is read once that has settled.
    ASSERT_TRUE(m_runtime->RunUntil([this] { return services->CurrentPaymentStatus() == PaymentStatus::Initialized; },
                                    5.0f, DT));
    EXPECT_EQ(services->GetSystemState(), "1106203");
    EXPECT_FALSE(services->GetAccessToken().empty());
    EXPECT_FALSE(Logged(services->GetAccessToken()));
    // The account became the save data's user.
    EXPECT_EQ(UserFolder().filename().string(), services->GetAccountId());
}

TEST_F(LoginFlowTest, ARestartRestoresTheStoredLoginAndAsksTheErasureDialog)
{
    FirstLogin();
    const std::string account = services->GetAccountId();
    StartRuntime();
    FirstLogin();
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::SameUser);
    EXPECT_EQ(services->GetAccountId(), account);
    EXPECT_TRUE(Logged("Session restored! " + account));
    EXPECT_TRUE(Logged("GDPR Erasure dialog failed"));
}

TEST_F(LoginFlowTest, RetryLoginOnlyWhenForcedWhileLoggedInAndNeverDuringALogin)
{
    FirstLogin();
    services->RetryLogin(false);
    EXPECT_FALSE(services->IsLoginInProgress());
    services->RetryLogin(true);
    EXPECT_TRUE(services->IsLoginInProgress());
    EXPECT_FALSE(services->IsLoggedIn());
    // This call arrives during a login and is dropped. The count of 2 below shows it: one for
    // FirstLogin, one for the first forced retry, none for this.
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(services->IsLoggedIn());
}

TEST_F(LoginFlowTest, OfflineTheBuiltInConfigurationIsSignedCachedAndReadAgain)
{
    SetBehaviour("offline", "true");
    FirstLogin();
    EXPECT_FALSE(services->IsLoggedIn());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(services->CurrentAppConfigStatus(), Status::Cached);
    // No cache existed before this run, so the text on disk is the built-in configuration the
    // client wrote out. Its status is Cached as well, which means the status alone cannot tell a
    // built-in configuration from one read off the disk.
    const std::string json = Read(UserFolder() / AppConfigFiles::CONFIG_FILE);
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(Read(UserFolder() / AppConfigFiles::SIGNATURE_FILE), VosselServices::CalculateSignature(json));
    EXPECT_TRUE(Logged("RegisterPlayer error: ErrorNetworkFailure"));
    EXPECT_TRUE(Logged("Login Finished, logged in: False"));

    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_EQ(services->CurrentAppConfigStatus(), Status::Cached);
    // No stored login, a registration that failed on the network, the cached configuration.
    EXPECT_EQ(services->GetSystemState(), "0001342");
}

TEST_F(LoginFlowTest, AnalyticsEventsReachTheSdkLogOnceLoggedIn)
{
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // Sent without a session. The event is counted in SentEvents, which ends at 2, but it does not
    // reach the SDK's file, and the later login does not deliver it either.
    analytics->SendAnalyticEvent("before_login", {});
    FirstLogin();
    analytics->SendAnalyticEvent("level_start", {{"level", "1"}});
    const std::string log = Read(StateFolder() / "analytics.jsonl");
    EXPECT_EQ(log.find("before_login"), std::string::npos);
    EXPECT_NE(log.find("\"level_start\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"level\":\"1\""), std::string::npos) << log;
    EXPECT_EQ(analytics->SentEvents().size(), 2u);
}

TEST_F(LoginFlowTest, TheRemoteAssetUsersSeeTheLoginsAssetService)
{
    VosselAssetSource& source = m_runtime->GetAssets().Create<VosselAssetSource>("VosselAssetSource");
    EXPECT_FALSE(source.IsLoggedIn());
    EXPECT_EQ(source.GetAssets(), nullptr);
    int ends = 0;
    const int listener = source.AddLoginListener([&ends] { ++ends; });
    FirstLogin();
    EXPECT_TRUE(source.IsLoggedIn());
    ASSERT_NE(source.GetAssets(), nullptr);
    EXPECT_EQ(source.GetAssets(), services->RemoteAssets());
    EXPECT_EQ(source.GetAssets()->Get("no-such-asset"), "");
    EXPECT_EQ(ends, 1);
    source.RemoveLoginListener(listener);
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_EQ(ends, 1);
}

/// One row of the configuration table: whether the session has a token, what the fetch does,
/// what the cache holds, and where the configuration comes from.
struct ConfigCase
{
    const char* name;
    // False takes the whole cloud offline, so the login gets no token and the fetch outcome below
    // plays no part.
    bool online;
    const char* outcome;
    // Null writes no cache file at all, while an empty string writes an empty file; both lead to
    // the built-in configuration.
    const char* cached;
    Status expected;
    bool loggedIn;
};

class ConfigTableTest : public LoginFixture, public ::testing::WithParamInterface<ConfigCase>
{};

TEST_P(ConfigTableTest, TokenFetchAndCacheDecideTheSource)
{
    const ConfigCase& row = GetParam();
    SetBehaviour("offline", row.online ? "false" : "true");
    SetBehaviour("appConfigOutcome", std::string("\"") + row.outcome + "\"");
    // The save data must be open before the cache can be placed, because UserFolder asks it for
    // the path. FirstLogin would open it and start the login in one go, so the steps are done by
    // hand.
    InitPrefs();
    if (row.cached != nullptr)
    {
        // The cache of the local user; a login moves it with the user's folder.
        engine::File::WriteAllText(UserFolder() / AppConfigFiles::CONFIG_FILE, row.cached);
    }
    Vossel::Instance()->StartVossel();
    ASSERT_TRUE(FinishLogin());
    EXPECT_EQ(services->CurrentAppConfigStatus(), row.expected);
    EXPECT_EQ(services->IsLoggedIn(), row.loggedIn);
    EXPECT_EQ(logins, 1);
    // Separates the two meanings of Cached. Text with this ending is the CACHED constant, and its
    // group must come back. The rows with null, an empty file or cut JSON fall through to the
    // built-in configuration, and nothing is claimed about its group.
    if (row.expected == Status::Cached && row.cached != nullptr &&
        std::string_view(row.cached).ends_with("\"cached\"}"))
    {
        EXPECT_EQ(services->AppConfigData()->sovraPeakGroup, "cached");
    }
}

constexpr const char* CACHED = R"({"GameConfigs":{},"sovraPeakGroup":"cached"})";

INSTANTIATE_TEST_SUITE_P(
    Rows, ConfigTableTest,
    ::testing::Values(
        ConfigCase{"TokenFetchWins", true, "success", CACHED, Status::Fetched, true},
        ConfigCase{"TokenFetchErrorReadsTheCache", true, "ErrorOther", CACHED, Status::Cached, true},
        ConfigCase{"TokenMismatchBuildsWithoutCache", true, "ErrorSignatureMismatch", nullptr, Status::Cached, true},
        ConfigCase{"TokenUnreadableFetchReadsTheCache", true, "unparsable", CACHED, Status::Cached, true},
        ConfigCase{"NoTokenReadsTheCache", false, "success", CACHED, Status::Cached, false},
        ConfigCase{"NoTokenNoCacheBuilds", false, "success", nullptr, Status::Cached, false},
        // A cache that yields no configuration gives way to the built-in one.
        ConfigCase{"NoTokenUnreadableCacheBuilds", false, "success", "null", Status::Cached, false},
        ConfigCase{"NoTokenEmptyCacheBuilds", false, "success", "", Status::Cached, false},
        ConfigCase{"TokenFetchErrorAndACutCacheBuilds", true, "ErrorOther", "{\"GameConf", Status::Cached, true}),
    [](const ::testing::TestParamInfo<ConfigCase>& row) { return std::string(row.param.name); });

/// A cached signature as the read takes it: its own text when it signs the cached text, else none.
struct CachedSignatureCase
{
    const char* name;
    bool valid;
    // Puts a directory where the signature file belongs, so that it cannot be read as a file.
    bool folder;
    bool kept;
};

class CachedSignatureTest : public LoginFixture, public ::testing::WithParamInterface<CachedSignatureCase>
{};

TEST_P(CachedSignatureTest, OnlyASignatureOfTheCachedTextIsKept)
{
    const CachedSignatureCase& row = GetParam();
    SetBehaviour("offline", "true");
    InitPrefs();
    const fs::path signature = UserFolder() / AppConfigFiles::SIGNATURE_FILE;
    engine::File::WriteAllText(UserFolder() / AppConfigFiles::CONFIG_FILE, CACHED);
    if (row.folder)
    {
        fs::create_directory(signature);
    }
    else
    {
        engine::File::WriteAllText(signature, row.valid ? VosselServices::CalculateSignature(CACHED) : "\xff\xfe");
    }
    Vossel::Instance()->StartVossel();
    ASSERT_TRUE(FinishLogin());
    ASSERT_EQ(services->CurrentAppConfigStatus(), Status::Cached);
    EXPECT_EQ(services->AppConfigData()->sovraPeakGroup, "cached");
    // A rejected signature ends as an empty string while the configuration stays in use. The log
    // message has to appear in exactly those rows, so a silent rejection fails, and so does a
    // warning about a matching signature.
    EXPECT_EQ(services->AppConfigData()->AppConfigSignature,
              row.kept ? VosselServices::CalculateSignature(CACHED) : std::string());
    EXPECT_EQ(Logged("taken as none"), !row.kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, CachedSignatureTest,
                         ::testing::Values(CachedSignatureCase{"ItsOwnSignature", true, false, true},
                                           CachedSignatureCase{"AnotherText", false, false, false},
                                           CachedSignatureCase{"AFolder", false, true, false}),
                         [](const ::testing::TestParamInfo<CachedSignatureCase>& row) {
                             return std::string(row.param.name);
                         });

/// Frames the save data stays closed, and whether the login then goes on.
struct SaveWaitCase
{
    const char* name;
    // Multiplied by 0.1 s of manual clock: 199 frames are 19.9 s, just inside the limit of 20 s,
    // and 203 are 20.3 s, a few frames past it so that rounding in the summed frame times cannot
    // decide the row.
    int frames;
    bool goesOn;
};

class SaveDataWaitTest : public LoginFixture, public ::testing::WithParamInterface<SaveWaitCase>
{};

TEST_P(SaveDataWaitTest, TwentySecondsOfUnscaledTimeThenTheGameReloads)
{
    // Started without InitPrefs, unlike FirstLogin, so the login has to wait for save data that is
    // still closed. Opening it after the frames lets the first row continue; in the second the
    // wait has already run out, and opening it brings no login.
    Vossel::Instance()->StartVossel();
    m_runtime->RunFrames(GetParam().frames, DT);
    InitPrefs();
    m_runtime->RunUntil([this] { return !services->IsLoginInProgress(); }, 30.0f, DT);
    EXPECT_FALSE(services->IsLoginInProgress());
    EXPECT_EQ(services->IsLoggedIn(), GetParam().goesOn);
    // A reload ends the login without its listeners; the reload's login calls them.
    EXPECT_EQ(logins, GetParam().goesOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, SaveDataWaitTest,
                         ::testing::Values(SaveWaitCase{"ReadyAfter19_9", 199, true},
                                           SaveWaitCase{"StillClosedPast20", 203, false}),
                         [](const ::testing::TestParamInfo<SaveWaitCase>& row) { return std::string(row.param.name); });

TEST_F(LoginFlowTest, TheTermsDialogIsShownAgainUntilAccepted)
{
    // The first state is taken at initialisation and each Show moves to the next one. With this
    // list the terms are open at the start, three shows return 1 and the fourth returns 2, which
    // is accepted: four calls.
    SetBehaviour("dialogs.tosStates", "[1, 1, 1, 1, 2]");
    FirstLogin();
    EXPECT_EQ(TestNative::ravovid_test_CallCount("Zelk_TosDialog_Show"), 4);
    EXPECT_TRUE(services->IsLoggedIn());
}

TEST_F(LoginFlowTest, TermsAcceptedAtInitialisationAreNeverShown)
{
    SetBehaviour("dialogs.tosStates", "[2]");
    FirstLogin();
    EXPECT_EQ(TestNative::ravovid_test_CallCount("Zelk_TosDialog_Show"), 0);
}

TEST_F(LoginFlowTest, ADeletedPlayerLosesItsLocalDataAndTheNextLoginRegistersAnother)
{
    FirstLogin();
    // Copied now because services points into the runtime that is about to be destroyed; until
    // StartRuntime sets them again, neither services nor prefs may be used.
    const std::string account = services->GetAccountId();
    // The run ends first: its session writes the accounts when it goes.
    m_runtime.reset();
    std::ifstream in(StateFolder() / "accounts.json");
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    // Flips every account in the file. The pattern is 16 characters long and its replacement no
    // longer matches it, so searching again from the same position moves on and the loop ends.
    for (std::size_t at = text.find("\"deleted\": false"); at != std::string::npos;
         at = text.find("\"deleted\": false", at))
    {
        text.replace(at, 16, "\"deleted\": true");
    }
    std::ofstream(StateFolder() / "accounts.json") << text;
    RestartStandIn();
    StartRuntime();
    FirstLogin();
    EXPECT_TRUE(Logged("Restore error: ErrorPlayerDeleted"));
    EXPECT_TRUE(Logged("Deleting current player. Player has been deleted from Vossel."));
    // The login ended in a reload, which skips the onLogin listeners. The forced retry takes the
    // place of the login after the reload, and with the local data gone it registers a new
    // account.
    EXPECT_EQ(logins, 0);
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::NewUser);
    EXPECT_NE(services->GetAccountId(), account);
}

// A stored login that names no player the backend has (its accounts lost) cannot be restored by
// any later start: the login registers a new player, who takes over the save with its queue.
TEST_F(LoginFlowTest, ALoginNoPlayerOwnsRegistersANewPlayerWhoTakesOverTheSave)
{
    FirstLogin();
    const std::string lost = services->GetAccountId();
    prefs->SetInt("Coins", 420);
    prefs->SetString("Operations", R"([{"id":7}])");
    prefs->Save();
    m_runtime.reset();
    // The stored login.json stays and just the accounts go, which makes the restore fail with
    // player not found. A deleted player would instead lose the local data and cause a reload.
    fs::remove(StateFolder() / "accounts.json");
    RestartStandIn();
    StartRuntime();
    FirstLogin();
    EXPECT_TRUE(Logged("Restore error: ErrorPlayerNotFound"));
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::NewUser);
    const std::string account = services->GetAccountId();
    EXPECT_NE(account, lost);
    // No reload: the managers keep what they hold, now under the new account.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(prefs->CurrentUserId(), account);
    EXPECT_EQ(prefs->GetInt("Coins", 0), 420);
    EXPECT_EQ(prefs->GetString("Operations"), R"([{"id":7}])");
    // The save was moved, not copied: the folder named after the old account is gone from beside
    // the new one.
    EXPECT_FALSE(fs::exists(UserFolder().parent_path() / lost));

    // The next start restores the new player with the same values.
    m_runtime.reset();
    RestartStandIn();
    StartRuntime();
    FirstLogin();
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::SameUser);
    EXPECT_EQ(services->GetAccountId(), account);
    EXPECT_EQ(prefs->GetInt("Coins", 0), 420);
}

// A login to another account than the save's last user, both ways (a registration after the stored
// login went, then the first account's stored login put back): each account keeps its own save.
TEST_F(LoginFlowTest, ALoginToAnotherAccountLoadsItsSaveAndKeepsThePreviousOne)
{
    FirstLogin();
    const std::string first = services->GetAccountId();
    prefs->SetInt("Coins", 100);
    prefs->Save();
    m_runtime.reset();
    // Moved out of the state folder, so the next start finds no stored login and registers, while
    // the accounts file still knows the first player. The file is needed later to return to that
    // account.
    const fs::path storedFirst = m_root.Path() / "login-first.json";
    fs::rename(StateFolder() / "login.json", storedFirst);
    RestartStandIn();
    StartRuntime();
    FirstLogin();
    // The managers held the first account's state: the game reloads and logs in again.
    EXPECT_TRUE(Logged("Logged in to another account than the save's last user"));
    EXPECT_EQ(logins, 0);
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    const std::string second = services->GetAccountId();
    ASSERT_NE(second, first);
    EXPECT_EQ(prefs->CurrentUserId(), second);
    // Getting the default of -1 back proves the second account has no Coins key; a leaked save
    // would give 100.
    EXPECT_EQ(prefs->GetInt("Coins", -1), -1);
    prefs->SetInt("Coins", 200);
    prefs->Save();

    m_runtime.reset();
    // By now login.json names the second account, hence the overwrite. No runtime exists at this
    // point, so no session can write over the copy.
    fs::copy_file(storedFirst, StateFolder() / "login.json", fs::copy_options::overwrite_existing);
    RestartStandIn();
    StartRuntime();
    FirstLogin();
    EXPECT_EQ(services->GetAccountId(), first);
    EXPECT_EQ(prefs->CurrentUserId(), first);
    EXPECT_EQ(prefs->GetInt("Coins", -1), 100);
    EXPECT_EQ(prefs->GetInt(second, "Coins", -1), 200);
    EXPECT_TRUE(Logged("Account switch from " + second + " to " + first));
}

// A cloud state folder that cannot keep the login: the disk-error popup is raised, the game goes
// on with its save untouched, and the popup's retry logs in once the folder can be written.
TEST_F(LoginFlowTest, AStateFolderThatCannotKeepTheLoginRaisesTheDiskError)
{
    auto& channel = m_runtime->GetAssets().Create<Vantu::GameEvent>("DiskErrorEvent");
    int raised = 0;
    channel.OnEvent = [&raised] { ++raised; };
    SetBehaviour("stateReadOnly", "true");
    InitPrefs();
    // Held by the local user before there is an account, so the check at the end shows the value
    // surviving both the failed login and the move to the account's save.
    prefs->SetInt("Coins", 5);
    Vossel::Instance()->StartVossel();
    ASSERT_TRUE(FinishLogin());
    EXPECT_TRUE(Logged("RegisterPlayer error: ErrorOtherReason"));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(services->IsLoggedIn());
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(fs::exists(StateFolder() / "login.json"));

    SetBehaviour("stateReadOnly", "false");
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(prefs->GetInt("Coins", 0), 5);
    EXPECT_EQ(prefs->CurrentUserId(), services->GetAccountId());
}

TEST_F(LoginFlowTest, APaymentStartRefusedAtOnceEndsFailedInTheSameFrame)
{
    // No login has run here. The coroutine is started directly and no frame follows, so both
    // checks hold only if the refusal is handled within StartCoroutine itself. The callback comes
    // on failure too; a caller waiting for it would otherwise hang.
    VosselPayments& payments = *services->GetComponent<VosselPayments>();
    bool completed = false;
    payments.StartCoroutine(payments.CoInitializePayments([&completed] { completed = true; }));
    EXPECT_EQ(payments.CurrentPaymentStatus(), PaymentStatus::Failed);
    EXPECT_TRUE(completed);
}

/// The environment and the app id it selects; every environment talks to the production server.
struct EnvironmentCase
{
    const char* environment;
    const char* appId;
};

class CredentialsTest : public ::testing::TestWithParam<EnvironmentCase>
{};

TEST_P(CredentialsTest, TheEnvironmentPicksTheCredentialsNotTheServer)
{
    // LoginFixture does its set-up in the constructor and its cleaning up in the destructor, so it
    // works as a local object without the test framework driving it. TestBody is overridden
    // because the base declares it pure virtual, and the using line makes the protected AppFolder
    // reachable from here.
    struct Fixture : LoginFixture
    {
        explicit Fixture(const char* environment) : LoginFixture(environment) {}
        void TestBody() override {}
        using LoginFixture::AppFolder;
    } fixture(GetParam().environment);
    // A release build is given its own secrets file; the tree holds the development entry only.
    nlohmann::json credentials =
        nlohmann::json::parse(*engine::File::ReadAllText(fixture.AppFolder() / "secrets" / "vossel.json"));
    credentials["stage"] = {{"appId", "stage-app"}, {"appSecret", std::string(32, 's')}};
    credentials["prod"] = {{"appId", "prod-app"}, {"appSecret", std::string(32, 'p')}};
    ASSERT_TRUE(engine::File::WriteAllText(fixture.AppFolder() / "secrets" / "vossel.json", credentials.dump()));
    const Zelk::IdentitySessionParameters parameters = Vossel::CreateSessionParameters();
    EXPECT_EQ(parameters.ClientId(), GetParam().appId);
    EXPECT_EQ(parameters.ClientSecret().size(), 32u);
    EXPECT_EQ(parameters.ServerUrl(), Zelk::Application::ServerProduction());
    EXPECT_EQ(parameters.ClientVersion(), Vantu::BuildConfig::BuildVersion());
}

// The match is exact in case: Prod is not prod and gets the same development id as local.
INSTANTIATE_TEST_SUITE_P(Environments, CredentialsTest,
                         ::testing::Values(EnvironmentCase{"prod", "prod-app"}, EnvironmentCase{"stage", "stage-app"},
                                           EnvironmentCase{"Prod", "glimmerdevelop_9b41c7e2"},
                                           EnvironmentCase{"local", "glimmerdevelop_9b41c7e2"}),
                         [](const ::testing::TestParamInfo<EnvironmentCase>& row) {
                             return std::string(row.param.environment);
                         });

} // namespace
} // namespace Networking::test
