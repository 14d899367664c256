/*
 * Checks the timed parts of the level HUD: the banner that slides between goals and tutorial, the
 * hint finger, pooled flyers and the decoration tweener. Most tests take a component from the
 * running board level, trigger it by a direct call or queued input, run a set number of frames and
 * read its state. Times are chosen to fall just before and just after the moment that matters. The
 * last tweener test builds a bare runtime of its own so that it can count routines.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/services/InGameFlyerManager.h"
#include "engine/input/InputServer.h"
#include "level/hud/FingerPointer.h"
#include "level/hud/GameObjectTweener.h"
#include "level/hud/HUDHandler.h"

namespace VurOzaCore::test
{
namespace
{
using State = VurOzaCore::HUDHandler::State;

struct BannerCase
{
    // Becomes the gtest case name, so it must be unique within the suite and hold no spaces or
    // dashes.
    const char* name;
    /// Ids sent one after another, each followed by enough frames to finish a slide when settle.
    std::vector<std::string> ids;
    // When false, no frame runs between the ids or after the last, so the check sees the state in
    // the middle of a slide.
    bool settle;
    State expected;
};

class BannerSlides : public BoardFixture, public ::testing::WithParamInterface<BannerCase>
{};

TEST_P(BannerSlides, FollowTheTutorialIds)
{
    auto& hud = *Runtime().FindObjectOfType<VurOzaCore::HUDHandler>();
    for (const std::string& id : GetParam().ids)
    {
        VurOzaCore::TutorialActivated data = VurOzaCore::TutorialActivated::Create(id);
        hud.OnTutorialActivated(&data);
        if (GetParam().settle)
        {
            // The extra 0.1 s lets the slide finish even though time advances in whole frames.
            Runtime().RunFor(hud.m_moveDuration + 0.1f, FRAME);
        }
    }
    EXPECT_EQ(hud.GetState(), GetParam().expected);
}

// In the last case "hammer" starts the slide in, the empty id turns it back and "shuffle" turns it
// again. No frame has run by then, so the state is TutorialComing and not yet Tutorial.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerSlides,
    ::testing::Values(BannerCase{"EmptyIdWhileShowingGoalsChangesNothing", {""}, false, State::Objective},
                      BannerCase{"AnIdSlidesTheBannerIn", {"hammer"}, true, State::Tutorial},
                      BannerCase{"AnUnknownIdStillSlidesIn", {"no-such-tutorial"}, true, State::Tutorial},
                      BannerCase{"AnEmptyIdSlidesItOutAgain", {"hammer", ""}, true, State::Objective},
                      BannerCase{"ANewIdWhileGoingReverses", {"hammer", "", "shuffle"}, false, State::TutorialComing}),
    [](const ::testing::TestParamInfo<BannerCase>& param) { return std::string(param.param.name); });

TEST_F(BoardFixture, TheHintFingerPointsAtTheLargestGroupAndAtTheOriginOnAnEmptyBoard)
{
    auto& finger = *Runtime().FindObjectOfType<VurOzaCore::FingerPointer>();
    // Spawning has to stop before the board is emptied, or new balls could arrive between the
    // clearing and the check for the origin.
    Spawner().SetAutoSpawning(false);
    Runtime().RunUntil([this] { return !Spawner().IsSpawning(); }, 5.0f, FRAME);
    // A copy of the list, so that destroying spawnables cannot disturb the vector being walked.
    const std::vector<engine::Ref<VurOzaCore::Spawnable>> live = Spawner().Spawnables();
    for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : live)
    {
        Spawner().DestroySpawnable(*spawnable);
    }
    EXPECT_EQ(finger.FindFingerPosition(), engine::Vector2(0.0f, 0.0f));
    Runtime().GetServer<engine::Physics2D>().SetGravity({0.0f, 0.0f});
    // One ball diameter, so neighbours in a row just touch and count as a group: two of colour 0
    // at y 0, three of colour 3 at y 1.
    const float d = 2.0f * BoardContent::BALL_RADIUS;
    PlaceBall(0, -3.0f, 0.0f);
    PlaceBall(0, -3.0f + d, 0.0f);
    PlaceBall(3, 2.0f, 1.0f);
    PlaceBall(3, 2.0f + d, 1.0f);
    PlaceBall(3, 2.0f + 2.0f * d, 1.0f);
    const engine::Vector2 position = finger.FindFingerPosition();
    // The larger group starts at x 2 and lies at y 1, the pair at y 0. Which ball of the three is
    // pointed at stays open.
    EXPECT_GE(position.x, 2.0f - 0.01f);
    EXPECT_FLOAT_EQ(position.y, 1.0f);
}

// Level 1 starts running within 2 s of its first frame, level 4 only after a longer camera preview.
class HintFingerStart : public BoardFixture, public ::testing::WithParamInterface<int>
{
protected:
    // gtest constructs the fixture before it calls SetUp, so the level number is in place when the
    // level is loaded.
    HintFingerStart() { m_levelNumber = GetParam(); }
};

TEST_P(HintFingerStart, TheFirstHintComesTwoSecondsAfterTheLevelStartsRunning)
{
    // SetUp stops in the first frame the level runs.
    const auto& finger = *Runtime().FindObjectOfType<VurOzaCore::FingerPointer>();
    // The two runs bracket the hint: none 0.1 s before the delay is over, one 0.1 s after it.
    Runtime().RunFor(VurOzaCore::FingerPointer::FIRST_HINT_DELAY - 0.1f, FRAME);
    EXPECT_EQ(finger.HintCount(), 0);
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_EQ(finger.HintCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, HintFingerStart, ::testing::Values(1, 4));

/// The hint's show-hide cycle on a settled board: a hint shows, something ends it, and the next
/// comes only after the idle time counted from then.
struct FingerEnd
{
    const char* name;
    // Takes the runtime as well because the touch case acts through the input server and has to
    // step a frame.
    std::function<void(VurOzaCore::FingerPointer&, engine::Runtime&)> end;
    float hiddenAfter; ///< Seconds from the hint's start until it must be gone.
};

class HintFingerCycle : public BoardFixture, public ::testing::WithParamInterface<FingerEnd>
{};

TEST_P(HintFingerCycle, TheHintHidesAndShowsAgainAfterTheIdleTime)
{
    auto& finger = *Runtime().FindObjectOfType<VurOzaCore::FingerPointer>();
    ASSERT_TRUE(Runtime().RunUntil([&finger] { return finger.IsShowing(); }, 5.0f, FRAME));
    GetParam().end(finger, Runtime());
    Runtime().RunFor(GetParam().hiddenAfter, FRAME);
    EXPECT_FALSE(finger.IsShowing());
    EXPECT_EQ(finger.HintCount(), 1);
    // Counted from the hint's end, the checks fall 1 s before and 0.5 s after the idle time. With
    // a frequency of 6 s they would come at 5 s and 6.5 s.
    Runtime().RunFor(finger.m_fingerFrequency - 1.0f, FRAME);
    EXPECT_EQ(finger.HintCount(), 1);
    Runtime().RunFor(1.5f, FRAME);
    EXPECT_EQ(finger.HintCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HintFingerCycle,
    ::testing::Values(
        FingerEnd{"AMatch",
                  [](VurOzaCore::FingerPointer& finger, engine::Runtime&) { finger.MatchablesMatched(nullptr); }, 0.0f},
        FingerEnd{"ATouch",
                  [](VurOzaCore::FingerPointer&, engine::Runtime& runtime) {
                      // The press gets a frame of its own before the release is queued; the
                      // release is then taken in the frame that hiddenAfter runs.
                      runtime.GetServer<engine::InputServer>().QueuePointerDown({5.0f, 5.0f});
                      runtime.Step(FRAME);
                      runtime.GetServer<engine::InputServer>().QueuePointerUp({5.0f, 5.0f});
                  },
                  FRAME},
        FingerEnd{"ItsOwnTime", [](VurOzaCore::FingerPointer&, engine::Runtime&) {},
                  VurOzaCore::FingerPointer::SHOW_SECONDS + 0.1f}),
    [](const ::testing::TestParamInfo<FingerEnd>& param) { return std::string(param.param.name); });

TEST_F(BoardFixture, ADelayedFlyerReturnSkipsAFlyerOutOnANewFlight)
{
    auto& flyers = *Level()->ingameFlyerManager;
    const engine::Template& flyer = Runtime().GetTemplates().Register(
        {"Test/Flyer", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             return rt.CreateGameObject("Flyer", parent);
         }});
    engine::GameObject& target = Runtime().CreateGameObject("Target");
    std::vector<engine::GameObject*> landed;
    auto fly = [&] {
        flyers.SpawnFlyer(flyer, target.GetTransform(), engine::Vector3::Zero(),
                          engine::AnimationCurve::Linear(0, 0, 1, 1), nullptr, 0.1f, 1.0f, false, false, {},
                          [&landed](engine::GameObject* made, engine::GameObject*) { landed.push_back(made); });
        // Long enough for the flyer to land, which the size checks on landed rely on.
        Runtime().RunFor(0.2f, FRAME);
    };
    fly();
    ASSERT_EQ(landed.size(), 1u);
    // The delayed return is due after 0.5 s, but the flyer goes back to the pool by hand at once.
    // The second flight takes it out again and uses 0.2 s, and the 0.5 s run after that passes the
    // due time while the flyer is in use.
    flyers.DisposeAfterDelay(landed[0], 0.5f);
    Vantu::GameObjectPool::Dispose(landed[0]);
    fly();
    ASSERT_EQ(landed.size(), 2u);
    ASSERT_EQ(landed[1], landed[0]) << "the pool hands the same flyer out again";
    Runtime().RunFor(0.5f, FRAME);
    EXPECT_TRUE(landed[1]->ActiveInHierarchy()) << "the first flight's return must not take the second one back";
}

TEST_F(BoardFixture, ATweenedObjectPopsInSpinsOnGameTimeAndSwitchesOff)
{
    engine::GameObject& object = Runtime().CreateGameObject("Decoration");
    // Switched off while the tweener is added and set up, so that it starts with these values and
    // not with its defaults.
    object.SetActive(false);
    auto& tweener = object.AddComponent<VurOzaCore::GameObjectTweener>();
    tweener.ScaleStart = 0.0f;
    tweener.ScaleEnd = 1.0f;
    tweener.RotationSpeed = 0.5f;
    tweener.DeactivateAfter = 3.0f;
    object.SetActive(true);
    EXPECT_EQ(object.GetTransform().GetLocalScale().x, 0.0f);
    Runtime().RunFor(1.0f, FRAME);
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 1.0f, 0.05f);
    // Half a turn per second gives 180 degrees after 1 s. The sign is dropped because 180 and -180
    // are the same angle.
    EXPECT_NEAR(std::abs(object.GetTransform().GetLocalEulerAngles().z), 180.0f, 8.0f);
    // 1.0 + 2.1 = 3.1 s, just past DeactivateAfter.
    Runtime().RunFor(2.1f, FRAME);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST(GameObjectTweenerTest, ADisabledTweenerStopsSpinningAndAReEnableStartsOneSpinOnly)
{
    engine::Runtime runtime{engine::RuntimeOptions{}};
    engine::GameObject& object = runtime.CreateGameObject("Decoration");
    // Taken before the tweener exists, so a difference from it is the tweener's own routines.
    const std::size_t idle = runtime.GetRoutines().Count();
    auto& tweener = object.AddComponent<VurOzaCore::GameObjectTweener>();
    tweener.RotationSpeed = 0.5f;
    runtime.RunFor(0.5f, FRAME);
    ASSERT_EQ(runtime.GetRoutines().Count(), idle + 1);

    tweener.SetEnabled(false);
    const float angle = object.GetTransform().GetLocalEulerAngles().z;
    runtime.RunFor(0.5f, FRAME);
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalEulerAngles().z, angle) << "no spin while disabled";
    EXPECT_EQ(runtime.GetRoutines().Count(), idle);

    // A spin routine left behind by one of these rounds would push the final count above idle + 1.
    for (int i = 0; i < 3; ++i)
    {
        tweener.SetEnabled(true);
        tweener.SetEnabled(false);
    }
    tweener.SetEnabled(true);
    EXPECT_EQ(runtime.GetRoutines().Count(), idle + 1) << "one spin routine however often it is re-enabled";
}

} // namespace
} // namespace VurOzaCore::test
