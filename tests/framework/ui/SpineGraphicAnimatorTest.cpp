/*
 * Checks the stack-based animator for skeletons drawn in the UI, here with the skeleton on a child
 * of the animator's object. It covers when the animator attaches to the skeleton, the hand-back
 * from a one-shot to a loop, handlers for named animation events, and missing animations. Handlers
 * are added before the animation is set, and Run then moves time in steps of 0.1 s so that the
 * event times can be counted in frames.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "support/GameLogCapture.h"

namespace Vantu::test
{
namespace
{

// Strike has events at 0.2 and 0.3 s, reached in different frames. The event of Open lies at time
// 0, which tests whether the very start of an entry is reported.
constexpr const char* POPUP_CHARACTER = R"({"bones": [{"name": "root", "width": 1, "height": 1}],
  "animations": [{"name": "Idle", "duration": 1.0},
                 {"name": "Strike", "duration": 0.5, "events": [{"name": "Hit", "time": 0.2}, {"name": "Step", "time": 0.3}]},
                 {"name": "Open", "duration": 0.5, "events": [{"name": "Hit", "time": 0.0}]}]})";

class SpineGraphicAnimatorTest : public testing::Test
{
protected:
    // The animator is given no reference to the skeleton; it has to find the one on the child by
    // itself.
    SpineGraphicAnimatorTest()
    {
        engine::GameObject& object = m_runtime.CreateGameObject("Popup");
        engine::GameObject& child = m_runtime.CreateGameObject("Character");
        child.GetTransform().SetParent(&object.GetTransform(), false);
        m_skeleton = &child.AddComponent<engine::SkeletonGraphic>();
        m_skeleton->SetSkeletonData(engine::SkeletonData::Parse(POPUP_CHARACTER));
        m_animator = &object.AddComponent<SpineGraphicAnimator>();
    }
    std::string Playing() { return m_skeleton->GetAnimationState().GetCurrent(0)->animation->name; }
    // Rounds to whole frames, so a float product just below an integer does not lose one.
    void Run(float seconds) { m_runtime.RunFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }

    engine::Runtime m_runtime;
    support::GameLogCapture m_log;
    engine::SkeletonGraphic* m_skeleton = nullptr;
    SpineGraphicAnimator* m_animator = nullptr;
};

TEST_F(SpineGraphicAnimatorTest, AttachesBeforeItsFirstFrameAndFindsTheSkeletonInItsTree)
{
    // Adding the component does not attach it yet; that happens by the end of the first frame.
    EXPECT_FALSE(m_animator->HasInitialized());
    m_runtime.RunFrames(1, 0.1f);
    EXPECT_TRUE(m_animator->HasInitialized());
    EXPECT_EQ(m_animator->SkeletonGraphic(), m_skeleton);
}

TEST_F(SpineGraphicAnimatorTest, AOneShotOverAnIdleHandsBackToTheIdle)
{
    // No frame has run here, yet Strike is already playing after the next call, so a request does
    // not have to wait for the first frame to attach.
    m_animator->PushAnimation({"Idle", true});
    m_animator->SetAnimation({"Strike", false});
    EXPECT_EQ(Playing(), "Strike");
    Run(0.6f);
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_EQ(m_animator->GetStack().size(), 1u);
    EXPECT_FALSE(m_animator->CurrentAnimationEnded());
}

TEST_F(SpineGraphicAnimatorTest, HandlersRunPerEventOfTheirNameAndAccumulate)
{
    int hits = 0;
    int steps = 0;
    m_animator->AddTrackEntryEventHandler("Hit", [&hits] { ++hits; });
    // A second handler for the same name is added to the first and does not replace it, so one Hit
    // event counts twice.
    m_animator->AddTrackEntryEventHandler("Hit", [&hits] { ++hits; });
    m_animator->AddTrackEntryEventHandler("Step", [&steps] { ++steps; });
    m_animator->SetAnimation({"Strike", false});
    Run(0.1f);
    EXPECT_EQ(hits, 0);
    // Brings the clip to 0.2 s, where Hit lies and both handlers run.
    Run(0.1f);
    EXPECT_EQ(hits, 2);
    // Passes Step at 0.3 s and the end at 0.5 s. Hit must not be reported again on the way.
    Run(0.4f);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(steps, 1);
}

TEST_F(SpineGraphicAnimatorTest, TheFirstPoseShowsInTheFrameTheRequestIsSet)
{
    int hits = 0;
    // Has to be registered first, because the event is reported inside the SetAnimation call.
    m_animator->AddTrackEntryEventHandler("Hit", [&hits] { ++hits; });
    m_animator->SetAnimation({"Open", false});
    // The zero advance reports what lies at the entry's start, before any frame ran.
    EXPECT_EQ(hits, 1);
}

TEST_F(SpineGraphicAnimatorTest, AMissingAnimationEndsAtOnceAndIsLogged)
{
    m_animator->SetAnimation({"Idle", true});
    m_animator->SetAnimation({"Missing", false});
    EXPECT_TRUE(m_animator->CurrentAnimationEnded());
    // The missing entry stays on the stack above Idle although it counts as ended.
    EXPECT_EQ(m_animator->GetStack().size(), 2u);
    EXPECT_TRUE(m_log.Contains("Unable to find animation Missing", engine::LogType::Error));
    EXPECT_FALSE(SpineGraphicAnimator::HasAnimation(nullptr, "Idle"));
}

} // namespace
} // namespace Vantu::test
