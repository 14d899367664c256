/*
 * Follows the start of a level from the camera's scroll through the goals popup to the pre-level
 * boosters. StartLevel loads level 1, sets a hook that builds a popup held open by the test, and
 * puts a counter in place of the booster source. When the scroll ends the level calls the hook and
 * fills the popup's row; the boosters are asked for once the popup no longer waits. A skipped
 * scroll or a missing hook leaves the popup out, and the boosters are still asked once. The last
 * two tests cover the key table and validation.
 */
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "LevelRuntimeFixture.h"
#include "board/boosters/PreLevelBoosters.h"
#include "content/level/LevelContent.h"
#include "framework/ui/popups/Popup.h"
#include "level/data/IPreLevelBoosterSource.h"
#include "level/runtime/ILevelGoalsPopup.h"
#include "level/runtime/LevelGoalInfo.h"

namespace VurOzaCore::test
{
namespace
{

/// A goals popup whose timer the test holds.
class HeldGoalsPopup : public Vantu::UI::Popup, public ILevelGoalsPopup
{
public:
    // Stays true until the test clears it, so the popup does not stop waiting by its own timer.
    bool waiting = true;
    engine::Ref<LevelGoalInfo> row;

    bool IsWaiting() const override { return waiting; }
    LevelGoalInfo* GetGoalInfo() const override { return row.Get(); }
};

/// Counts the level start's calls for the pre-level boosters (each asks the streak once).
class StreakCounter : public engine::Component, public IPreLevelBoosterSource
{
public:
    int GetStreak() const override
    {
        ++asked;
        return 0;
    }
    std::optional<PreLevelBoosterDefinition> GetDefinitionForIndex(int /*index*/) const override
    {
        // No definitions, so there is no booster to place and only the asking is seen.
        return std::nullopt;
    }

    // Mutable because the counting method is const.
    mutable int asked = 0;
};

/// Built-in level 1 started with a goals popup hook that counts its shows.
class LevelGoalsPopupStartTest : public RuntimeFixture
{
protected:
    // Returns void because the ASSERT macros inside need it. The hook can still be set after the
    // first frame, since the scroll is on its way.
    void StartLevel(bool withHook = true)
    {
        RegisterLevelContent(Runtime());
        ASSERT_TRUE(LevelContent::LoadBuiltInLevel(Runtime(), 1));
        Frames(1);
        root = Runtime().FindObjectOfType<VurOzaLevel>();
        ASSERT_NE(root, nullptr);
        if (withHook)
        {
            root->showLevelGoalsPopup = [this]() -> Vantu::UI::Popup* {
                ++shows;
                engine::GameObject& object = Runtime().CreateGameObject("GoalsPopup");
                auto& shown = object.AddComponent<HeldGoalsPopup>();
                // The row is left empty here; the level fills it, and a test compares its size
                // with the level's goals.
                auto& row = Runtime().CreateGameObject("Row", &object.GetTransform()).AddComponent<LevelGoalInfo>();
                row.exampleGoal = Runtime().GetTemplates().Find("GoalWidget");
                shown.row = &row;
                popup = &shown;
                return &shown;
            };
        }
        // The level may bring its own placer; one is added only when there is none.
        PreLevelBoosters* placer = root->preLevelBoosters.Get();
        if (placer == nullptr)
        {
            placer = &root->GetGameObject().AddComponent<PreLevelBoosters>();
            root->preLevelBoosters = placer;
        }
        streak = &root->GetGameObject().AddComponent<StreakCounter>();
        placer->m_winStreakEventManager = streak;
    }

    /// Runs frames until the camera's scroll has ended (at most 20 s).
    void UntilScrolled()
    {
        for (int frame = 0; frame < 1000 && !root->GetLevelCamera()->PrelevelScrollComplete(); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(root->GetLevelCamera()->PrelevelScrollComplete());
    }

    VurOzaLevel* root = nullptr;
    // A Ref turns empty when the popup object is destroyed, which the skip test checks.
    engine::Ref<HeldGoalsPopup> popup;
    StreakCounter* streak = nullptr;
    int shows = 0;
};

TEST_F(LevelGoalsPopupStartTest, TheScrollsEndShowsThePopupWithTheFilesGoalsAndBoostersWaitForIt)
{
    StartLevel();
    Frames(5);
    EXPECT_EQ(shows, 0) << "no popup while the camera scrolls";
    UntilScrolled();
    // One more frame lets the level react to the scroll's end.
    Frames(1);
    ASSERT_EQ(shows, 1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(root->GetLevelGoalsPopup(), popup.Get());
    EXPECT_EQ(popup->row->Goals().size(), root->CurrentLevelData()->levelGoalData.Goals().size());
    EXPECT_TRUE(root->IsLevelRunning());

    Frames(50);
    EXPECT_EQ(streak->asked, 0) << "the pre-level boosters wait while the popup waits";
    popup->waiting = false;
    Frames(1);
    EXPECT_EQ(streak->asked, 1);
    // A further second must bring neither a second popup nor a second request.
    Frames(50);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(streak->asked, 1);
}

TEST_F(LevelGoalsPopupStartTest, SkippingWhileThePopupIsUpClosesItAtOnce)
{
    StartLevel();
    UntilScrolled();
    Frames(1);
    ASSERT_TRUE(popup);
    // The test leaves waiting at true, so it is the skip that ends the wait. The level reads as
    // not waiting at once, while the object is checked to be gone two frames later.
    root->SkipLevelStartTransitions();
    EXPECT_FALSE(root->IsGoalsPopupWaiting()) << "closed at once";
    Frames(2);
    EXPECT_FALSE(popup);
    EXPECT_EQ(root->GetLevelGoalsPopup(), nullptr);
    EXPECT_FALSE(root->IsGoalsPopupWaiting());
    EXPECT_EQ(streak->asked, 1);
}

TEST_F(LevelGoalsPopupStartTest, ASkippedScrollStartsWithoutAPopup)
{
    StartLevel();
    // The skip comes during the scroll, so there is no popup to close.
    root->SkipLevelStartTransitions();
    Frames(5);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(root->GetLevelGoalsPopup(), nullptr);
    EXPECT_TRUE(root->IsLevelRunning());
    EXPECT_EQ(streak->asked, 1);
    EXPECT_EQ(root->preLevelBoosters->currentLevel, 1) << "the placer's log lines name the level";
}

TEST_F(LevelGoalsPopupStartTest, WithoutTheLevelFlowsHookALevelStartsWithoutAPopup)
{
    StartLevel(false);
    UntilScrolled();
    Frames(5);
    EXPECT_EQ(root->GetLevelGoalsPopup(), nullptr);
    EXPECT_TRUE(root->IsLevelRunning());
    EXPECT_EQ(streak->asked, 1);
}

TEST(LevelRootValidateTest, AShortKeySharedByPairsIsReportedOncePerPair)
{
    using Pair = std::pair<std::string_view, std::string_view>;
    const std::array<Pair, 3> clean{{{"alpha", "a"}, {"beta", "b"}, {"gamma", "g"}}};
    EXPECT_EQ(VurOzaLevel::DuplicateShortKeys(clean), "");
    const std::array<Pair, 3> shared{{{"alpha", "a"}, {"beta", "b"}, {"apple", "a"}}};
    // Each pair in the clash gets its own line, in table order, with the number of pairs that
    // share the key: alpha and apple both say 2, and beta is left out.
    EXPECT_EQ(VurOzaLevel::DuplicateShortKeys(shared),
              "Found 2 duplicate(s) of alpha-a\nFound 2 duplicate(s) of apple-a\n");
}

TEST_F(LevelGoalsPopupStartTest, TheBuiltInKeyTableAndALoadedLevelValidate)
{
    StartLevel(false);
    const Vantu::ValidationResult result = root->Validate();
    EXPECT_TRUE(result.isValid) << result.message;
    EXPECT_EQ(root->validateMessage, "");
}

} // namespace
} // namespace VurOzaCore::test
