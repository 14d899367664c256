/*
 * Checks the track that shows a player's way to the next saga chest: where the character stands,
 * which level the play button names, and how the landing step plays hops, the chest and the scroll
 * to the next stretch. The set-up fixes the chest levels in the reward configuration; then the
 * inventory's saga level and the remembered last position together decide what a newly built track
 * shows. Tests start the step with a counting callback and run frames until it completes, reading
 * positions from the dots and the marker. Progress must therefore be set before the track is
 * built.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/builders/UIBuilders.h"
#include "framework/events/CallbackData.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/RewardConfig.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/main_road/PlayButton.h"
#include "screens/main_road/ProgressVisualisation.h"
#include "support/BootedGameTest.h"

namespace
{

using Source = TamselMeta::InventoryItemBundle::BundleSourceType;
using TamselMeta::ProgressVisualisation;
using Vantu::UI::PopupHost;

// Dot i has its centre at (i + 0.5) * CELL, so the six dots lie at 50 to 550. They stand for
// progress 0 to 5, the five levels up to a chest.
constexpr int DOTS = 6;
constexpr float CELL = 100.0f;

/// A six-dot track (cells of 100 units from the left) over the booted managers, with saga chests
/// after levels 5 and 10.
class ProgressTrackTest : public support::BootedGameTest
{
protected:
    void SetUp() override
    {
        BootedGameTest::SetUp();
        auto* config = m_runtime->GetAssets().Find<TamselMeta::RewardConfig>("RewardConfig");
        ASSERT_NE(config, nullptr);
        // The index is the level, so eleven buckets are needed to reach index 10. The buckets left
        // empty mean no chest after those levels.
        std::vector<TamselMeta::RewardBucket> saga(11);
        saga[5].items = {{"Currency", "HardCoin", 40}};
        saga[10].items = {{"Currency", "HardCoin", 40}};
        config->Data.SagaChestRewards = saga;
    }

    // The track, built once the inventory says where the player is.
    ProgressVisualisation& Build(int sagaLevel, int lastShown, bool leftThroughCompleted = false)
    {
        m_inventory->SetItemCount(TamselMeta::ItemType::Progress, TamselMeta::ProgressItemID::SagaLevel, sagaLevel);
        engine::GameObject& root = PersistentObject("Track");
        engine::RectTransform& track =
            UIBuild::Placed(*m_runtime, "Track", &root.GetTransform(), {0.0f, 0.0f}, {CELL * DOTS, 100.0f});
        auto& progress = track.GetGameObject().AddComponent<ProgressVisualisation>();
        for (int i = 0; i < DOTS; ++i)
        {
            engine::RectTransform& dot =
                UIBuild::Anchored(*m_runtime, "Dot", &track, {0.0f, 0.5f}, {(i + 0.5f) * CELL, 0.0f}, {CELL, 40.0f});
            progress.m_dots.emplace_back(dot);
        }
        // The marker starts at x = 0, which is no dot's centre, so a test that finds it on a dot
        // knows the component has put it there.
        progress.m_tolber =
            UIBuild::Anchored(*m_runtime, "Tolber", &track, {0.0f, 0.5f}, {0.0f, 30.0f}, {80.0f, 80.0f});
        // 550 is the centre of the last dot, so the chest waits where the stretch ends.
        progress.m_chest =
            UIBuild::Anchored(*m_runtime, "Chest", &track, {0.0f, 0.5f}, {550.0f, 30.0f}, {80.0f, 80.0f});
        progress.m_progress = m_inventory;
        progress.m_rewardManager = m_rewards;
        progress.leftThroughCompleted = [leftThroughCompleted] { return leftThroughCompleted; };
        engine::RectTransform& label = UIBuild::Placed(*m_runtime, "Label", &track, {0.0f, 0.0f}, {100.0f, 40.0f});
        auto& button = label.GetGameObject().AddComponent<PlayButton>();
        m_label = &label.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
        // Gives the label one argument to begin with, since LevelShown reads the first one and
        // would throw on an empty list.
        m_label->SetArguments({{"LevelNumber", "0"}});
        button.m_localizedText = *m_label;
        progress.m_playButton = button;
        // The remembered position has to be set before the frames below run, as the tests expect
        // the marker and the label to reflect it as soon as the track is handed back.
        progress.RunMemory().lastShownTolberProgress = lastShown;
        m_runtime->RunFrames(2);
        return progress;
    }

    float MarkerX(const ProgressVisualisation& progress) const { return progress.m_tolber->GetAnchoredPosition().x; }
    std::string LevelShown() const { return m_label->GetArguments().at(0).second; }

    // Runs the step; answers whether it completed within the time.
    bool RunStep(ProgressVisualisation& progress, float seconds = 10.0f)
    {
        // The counter must be zero on entry, because the wait ends at the first count above it.
        // The step receives the address of this local, which stays alive for the whole wait.
        auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
        progress.LevelRewardProgressSequence(&data);
        return m_runtime->RunUntil([this] { return m_completions > 0; }, seconds);
    }

    Vantu::UI::LocalizedTextMeshProText* m_label = nullptr;
    int m_completions = 0;
};

TEST_F(ProgressTrackTest, TheCharacterStandsWhereTheProgressSaysClampedToTheTrack)
{
    // Saga level 3 means two levels done, so current is 2; last shown at 1, the marker waits on
    // dot 1 and the label still names level 2. A last shown of -1 takes the current progress, or
    // one less when the player left through a completed level. With the level 5 chest pending,
    // current is already 0, but the marker stands on dot 4. Values such as 9 and -7 are reported
    // as they are, and only the dot is clamped, to 5 and 0. Beyond the last chest, both progress
    // values are 0.
    const struct
    {
        int sagaLevel;
        int lastShown;
        bool pendingChest;
        bool leftThroughCompleted;
        int levelsToReward, current, previouslyShown;
        int dot;
        bool showsPreviousLevel;
    } cases[] = {
        {1, -1, false, false, 5, 0, 0, 0, false},       {3, -1, false, false, 5, 2, 2, 2, false},
        {3, 1, false, false, 5, 2, 1, 1, true},         {2, -1, false, true, 5, 1, 0, 0, true},
        {2, -1, false, false, 5, 1, 1, 1, false},       {6, 3, true, false, 5, 0, 4, 4, true},
        {3, 9, false, false, 5, 2, 9, DOTS - 1, false}, {3, -7, false, false, 5, 2, -7, 0, true},
        {20, 4, false, false, 10, 0, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "saga level " << c.sagaLevel << ", last shown " << c.lastShown);
        if (c.pendingChest)
        {
            // The chest has to exist before the track is built, since it changes where the
            // character first stands.
            m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards5", "", "",
                                        {{"Currency", "HardCoin", 4}});
        }
        ProgressVisualisation& progress = Build(c.sagaLevel, c.lastShown, c.leftThroughCompleted);
        int levelsToReward = 0;
        int current = 0;
        int previouslyShown = 0;
        progress.CurrentTolberProgress(levelsToReward, current, previouslyShown);
        EXPECT_EQ(levelsToReward, c.levelsToReward);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(previouslyShown, c.previouslyShown);
        // Dot 1, for example, is expected at 1.5 * 100 = 150.
        EXPECT_FLOAT_EQ(MarkerX(progress), (c.dot + 0.5f) * CELL);
        const int level = m_inventory->GetCurrentLevel();
        EXPECT_EQ(LevelShown(), std::to_string(c.showsPreviousLevel ? level - 1 : level));
        // Destroys the parent with the whole track, so the next case builds on a clean scene.
        m_runtime->DestroyImmediate(progress.GetGameObject().GetParent());
        if (c.pendingChest)
        {
            // A chest left pending would change the outcome of the cases that follow.
            m_inventory->ClaimBundle("SagaChestRewards5");
        }
    }
}

TEST_F(ProgressTrackTest, AHopEndsOnTheNewDotAndALandingWithoutProgressCompletesAtOnce)
{
    // Two levels are done and one was shown, so the character has one hop to make, from 150 to
    // 250.
    ProgressVisualisation& progress = Build(3, 1);
    ASSERT_TRUE(RunStep(progress));
    EXPECT_FLOAT_EQ(MarkerX(progress), 2.5f * CELL);
    EXPECT_EQ(progress.RunMemory().lastShownTolberProgress, 2);
    EXPECT_EQ(LevelShown(), std::to_string(m_inventory->GetCurrentLevel())) << "the label follows the hop";
    EXPECT_FALSE(progress.IsMoving());

    // Back to zero, so the count below belongs to the second call alone.
    m_completions = 0;
    auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
    progress.LevelRewardProgressSequence(&data);
    EXPECT_EQ(m_completions, 1) << "nothing new: the step completes in the same call";
    EXPECT_FALSE(progress.IsMoving());
}

TEST_F(ProgressTrackTest, TheChestAtTheEndIsShownAndClaimedAndTheDotsWrapWhileTheTrackScrolls)
{
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards5", "", "", {{"Currency", "HardCoin", 40}});
    ProgressVisualisation& progress = Build(6, 0);
    const int coins = m_inventory->GetCoins();
    // The step is started by hand because it stops at the chest until someone presses it, which a
    // plain RunStep would wait for in vain.
    auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
    progress.LevelRewardProgressSequence(&data);
    LevelUpChestPopup* chest = nullptr;
    ASSERT_TRUE(m_runtime->RunUntil(
        [&chest] {
            chest = PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
            return chest != nullptr && chest->GetState() == Vantu::UI::Popup::State::Idle;
        },
        10.0f));
    EXPECT_FLOAT_EQ(MarkerX(progress), (DOTS - 0.5f) * CELL) << "the character dug at the last dot";
    EXPECT_FALSE(progress.m_chest->GetGameObject().ActiveSelf());
    chest->OnButtonPressed();

    // The scroll: every dot but the first stays on the track, some re-enter at the right end, and
    // the character rides with the last dot.
    bool wrapped = false;
    std::vector<float> before(DOTS);
    // The clock limit ends the loop if the step never completes; the assertion after it then
    // reports the failure.
    while (m_completions == 0 && m_runtime->GetTime().UnscaledTimeAsDouble() < 60.0)
    {
        // Positions are kept from before the frame, so a jump within a single frame can be told
        // from steady scrolling.
        for (int i = 1; i < DOTS; ++i)
        {
            before[i] = progress.m_dots[i]->GetAnchoredPosition().x;
        }
        m_runtime->RunFrames(1);
        for (int i = 1; i < DOTS; ++i)
        {
            const float x = progress.m_dots[i]->GetAnchoredPosition().x;
            EXPECT_GE(x, 0.5f * CELL - 0.01f);
            EXPECT_LE(x, (DOTS - 0.5f) * CELL + 0.01f);
            // A dot that moves right by more than a cell in one frame has re-entered at the far
            // end. It counts only while the first dot is hidden, because the final layout, which
            // shows that dot again, moves dots as well.
            wrapped = wrapped || (x > before[i] + CELL && !progress.m_dots[0]->GetGameObject().ActiveSelf());
        }
        // The character may stand left of the last dot but must not run ahead of it.
        EXPECT_LE(MarkerX(progress), progress.m_dots[DOTS - 1]->GetAnchoredPosition().x + 0.01f);
    }
    ASSERT_EQ(m_completions, 1);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(m_inventory->GetCoins(), coins + 40);
    EXPECT_FALSE(m_rewards->IsSagaProgressRewardAvailable());
    // At saga level 6 the new stretch has just begun, so the remembered position is 0 again.
    EXPECT_EQ(progress.RunMemory().lastShownTolberProgress, 0);
    EXPECT_TRUE(progress.m_chest->GetGameObject().ActiveSelf());
    EXPECT_TRUE(progress.m_dots[0]->GetGameObject().ActiveSelf());
    for (int i = 1; i < DOTS; ++i)
    {
        EXPECT_FLOAT_EQ(progress.m_dots[i]->GetAnchoredPosition().x, (i + 0.5f) * CELL) << "laid out again";
    }
}

TEST_F(ProgressTrackTest, AChestWithoutItemsIsClaimedAtOnceAndTheStepGoesOn)
{
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards5", "", "", {});
    ProgressVisualisation& progress = Build(6, 0);
    // With no items there is no popup to press, so the step can run to its end unattended, scroll
    // included.
    ASSERT_TRUE(RunStep(progress));
    EXPECT_FALSE(PopupHost::IsOpen<LevelUpChestPopup>());
    EXPECT_FALSE(m_rewards->IsSagaProgressRewardAvailable());
    EXPECT_EQ(progress.RunMemory().lastShownTolberProgress, 0);
}

} // namespace
