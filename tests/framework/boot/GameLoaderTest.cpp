/*
 * Follows whole initialization passes of GameLoader over fake managers, judging them by log lines,
 * Init times and the trace of calls. Boot starts the first pass, which ends when the managers have
 * all called back; it succeeds if they are initialized and an app configuration is there. A failed
 * pass schedules a relogin, which loads the scene and runs Init again, while an open error popup
 * holds that back. The fixture's configuration status starts as None, so a test that wants a
 * successful pass has to set it before the pass ends.
 */
#include "BootFixture.h"
#include "framework/events/IAnalyticsService.h"

namespace Vantu::test
{
namespace
{

using Status = VosselServices::AppConfigStatus;

class GameLoaderTest : public BootFixture
{};

TEST_F(GameLoaderTest, FailedPassesReloginAfter6_9And12SecondsThenRaiseTheNetworkError)
{
    // The status stays None, so each pass fails and leads to the next. The manager assets outlive
    // the scene reload, so initTimes gathers one entry per pass.
    Boot();
    ASSERT_NE(Loader(), nullptr);
    // Each relogin adds its delay plus the two frames it waits after the scene load.
    const double delays[] = {6.0, 9.0, 12.0};
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The first pass has already filled entry 0, so attempt 0 waits for a second entry. With
        // frames of 0.25 s the first gap must lie between 6.0 and 6.75 s.
        ASSERT_TRUE(
            Runtime().RunUntil([&] { return a->initTimes.size() > static_cast<std::size_t>(attempt + 1); }, 20.0f, DT));
        const double gap = a->initTimes[attempt + 1] - a->initTimes[attempt];
        EXPECT_GE(gap, delays[attempt]) << "attempt " << attempt + 1;
        EXPECT_LE(gap, delays[attempt] + 3 * DT) << "attempt " << attempt + 1;
        EXPECT_TRUE(Logged("RELOGIN ATTEMPT #" + std::to_string(attempt + 1)));
    }
    EXPECT_EQ(networkErrorRaises, 1);
    EXPECT_TRUE(errorHandler->ShowingError);
    EXPECT_EQ(Loader()->ReloginAttempts(), 3);

    // No fourth automatic relogin: the run waits on the popup.
    RunFor(30.0f);
    EXPECT_EQ(a->initTimes.size(), 4u);

    // Closing the popup relogs in at once; that pass fails too and raises the event again.
    const double closedAt = Runtime().GetTime().RealtimeSinceStartupAsDouble();
    errorHandler->ClosePopup(ErrorHandler::Popup::NetworkError);
    EXPECT_FALSE(errorHandler->ShowingError);
    ASSERT_TRUE(Runtime().RunUntil([&] { return a->initTimes.size() == 5; }, 5.0f, DT));
    EXPECT_LE(a->initTimes[4] - closedAt, 3 * DT);
    EXPECT_EQ(networkErrorRaises, 2);
    // The relogin from the popup is not counted, and its failure goes straight to the event
    // because the three automatic ones are used up.
    EXPECT_EQ(Loader()->ReloginAttempts(), 3);
}

TEST_F(GameLoaderTest, TheAnalyticsSinkIsMadeBeforeTheBackendStarts)
{
    bool startedFirst = false;
    int made = 0;
    Vantu::SingletonRegistry::Of(Runtime()).SetProvider<Vantu::IAnalyticsService>([&]() -> IAnalyticsService* {
        startedFirst = Vossel::HasInstance() && Vossel::Instance()->IsStarted();
        ++made;
        return nullptr;
    });
    Boot();
    EXPECT_GE(made, 1);
    EXPECT_FALSE(startedFirst);
}

TEST_F(GameLoaderTest, SceneOneLoadedAgainKeepsOneLoaderAndOneUICamera)
{
    appConfigStatus = Status::Fetched;
    Boot();
    Vantu::GameLoader* first = Loader();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsInitialized());
    engine::GameObject* camera = Vantu::GameLoader::UICamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetName(), "UICamera");
    auto count = [&](const engine::Scene& scene, const std::string& name) {
        int found = 0;
        for (engine::GameObject* root : scene.GetRootGameObjects())
        {
            found += root->GetName() == name ? 1 : 0;
        }
        return found;
    };
    engine::SceneManager& scenes = Runtime().GetSceneManager();
    EXPECT_EQ(count(scenes.GetActiveScene(), "Extra"), 1);

    first->ReLogin(0);
    EXPECT_FALSE(first->IsInitialized());
    ASSERT_TRUE(Runtime().RunUntil([&] { return a->initTimes.size() == 2; }, 5.0f, DT));
    EXPECT_EQ(Loader(), first);
    EXPECT_EQ(Runtime().FindObjectsOfType<Vantu::GameLoader>().size(), 1u);
    EXPECT_EQ(Vantu::GameLoader::UICamera(), camera);
    EXPECT_EQ(count(scenes.GetPersistentScene(), "UICamera"), 1);
    // Made once a run: they went with the first scene 1.
    EXPECT_EQ(count(scenes.GetActiveScene(), "Extra"), 0);
    EXPECT_EQ(CountLines("STARTED INITIALIZATION"), 2);
    EXPECT_TRUE(first->IsInitialized());
}

// Two relogins asked for close together make one pass: the newer request replaces the waiting one.
TEST_F(GameLoaderTest, TheNewestOfTwoCloseReloginRequestsWins)
{
    appConfigStatus = Status::Fetched;
    Boot();
    Vantu::GameLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->IsInitialized());
    // ReLogin clears IsInitialized at once, so the wait below ends only with the new pass. Running
    // 10 more seconds outlasts the 5 second delay of the replaced request and shows that it does
    // not fire.
    loader->ReLogin(5);
    Runtime().RunFrames(1, DT);
    loader->ReLogin(0);
    ASSERT_TRUE(Runtime().RunUntil([&] { return loader->IsInitialized(); }, 5.0f, DT));
    RunFor(10.0f);
    EXPECT_EQ(CountLines("STARTED INITIALIZATION"), 2);
    EXPECT_EQ(a->initTimes.size(), 2u);
    EXPECT_TRUE(loader->IsInitialized());
    EXPECT_TRUE(Logged("A relogin is already on its way: the newer request replaces it"));
}

TEST_F(GameLoaderTest, QuitPreparesEveryManagerBeforeResettingAnyInListOrder)
{
    appConfigStatus = Status::Fetched;
    Boot();
    m_trace.clear();
    Runtime().GetApplication().Quit();
    EXPECT_EQ(m_trace, (std::vector<std::string>{"A.BeforeReset", "B.BeforeReset", "C.BeforeReset", "A.Reset",
                                                 "B.Reset", "C.Reset"}));
}

TEST_F(GameLoaderTest, ManagerCompletingInsideInitIsLoggedBeforeTheNextStarts)
{
    // B holds its callback, yet C is started and finishes second, so B is left to report 3/3.
    b->completion = FakeManager::Completion::Later;
    Boot();
    const int completedA = LineOf("COMPLETED Vantu::test::ManagerA: 1/3");
    const int startB = LineOf("START Initialize Vantu::test::ManagerB");
    ASSERT_GE(completedA, 0);
    EXPECT_LT(completedA, startB);
    EXPECT_TRUE(Logged("In queue: Vantu::test::ManagerB "));
    EXPECT_LT(LineOf("START Initialize Vantu::test::ManagerC"), LineOf("WAITING INITIALIZATION"));
    EXPECT_FALSE(Loader()->IsInitialized());

    // The pass waits for B, which calls back from later on.
    appConfigStatus = Status::Fetched;
    // The status is read when the last manager completes, so setting it to Fetched during the wait
    // is enough for success.
    RunFor(1.0f);
    EXPECT_EQ(LineOf("COMPLETED INITIALIZATION"), -1);
    b->Complete();
    EXPECT_TRUE(Logged("COMPLETED Vantu::test::ManagerB: 3/3"));
    EXPECT_TRUE(Loader()->IsInitialized());
}

// bInitialises, status and errorShownByLast set up the pass; the rest is expected right after
// Boot. A reloginAttempts of 1 means a relogin is scheduled, and its delay of six seconds keeps a
// second pass out of the check.
struct PassCase
{
    const char* name;
    bool bInitialises;
    Status status;
    bool errorShownByLast;
    // A part of a log line, so "COMPLETED INITIALIZATION" also matches the failed outcomes;
    // initialized and reloginAttempts tell them apart.
    const char* outcome;
    bool initialized;
    int reloginAttempts;
};

class PassOutcomeTest : public BootFixture, public ::testing::WithParamInterface<PassCase>
{};

TEST_P(PassOutcomeTest, EndsAsTheManagersAndTheAppConfigurationSay)
{
    const PassCase& pass = GetParam();
    b->initSucceeds = pass.bInitialises;
    appConfigStatus = pass.status;
    if (pass.errorShownByLast)
    {
        c->duringInit = [this] { errorHandler->ShowingError = true; };
    }
    Boot();
    EXPECT_TRUE(Logged(pass.outcome));
    EXPECT_EQ(Loader()->IsInitialized(), pass.initialized);
    EXPECT_EQ(Loader()->ReloginAttempts(), pass.reloginAttempts);
    EXPECT_EQ(Logged("Vantu::test::ManagerB IS NOT INIT!"), !pass.bInitialises);
    // With a popup showing, the missing configuration is not reported, while the manager check
    // still is: ErrorPopup logs the line for ManagerB but not this one.
    EXPECT_EQ(Logged("DOESN'T HAVE APPCONFIG"), pass.status == Status::None && !pass.errorShownByLast);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PassOutcomeTest,
    ::testing::Values(
        PassCase{"AllReady", true, Status::Fetched, false, "COMPLETED INITIALIZATION", true, 0},
        PassCase{"BuiltConfig", true, Status::Built, false, "COMPLETED INITIALIZATION", true, 0},
        PassCase{"ManagerNotInit", false, Status::Cached, false, "COMPLETED INITIALIZATION WITH ABOVE ERRORS", false,
                 1},
        PassCase{"NoAppConfig", true, Status::None, false, "COMPLETED INITIALIZATION WITH ABOVE ERRORS", false, 1},
        PassCase{"ErrorPopup", false, Status::None, true, "COMPLETED INITIALIZATION, SHOWING ERROR POPUP", false, 0}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return param.param.name; });

TEST_F(GameLoaderTest, ErrorShownDuringInitStartsNoFurtherManager)
{
    // The popup flag rises in the first Init, so B and C are not started and the pass cannot
    // finish. Twenty seconds then go by without a relogin, although the first delay is only six.
    a->duringInit = [this] { errorHandler->ShowingError = true; };
    Boot();
    EXPECT_TRUE(Logged("CRITICAL INITIALIZE ERROR, A-BORT! Vantu::test::ManagerA"));
    EXPECT_EQ(m_trace, (std::vector<std::string>{"A.Init"}));
    EXPECT_TRUE(Logged("WAITING INITIALIZATION"));
    RunFor(20.0f);
    EXPECT_EQ(a->initTimes.size(), 1u);
    EXPECT_FALSE(Loader()->IsInitialized());
}

TEST_F(GameLoaderTest, SecondCompletionOfAManagerStartsNoSecondRelogin)
{
    a->completion = FakeManager::Completion::Twice;
    Boot();
    EXPECT_EQ(Loader()->ReloginAttempts(), 1);
    EXPECT_TRUE(m_log.Contains("Ignored completion of Vantu::test::ManagerA", engine::LogType::Error));
    ASSERT_TRUE(Runtime().RunUntil([&] { return a->initTimes.size() == 2; }, 20.0f, DT));
    // A duplicate relogin from the ignored callback would show up in this extra second; the next
    // regular one is nine seconds away.
    RunFor(1.0f);
    EXPECT_EQ(a->initTimes.size(), 2u);
}

TEST_F(GameLoaderTest, ListWithoutManagersNeverCompletesAPass)
{
    // A GameEvent is an asset but not a manager, so the pass starts with nothing that could
    // complete it. The list must be replaced before Boot, because the scene builder reads it while
    // loading.
    initializeList = {networkError};
    Boot();
    RunFor(20.0f);
    EXPECT_TRUE(Logged("STARTED INITIALIZATION"));
    EXPECT_TRUE(Logged("WAITING INITIALIZATION"));
    EXPECT_EQ(LineOf("COMPLETED"), -1);
    EXPECT_EQ(Loader()->ReloginAttempts(), 0);
    EXPECT_TRUE(m_trace.empty());
}

TEST_F(GameLoaderTest, LogLineCarriesFrameAndRealSeconds)
{
    // Four frames of 0.25 s give frame 4 and 1.00 s.
    RunFor(1.0f);
    Vantu::GameLoader::DebugLog("hello");
    EXPECT_TRUE(Logged("[GameLoader] (4) 1.00: hello"));
}

TEST_F(GameLoaderTest, LoggingSwitchedOffByTheBuildConfigurationSilencesTheLoader)
{
    Vantu::BuildConfig::GameConfig quiet;
    quiet.enableLogger = false;
    // Replaces the configuration the fixture loaded; the next fixture loads its own again, so the
    // silence does not spread.
    Vantu::BuildConfig::Load(quiet);
    Boot();
    EXPECT_EQ(LineOf("[GameLoader]"), -1);
    EXPECT_FALSE(Vantu::Debug::EnableLogging());
}

} // namespace
} // namespace Vantu::test
