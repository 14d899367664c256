/*
 * Checks the splash screen's forced-update rule and the loading-time event it reports. The rule is
 * a static comparison of two version texts. The event depends on run state kept with the runtime:
 * creating a splash updates that state, and reaching the landing screen sends the event.
 */
#include <string>

#include "ScreensFixture.h"
#include "backend/AnalyticsManager.h"
#include "screens/main_road/SplashScreen.h"

namespace test
{
namespace
{

struct VersionCase
{
    const char* minimum;
    const char* build;
    bool forced;
};

class ForceUpdate : public testing::TestWithParam<VersionCase>
{};

// Components are compared as numbers from the left: 1.10.0 against 1.9.5 forces an update because
// 10 is above 9. Extra components on one side are ignored, so 1.2 accepts 1.2.7, and neither a
// part such as "rc1" nor an empty text forces one.
TEST_P(ForceUpdate, ComparesTheComponentsBothVersionsHave)
{
    EXPECT_EQ(SplashScreen::NeedsForceUpdate(GetParam().minimum, GetParam().build), GetParam().forced)
        << GetParam().minimum << " against " << GetParam().build;
}

INSTANTIATE_TEST_SUITE_P(Versions, ForceUpdate,
                         testing::Values(VersionCase{"1.10.0", "1.9.5", true}, VersionCase{"2.0", "1.99", true},
                                         VersionCase{"1.2", "1.2.7", false}, VersionCase{"1.2.rc1", "1.2.0", false},
                                         VersionCase{"1.0.1", "0.0.0", true}, VersionCase{"1.2.0", "1.2.0", false},
                                         VersionCase{"1.2.0", "1.3", false}, VersionCase{"", "", false}));

class SplashRunTest : public ScreensFixture
{};

TEST_F(SplashRunTest, TheLoadingTimeToTheMapIsSentOncePerSplashAndNotAfterTheFirstLevel)
{
    engine::GameObject& object = Runtime().CreateGameObject("Splash");
    object.AddComponent<SplashScreen>();
    SplashScreen::RunState& state = SplashScreen::RunState::Of(Runtime());
    EXPECT_EQ(state.s_splashScreensLoadedCount, 1);
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // Drops what was sent earlier, so the count below covers the landing calls alone.
    analytics->ClearSentEvents();
    SplashScreen::LandingScreenLoaded(Runtime());
    // The same splash has already been reported, so this call adds nothing.
    SplashScreen::LandingScreenLoaded(Runtime());
    ASSERT_EQ(analytics->SentEvents().size(), 1u);
    EXPECT_EQ(analytics->SentEvents()[0].name, "loading_time_to_map");
    EXPECT_EQ(analytics->SentEvents()[0].parameters.at("is_reload"), "0");

    // A relogin's splash counts as a reload and measures from its own creation.
    Runtime().RunFrames(3);
    engine::GameObject& second = Runtime().CreateGameObject("Splash2");
    second.AddComponent<SplashScreen>();
    // Holds because frames ran before the second splash was created, so the clock has left zero.
    EXPECT_GT(state.s_splashScreenAwakeTime, 0.0f);
    analytics->ClearSentEvents();
    SplashScreen::LandingScreenLoaded(Runtime());
    ASSERT_EQ(analytics->SentEvents().size(), 1u);
    EXPECT_EQ(analytics->SentEvents()[0].parameters.at("is_reload"), "1");
}

} // namespace
} // namespace test
