/*
 * Tests how the profile bar turns gained experience into flying icons and passes a level-up chest,
 * and how player names are generated and kept. ScriptedProfileBar overrides the bar's reads, so a
 * test sets progress, threshold and bundle as plain fields. The values last shown belong to the
 * runtime and not to a bar: a test may save them first, MakeBar then starts a bar with the current
 * values, and RunStep lets it animate the difference and counts the completions. A chest holds the
 * completion back until the test calls closeChest.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ScreensFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "meta/PlayerName.h"
#include "screens/widgets/ProfileBar.h"

namespace test
{
namespace
{

using TamselMeta::PlayerName;

/// A bar whose progress, threshold and level-up bundle the test sets; a chest closes when told.
class ScriptedProfileBar : public ProfileBar
{
public:
    int xp = 0;
    int level = 1;
    int saga = 5;
    int threshold = 100;
    std::optional<Bundle> bundle;
    // Empty until a chest is shown; calling it then acts as the player closing that chest. It
    // refers to the bar, so the bar must still exist.
    std::function<void()> closeChest;
    int chestsShown = 0;
    std::vector<std::string> claimed;

protected:
    int ReadPlayerXp() override { return xp; }
    int ReadPlayerLevel() override { return level; }
    int ReadSagaLevel() override { return saga; }
    // The level is ignored: each one needs the same experience, 100 unless a test changes it.
    int ReadThreshold(int /*level*/) const override { return threshold; }
    std::optional<Bundle> ReadLevelUpBundle() const override { return bundle; }
    void ShowLevelUpChest(const Bundle& /*chest*/, std::function<void()> onFinished) override
    {
        ++chestsShown;
        closeChest = [this, onFinished] {
            // Cleared before the bar goes on, so that its next look at the bundle does not find
            // the same chest again.
            bundle.reset();
            onFinished();
        };
    }
    void ClaimBundle(const std::string& bundleId) override
    {
        claimed.push_back(bundleId);
        bundle.reset();
    }
};

class ProfileBarTest : public ScreensFixture
{
protected:
    /// A new bar (as on a newly loaded map) showing xp of level, saga level saga.
    ScriptedProfileBar& MakeBar(int xp, int level, int saga, int k = 10)
    {
        engine::GameObject& object = Runtime().CreateGameObject("ProfileBar");
        // The object stays inactive until its fields, fill and label are set, so the bar starts
        // with all of them in place when it is activated below.
        object.SetActive(false);
        object.AddComponent<engine::RectTransform>();
        auto& bar = object.AddComponent<ScriptedProfileBar>();
        bar.xp = xp;
        bar.level = level;
        bar.saga = saga;
        bar.m_xpIconSpawnedPerXpAmount = k;
        bar.m_xpFillDuration = 0.5f;
        engine::GameObject& fill = Runtime().CreateGameObject("Fill", &object.GetTransform());
        fill.AddComponent<engine::RectTransform>();
        bar.m_xpFill = fill.AddComponent<engine::Image>();
        engine::GameObject& label = Runtime().CreateGameObject("Level", &object.GetTransform());
        label.AddComponent<engine::RectTransform>();
        bar.m_levelText = label.AddComponent<engine::Text>();
        object.SetActive(true);
        Runtime().RunFrames(1);
        return bar;
    }

    /// Runs the landing step; answers how often it completed after frames.
    int RunStep(ProfileBar& bar, int frames = 300)
    {
        // Shared: a step that completes after this call returns still has its counter.
        auto completed = std::make_shared<int>(0);
        TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([completed] { ++*completed; });
        bar.CheckForXPChange(&data);
        // The default of 300 frames leaves time for the icons to land and the fill to finish. A
        // step still waiting for a chest answers 0.
        Runtime().RunFrames(frames);
        return *completed;
    }
};

TEST_F(ProfileBarTest, TheFirstReadStoresAGeneratedNameThatLaterReadsKeep)
{
    ASSERT_TRUE(PlayerName::Stored(Runtime()).empty());
    const std::string name = ProfileBar::GetPlayerName(Runtime());
    // The first blank splits the name: the part before it must be a listed prefix and all the rest
    // a listed suffix.
    const auto blank = name.find(' ');
    ASSERT_NE(blank, std::string::npos) << name;
    EXPECT_NE(std::find(PlayerName::PREFIXES.begin(), PlayerName::PREFIXES.end(), name.substr(0, blank)),
              PlayerName::PREFIXES.end())
        << name;
    EXPECT_NE(std::find(PlayerName::SUFFIXES.begin(), PlayerName::SUFFIXES.end(), name.substr(blank + 1)),
              PlayerName::SUFFIXES.end())
        << name;
    EXPECT_EQ(PlayerName::Stored(Runtime()), name);
    EXPECT_EQ(ProfileBar::GetPlayerName(Runtime()), name);
    // A randomised name is only drawn, never stored.
    EXPECT_FALSE(ProfileBar::RandomiseName(Runtime()).empty());
    EXPECT_EQ(PlayerName::Stored(Runtime()), name);
}

TEST_F(ProfileBarTest, TheGeneratorDrawsBothWordsIndependentlyOverTheWholeLists)
{
    // The fixed seed makes the draws repeat from run to run. Over 2000 of them each word of both
    // lists is expected at least once, and the sets drop the repeats.
    engine::Random random(11);
    std::set<std::string> prefixes;
    std::set<std::string> suffixes;
    for (int i = 0; i < 2000; ++i)
    {
        const std::string name = PlayerName::Randomise(random);
        const auto blank = name.find(' ');
        prefixes.insert(name.substr(0, blank));
        suffixes.insert(name.substr(blank + 1));
    }
    EXPECT_EQ(prefixes.size(), PlayerName::WORD_COUNT);
    EXPECT_EQ(suffixes.size(), PlayerName::WORD_COUNT);
}

TEST_F(ProfileBarTest, AnEmptyStoredNameIsReplaced)
{
    PlayerName::Store(Runtime(), "");
    EXPECT_FALSE(ProfileBar::GetPlayerName(Runtime()).empty());
}

// The difference between shownXp and xpNow is cut into portions of k, and a partial portion still
// gets its own icon.
struct IconCase
{
    const char* name;
    int shownXp;
    int xpNow;
    int k;
    int icons;
};

class ExperienceIcons : public ProfileBarTest, public testing::WithParamInterface<IconCase>
{};

// Saga level 2: the bar starts from an empty bar of the current level.
TEST_P(ExperienceIcons, FlyInIconsOfKExperience)
{
    const IconCase& c = GetParam();
    // The saved level equals the current one, so the step has only experience to animate and no
    // level-up.
    ProfileBar::SaveShownValues(Runtime(), c.shownXp, 1);
    ScriptedProfileBar& bar = MakeBar(c.xpNow, 1, 5, c.k);
    EXPECT_EQ(RunStep(bar), 1);
    EXPECT_EQ(bar.SpawnedIcons(), c.icons);
    EXPECT_EQ(bar.PendingIcons(), 0);
    EXPECT_EQ(ProfileBar::Shown(Runtime()).xp, c.xpNow);
    EXPECT_FLOAT_EQ(bar.TargetFill(), static_cast<float>(c.xpNow) / 100.0f);
    EXPECT_EQ(bar.m_levelText->GetText(), "1");
}

// The gain is divided by the icon size and rounded up: 40 by 10 gives 4, 35 by 10 gives 4, 3 by 10
// gives 1 and 90 by 25 gives 4.
INSTANTIATE_TEST_SUITE_P(ProfileBar, ExperienceIcons,
                         testing::Values(IconCase{"Forty", 0, 40, 10, 4}, IconCase{"RoundedUp", 20, 55, 10, 4},
                                         IconCase{"LessThanOneIcon", 50, 53, 10, 1},
                                         IconCase{"BigIcons", 0, 90, 25, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileBarTest, AfterLevelOneEveryNewBarReplaysItsExperienceFromEmpty)
{
    for (int bars = 0; bars < 2; ++bars)
    {
        // At saga level 2 the 60 experience flies as 6 icons of 10. The second bar does the same
        // in the same runtime, although the first has already shown 60.
        ScriptedProfileBar& bar = MakeBar(60, 1, 2);
        EXPECT_EQ(RunStep(bar), 1) << bars;
        EXPECT_EQ(bar.SpawnedIcons(), 6) << bars;
        Runtime().Destroy(&bar.GetGameObject());
        Runtime().RunFrames(1);
    }
}

TEST_F(ProfileBarTest, UnchangedExperienceCompletesInTheSameCall)
{
    // Nothing was shown in this runtime before, so the bar starts out showing 40 and the step
    // finds no difference.
    ScriptedProfileBar& bar = MakeBar(40, 3, 5);
    int completed = 0;
    TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    bar.CheckForXPChange(&data);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(bar.SpawnedIcons(), 0);
    // A null pointer is accepted; the step then has nobody to tell.
    bar.CheckForXPChange(nullptr);
}

TEST_F(ProfileBarTest, AfterARestartTheBarShowsTheCurrentValuesWithoutAnimation)
{
    // The shown values live in the run: a fresh runtime has shown nothing yet.
    ScriptedProfileBar& bar = MakeBar(70, 4, 9);
    EXPECT_EQ(RunStep(bar), 1);
    EXPECT_EQ(bar.SpawnedIcons(), 0);
    EXPECT_EQ(bar.m_levelText->GetText(), "4");
    EXPECT_FLOAT_EQ(bar.Fill(), 0.7f);
}

TEST_F(ProfileBarTest, ALevelUpFillsToTheThresholdPlaysTheChestAndFillsTheRemainder)
{
    // From 80 at level 1 to 30 at level 2 with a threshold of 100, the bar has 20 to go before the
    // chest and 30 after it. At 10 per icon that is 2 icons and then 3, 5 in all.
    ProfileBar::SaveShownValues(Runtime(), 80, 1);
    ScriptedProfileBar& bar = MakeBar(30, 2, 5);
    // The single item makes this a chest to show; a bundle without items would be claimed straight
    // away.
    bar.bundle = TamselMeta::InventoryItemBundle{"chest-2",
                                                 TamselMeta::InventoryItemBundle::BundleSourceType::LevelUp,
                                                 "",
                                                 "",
                                                 {TamselMeta::InventoryItemStacked{}}};
    EXPECT_EQ(RunStep(bar), 0);
    // Two icons carry the bar from 80 to the threshold; the chest then waits for its close.
    EXPECT_EQ(bar.SpawnedIcons(), 2);
    EXPECT_EQ(bar.chestsShown, 1);
    // The label keeps the old level until the chest is closed.
    EXPECT_EQ(bar.m_levelText->GetText(), "1");
    ASSERT_TRUE(bar.closeChest);
    bar.closeChest();
    Runtime().RunFrames(300);
    EXPECT_EQ(bar.SpawnedIcons(), 5);
    EXPECT_EQ(bar.m_levelText->GetText(), "2");
    EXPECT_FLOAT_EQ(bar.TargetFill(), 0.3f);
    EXPECT_EQ(ProfileBar::Shown(Runtime()).xp, 30);
    EXPECT_EQ(ProfileBar::Shown(Runtime()).level, 2);
}

TEST_F(ProfileBarTest, APendingChestWithUnchangedExperienceOpensAndTheStepWaitsForIt)
{
    // The experience does not change, so the open chest is the one thing that keeps the step from
    // completing.
    ScriptedProfileBar& bar = MakeBar(10, 3, 5);
    bar.bundle = TamselMeta::InventoryItemBundle{"chest-3",
                                                 TamselMeta::InventoryItemBundle::BundleSourceType::LevelUp,
                                                 "",
                                                 "",
                                                 {TamselMeta::InventoryItemStacked{}}};
    int completed = 0;
    TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([&completed] { ++completed; });
    bar.CheckForXPChange(&data);
    Runtime().RunFrames(10);
    EXPECT_EQ(completed, 0);
    ASSERT_TRUE(bar.closeChest);
    bar.closeChest();
    Runtime().RunFrames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(ProfileBarTest, AnEmptyLevelUpBundleIsClaimedAtOnceAndTheStepGoesOn)
{
    ScriptedProfileBar& bar = MakeBar(10, 3, 5);
    bar.bundle = TamselMeta::InventoryItemBundle{
        "empty", TamselMeta::InventoryItemBundle::BundleSourceType::LevelUp, "", "", {}};
    // Two frames are enough, as there is neither an icon nor a chest to wait for.
    EXPECT_EQ(RunStep(bar, 2), 1);
    EXPECT_EQ(bar.chestsShown, 0);
    EXPECT_EQ(bar.claimed, std::vector<std::string>{"empty"});
}

// A threshold of zero or less gives no fraction to fill, and an icon size of zero cannot divide
// the gain.
struct RefusedCase
{
    const char* name;
    int threshold;
    int k;
};

class RefusedConfiguration : public ProfileBarTest, public testing::WithParamInterface<RefusedCase>
{};

TEST_P(RefusedConfiguration, ShowsTheLevelWithoutAnimatingAndCompletes)
{
    // The saved values differ from the current ones, so an animation is due and only the refused
    // configuration prevents it.
    ProfileBar::SaveShownValues(Runtime(), 20, 1);
    ScriptedProfileBar& bar = MakeBar(50, 2, 5, GetParam().k);
    bar.threshold = GetParam().threshold;
    EXPECT_EQ(RunStep(bar), 1);
    EXPECT_EQ(bar.SpawnedIcons(), 0);
    EXPECT_EQ(bar.m_levelText->GetText(), "2");
    EXPECT_TRUE(Log().Contains("[ProfileBar] Cannot animate experience", engine::LogType::Error));
}

// Each row spoils one value and keeps the other usable, so either one alone is enough for a
// refusal.
INSTANTIATE_TEST_SUITE_P(ProfileBar, RefusedConfiguration,
                         testing::Values(RefusedCase{"ZeroThreshold", 0, 10}, RefusedCase{"NegativeThreshold", -5, 10},
                                         RefusedCase{"ZeroIconSize", 100, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace test
