/*
 * Plays the level-complete celebration of the real content frame by frame and checks its timing,
 * skipping, confetti, skeletons and back key. Each test gets its popup from Show, which scripts
 * the skip input, and then moves time on by stepping the fixture's own runtime at 60 frames a
 * second. RunUntilRevealed steps until the panel is up and reports how long that took, which is
 * how the tests tell a skipped celebration from a full one. No time passes between steps, so each
 * check sees the state of an exact frame.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/flow/FlowContent.h"
#include "content/ui/UIContent.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/LevelCompletePopup.h"

namespace
{

using Vantu::UI::PopupHost;

constexpr float FRAME = 1.0f / 60.0f;

/// The level-complete template of the game's content, its celebration played on a manual clock
/// without a level (so no end-of-level pops), with a scripted skip input.
class LevelCompleteSequenceTest : public ::testing::Test
{
protected:
    // The content is registered before a test calls Show, because the popup shown is built from
    // it.
    LevelCompleteSequenceTest()
    {
        RegisterUIContent(m_runtime);
        RegisterFlowContent(m_runtime);
    }

    LevelCompletePopup& Show(std::function<bool(float seconds)> skipAt)
    {
        LevelCompletePopup* popup = PopupHost::Show<LevelCompletePopup>();
        EXPECT_NE(popup, nullptr);
        // Taken after the popup is up, so skipAt counts seconds from that moment. In the test that
        // shows several popups in one runtime, each case therefore starts again at 0.
        const double start = m_runtime.GetTime().UnscaledTimeAsDouble();
        // The closure stays in the popup after this function returns, so skipAt and start are
        // captured by value.
        popup->skipInput = [this, skipAt, start] {
            return skipAt(static_cast<float>(m_runtime.GetTime().UnscaledTimeAsDouble() - start));
        };
        return *popup;
    }

    // Seconds until the panel shows; past the limit, the limit.
    float RunUntilRevealed(const LevelCompletePopup& popup, float limit = 10.0f)
    {
        // Time is summed from the steps, so the result is a multiple of FRAME and is 0 if the
        // panel is already up. A result at the limit means the reveal did not come, which a test
        // can rule out with an upper bound.
        float seconds = 0.0f;
        while (!popup.IsRevealed() && seconds < limit)
        {
            m_runtime.Step(FRAME);
            seconds += FRAME;
        }
        return seconds;
    }

    // The panel is hidden by its scale and not by deactivation: 0 before the reveal, 1 once it is
    // fully shown. One axis is enough to tell the two apart.
    static float PanelScale(const LevelCompletePopup& popup) { return popup.background->GetLocalScale().x; }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
};

TEST_F(LevelCompleteSequenceTest, UnskippedTheCelebrationPlaysToTheEndThenRevealsThePanelAndTheHands)
{
    LevelCompletePopup& popup = Show([](float) { return false; });
    m_runtime.Step(FRAME);
    EXPECT_EQ(PanelScale(popup), 0.0f);
    EXPECT_FALSE(popup.TolberHands->ActiveSelf());
    // The three phases add up to 3.2 s; with 0.1 s of slack for rounding to frames, the reveal has
    // to come later than 3.1 s.
    const float revealedAfter = RunUntilRevealed(popup);
    // The character's start, the bottom's start, then the bottom's end.
    EXPECT_GT(revealedAfter, 1.2f + 1.2f + 0.8f - 0.1f);
    EXPECT_LT(revealedAfter, 10.0f);
    EXPECT_FALSE(popup.Skipped());
    EXPECT_EQ(PanelScale(popup), 1.0f);
    EXPECT_FALSE(popup.TolberHands->ActiveSelf()) << "the hands wait for the character's event";
    // One more second is enough for the character's event, which shows the hands, to arrive after
    // the panel.
    m_runtime.RunFrames(60, FRAME);
    EXPECT_TRUE(popup.TolberHands->ActiveSelf());
    EXPECT_TRUE(popup.LevelEndCenter->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup.LevelEndBottom->GetGameObject().ActiveSelf());
}

TEST_F(LevelCompleteSequenceTest, ATapSkipsOnlyAfterTheCharactersSkipEvent)
{
    struct Case
    {
        const char* name;
        std::function<bool(float)> skipAt;
        bool skipped;
    };
    // The character's skip event falls between 0.3 s and 0.6 s. A tap that ends before it is not
    // remembered, so the first case plays to the end. An input still held when the event comes
    // counts as a tap, so the last case skips although it began too early.
    const Case cases[] = {
        {"taps only before the event", [](float t) { return t < 0.3f; }, false},
        {"a tap after the event", [](float t) { return t > 0.6f && t < 0.7f; }, true},
        {"held from the start", [](float) { return true; }, true},
    };
    for (const Case& entry : cases)
    {
        LevelCompletePopup& popup = Show(entry.skipAt);
        const float revealedAfter = RunUntilRevealed(popup);
        EXPECT_EQ(popup.Skipped(), entry.skipped) << entry.name;
        EXPECT_EQ(PanelScale(popup), 1.0f) << entry.name;
        if (entry.skipped)
        {
            // Revealed at once: no bottom animation, the character looping, the hands shown.
            EXPECT_LT(revealedAfter, 1.0f) << entry.name;
            EXPECT_TRUE(popup.TolberHands->ActiveSelf()) << entry.name;
            EXPECT_FALSE(popup.LevelEndText->GetGameObject().ActiveSelf()) << entry.name;
            ASSERT_FALSE(popup.LevelEndCenter->GetStack().empty()) << entry.name;
            EXPECT_EQ(popup.LevelEndCenter->GetStack().back().animation.name, "PopupLoop") << entry.name;
        }
        // The popup is closed and given two frames to go, so that the next case starts from a
        // popup of its own.
        popup.CloseImmediate();
        m_runtime.RunFrames(2, FRAME);
    }
}

TEST_F(LevelCompleteSequenceTest, ConfettiBurstsAtTheStartSpreadsFallsAndIsGoneThenBurstsAgainAtTheReveal)
{
    LevelCompletePopup& popup = Show([](float) { return false; });
    ConfettiBurst* confetti = popup.Confetti.Get();
    ASSERT_NE(confetti, nullptr);
    ASSERT_GE(confetti->Pieces.size(), 20u);
    EXPECT_FALSE(confetti->Pieces[0]->GetGameObject().ActiveSelf()) << "no paper before the celebration";
    // The pieces' highest and lowest height, and their widest spread from the centre.
    const auto extent = [confetti] {
        float top = -1e9f;
        float bottom = 1e9f;
        float wide = 0.0f;
        for (const engine::Ref<engine::Image>& piece : confetti->Pieces)
        {
            const engine::Vector2 at = piece->GetRectTransform()->GetAnchoredPosition();
            top = std::max(top, at.y);
            bottom = std::min(bottom, at.y);
            wide = std::max(wide, std::abs(at.x));
        }
        return std::array<float, 3>{top, bottom, wide};
    };
    m_runtime.RunFrames(2, FRAME);
    EXPECT_TRUE(confetti->IsPlaying());
    m_runtime.RunFrames(30, FRAME);
    // After 32 frames, about 0.53 s, the burst is still open: high, wide and with a gap between
    // its fastest and slowest pieces.
    const std::array<float, 3> early = extent();
    EXPECT_GT(early[0], 200.0f) << "thrown up";
    EXPECT_GT(early[2], 100.0f) << "in a fan, not a column";
    EXPECT_GT(early[0] - early[1], 100.0f) << "some fast, some slow";
    m_runtime.RunFrames(60, FRAME);
    // The lowest piece is compared with the lowest one a second earlier, so falling shows even if
    // other pieces are still high.
    EXPECT_LT(extent()[1], early[1]) << "falling";
    // This makes 182 frames, about 3.03 s: the first burst is over while the celebration still
    // runs, so the burst seen after the reveal has to be a new one.
    m_runtime.RunFrames(90, FRAME);
    EXPECT_FALSE(confetti->IsPlaying());
    for (const engine::Ref<engine::Image>& piece : confetti->Pieces)
    {
        EXPECT_FALSE(piece->GetGameObject().ActiveSelf());
    }
    RunUntilRevealed(popup);
    m_runtime.Step(FRAME);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_TRUE(confetti->Pieces[0]->GetGameObject().ActiveSelf());
}

TEST_F(LevelCompleteSequenceTest, TheCharacterAndTheLetteringAreSkeletonsOfTheirOwn)
{
    LevelCompletePopup& popup = Show([](float) { return false; });
    struct Case
    {
        const char* name;
        const Vantu::SpineGraphicAnimator* animator;
        const char* bone;
    };
    // Each bone is looked up in one animator's skeleton, which shows that each animator has the
    // right skeleton attached.
    const Case cases[] = {{"character", popup.LevelEndCenter.Get(), "eyeL"},
                          {"lettering", popup.LevelEndText.Get(), "plate4"},
                          {"bottom", popup.LevelEndBottom.Get(), "armR"}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.animator, nullptr);
        const auto* skeleton = entry.animator->GetGameObject().GetComponent<engine::SkeletonGraphic>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_GE(skeleton->GetPlayer().GetSkeleton().GetData().FindBone(entry.bone), 0);
        EXPECT_GT(skeleton->GetPlayer().GetSkeleton().GetData().GetBones().size(), 5u);
        for (const char* animation : {"Start", "End", "PreEndingLoop", "PopupLoop"})
        {
            EXPECT_TRUE(skeleton->HasAnimation(animation)) << animation;
        }
    }
}

TEST_F(LevelCompleteSequenceTest, TheBackKeyContinuesWhileTheCelebrationStillRuns)
{
    LevelCompletePopup& popup = Show([](float) { return false; });
    int runs = 0;
    popup.callback = [&runs] { ++runs; };
    // Ten frames are about 0.17 s, long before the reveal, so the callback cannot be the result of
    // a finished celebration.
    m_runtime.RunFrames(10, FRAME);
    popup.BackButtonPress();
    EXPECT_EQ(runs, 1);
}

} // namespace
