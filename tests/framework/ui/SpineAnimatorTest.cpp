/*
 * Checks the animation stack that SpineAnimator keeps on top of a SkeletonAnimation: one-shots
 * that hand back to a loop, missing animations and loops that break into random variants. The
 * skeleton data is just a bone and four named durations, since the tests care about which
 * animation plays and for how long. A test sets or pushes animations, advances time with Run and
 * reads the result through Playing and the stack size.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/ui/animation/SpineAnimator.h"

namespace Vantu::test
{
namespace
{

constexpr const char* CHARACTER = R"({"bones": [{"name": "root", "width": 1, "height": 1}],
  "animations": [{"name": "Idle", "duration": 1.0}, {"name": "Hit", "duration": 0.5},
                 {"name": "A", "duration": 0.5}, {"name": "B", "duration": 0.5}]})";

class SpineAnimatorTest : public testing::Test
{
protected:
    SpineAnimatorTest()
    {
        engine::GameObject& object = m_runtime.CreateGameObject("Character");
        m_skeleton = &object.AddComponent<engine::SkeletonAnimation>();
        m_skeleton->SetSkeletonData(engine::SkeletonData::Parse(CHARACTER));
        m_animator = &object.AddComponent<SpineAnimator>();
    }
    // Needs a current entry on track 0, so an animation must have been set before.
    std::string Playing() { return m_skeleton->GetAnimationState().GetCurrent(0)->animation->name; }
    // Advances in whole frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest frame,
    // so a product such as 2.9999 still gives 3 frames.
    void Run(float seconds) { m_runtime.RunFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }

    engine::Runtime m_runtime;
    engine::SkeletonAnimation* m_skeleton = nullptr;
    SpineAnimator* m_animator = nullptr;
};

TEST_F(SpineAnimatorTest, AOneShotOverAnIdleHandsBackToTheIdle)
{
    // True straight after the component was added, before any frame has run.
    EXPECT_TRUE(m_animator->HasInitialized());
    EXPECT_TRUE(m_skeleton->GetClearStateOnDisable());
    m_animator->PushAnimation({"Idle", true});
    m_animator->SetAnimation({"Hit", false});
    EXPECT_EQ(Playing(), "Hit");
    EXPECT_FALSE(m_animator->CurrentAnimationEnded());
    Run(0.3f);
    // 0.3 s into a clip of 0.5 s is a progress of 0.6.
    EXPECT_NEAR(m_animator->GetCurrentTrackProgress(0), 0.6f, 1e-3f);
    // Now 0.6 s in, past the end of Hit: it leaves the stack and the Idle beneath it resumes.
    Run(0.3f);
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_EQ(m_animator->GetStack().size(), 1u);
    EXPECT_FALSE(m_animator->CurrentAnimationEnded());
}

TEST_F(SpineAnimatorTest, AOneShotOnAnEmptyStackEndsAndNothingFollows)
{
    m_animator->SetAnimation({"Idle", true});
    // Drops the Idle, so the one-shot has nothing to hand back to when it ends.
    m_animator->ClearStack();
    m_animator->SetAnimation({"Hit", false});
    Run(0.6f);
    EXPECT_TRUE(m_animator->CurrentAnimationEnded());
    EXPECT_TRUE(m_animator->GetStack().empty());
}

TEST_F(SpineAnimatorTest, AMissingAnimationEndsAtOnceAndStaysOnTheStack)
{
    m_animator->SetAnimation({"Idle", true});
    m_animator->SetAnimation({"Missing", false});
    EXPECT_TRUE(m_animator->CurrentAnimationEnded());
    // The missing entry is not dropped; it stays above the Idle.
    EXPECT_EQ(m_animator->GetStack().size(), 2u);
    EXPECT_FALSE(m_animator->HasAnimation(SpineAnimator::Animation{"Missing", false}));
    EXPECT_FALSE(SpineAnimator::HasAnimation(nullptr, "Idle"));
}

TEST_F(SpineAnimatorTest, ALoopWithoutOwnWeightAlwaysBreaksIntoAVariantOnTrackZero)
{
    // The loop's own weight is 0 against 1 for A and for B, so at the end of a cycle the choice
    // falls on a variant.
    SpineAnimator::Animation idle("Idle", true, 0.0f, {{"A", false, 1.0f}, {"B", false, 1.0f}});
    m_animator->SetAnimation(idle, 0, true);
    int variants = 0;
    int idles = 0;
    // Forty samples of 0.5 s cover 20 s. A round of Idle plus variant takes 1.5 s, so about 13
    // rounds fit, with roughly 13 samples in a variant and 26 in Idle; the bounds of 10 leave room
    // for frame timing.
    for (int i = 0; i < 40; ++i)
    {
        Run(0.5f);
        const std::string now = Playing();
        variants += now == "A" || now == "B" ? 1 : 0;
        idles += now == "Idle" ? 1 : 0;
    }
    // Each idle cycle (1 s) is followed by one variant (0.5 s): both keep coming.
    EXPECT_GT(variants, 10);
    EXPECT_GT(idles, 10);
    // Finished variants have to leave the stack, or it would grow by one per round.
    EXPECT_LE(m_animator->GetStack().size(), 2u);
}

} // namespace
} // namespace Vantu::test
