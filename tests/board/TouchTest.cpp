/*
 * Tests touch from the single object up to the sound of a collision. The first cases feed pointer
 * events straight to a touchable object in a bare runtime and compare the callbacks. The board
 * tests then call a ball's touch handlers directly, to control the hold time exactly, or send
 * pointer events through the input queue, to include finding the ball under the pointer. The last
 * ones set velocities by hand and read which sounds the audio record holds.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/balls/TouchableObject.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"
#include "engine/world_input/WorldPointerInput.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;
using VurOzaCore::TouchableObject;

// A sequence of pointer events, one letter each, and the callbacks it must give in order.
struct TouchCase
{
    const char* name;
    /// D down, U up, X exit, + switch on, - switch off.
    const char* events;
    std::vector<std::string> expected;
};

class TouchableObjectCases : public ::testing::TestWithParam<TouchCase>
{};

TEST_P(TouchableObjectCases, DeliverTheCallbacks)
{
    engine::Runtime runtime;
    auto& touchable = runtime.CreateGameObject("Touchable").AddComponent<TouchableObject>();
    std::vector<std::string> log;
    touchable.OnTouchStarted.push_back([&log] { log.push_back("started"); });
    // The callback's flag tells whether the touch ended on the object, so the log keeps the two
    // endings apart.
    touchable.OnTouchEnded.push_back([&log](bool inside) { log.push_back(inside ? "ended inside" : "ended outside"); });
    engine::PointerEventData data;
    for (const char* event = GetParam().events; *event != '\0'; ++event)
    {
        switch (*event)
        {
        case 'D': touchable.OnPointerDown(data); break;
        case 'U': touchable.OnPointerUp(data); break;
        case 'X': touchable.OnPointerExit(data); break;
        case '+': TouchableObject::SetTouchingEnabled(true); break;
        default: TouchableObject::SetTouchingEnabled(false); break;
        }
    }
    EXPECT_EQ(log, GetParam().expected);
}

// Lifting does not clear the touch for a later exit: in the first case the exit after the release
// still reports an ending outside. An exit before the release does clear it, so the release in the
// second case is silent. In the third the press is remembered although touching was off and
// nothing was reported, so the release ends inside.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchableObjectCases,
    ::testing::Values(TouchCase{"TapThenLift", "+DUX", {"started", "ended inside", "ended outside"}},
                      TouchCase{"SlideOffThenRelease", "+DXU", {"started", "ended outside"}},
                      TouchCase{"DownWhileOffUpWhileOn", "-D+U", {"ended inside"}},
                      TouchCase{"SwitchedOff", "-DUX", {}}, TouchCase{"UpWithoutDown", "+U", {}}),
    [](const ::testing::TestParamInfo<TouchCase>& param) { return std::string(param.param.name); });

// The switch is static and outlives a runtime, so a new runtime must reset it. The inner scope
// destroys the first runtime before the second is made.
TEST(TouchingEnabled, IsOffInEveryNewRun)
{
    {
        engine::Runtime first;
        TouchableObject::SetTouchingEnabled(true);
        EXPECT_TRUE(TouchableObject::TouchingEnabled());
    }
    engine::Runtime second;
    EXPECT_FALSE(TouchableObject::TouchingEnabled());
}

class TapTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
    }

    engine::Vector2 ScreenPoint(const Matchable& ball)
    {
        const engine::Vector3 screen =
            engine::Camera::GetMain(Runtime())->WorldToScreenPoint(ball.GetTransform().GetPosition());
        return {screen.x, screen.y};
    }
};

// How long the ball is held, whether it is chained, and whether the release must pop it.
struct HoldCase
{
    float seconds;
    bool chained;
    bool pops;
};

class TapHoldCases : public TapTest, public ::testing::WithParamInterface<HoldCase>
{};

TEST_P(TapHoldCases, OnlyAShortTapOfAnUnchainedBallMatches)
{
    const std::vector<Matchable*> row = PlaceRow({3, 3}, 0.0f, 0.0f);
    row[0]->SetChained(GetParam().chained);
    // The tap may pop the ball, so the check afterwards goes through a Ref and not a plain
    // pointer.
    const engine::Ref<Matchable> tapped(row[0]);
    tapped->OnTouchStarted();
    // The clock is moved by hand and no frame is run, so the hold lasts exactly the given time.
    Runtime().GetManualClock()->Advance(GetParam().seconds);
    tapped->OnTouchEnded(true);
    EXPECT_EQ(Popped(tapped), GetParam().pops);
}

// The limit itself is already too long: 0.499 s pops and 0.5 s does not. The chained case is well
// within the time, so only the chain stops it.
INSTANTIATE_TEST_SUITE_P(Holds, TapHoldCases,
                         ::testing::Values(HoldCase{0.499f, false, true}, HoldCase{0.5f, false, false},
                                           HoldCase{0.1f, true, false}));

TEST_F(TapTest, AReleaseOutsideTheBallDoesNotMatch)
{
    const std::vector<Matchable*> row = PlaceRow({3, 3}, 0.0f, 0.0f);
    row[0]->OnTouchStarted();
    row[0]->OnTouchEnded(false);
    EXPECT_TRUE(row[0]->GetGameObject().ActiveInHierarchy());
}

TEST_F(TapTest, ATapThroughTheInputQueueReachesTheBallUnderThePointer)
{
    const std::vector<Matchable*> row = PlaceRow({1, 1, 1}, -1.0f, 0.0f);
    const engine::Ref<Matchable> middle(row[1]);
    const int moves = MovesLeft();
    // The tap is aimed at the middle ball's screen position, so the whole way from pointer to ball
    // is used, and one move is spent.
    engine::InputServer::Tap(Runtime(), ScreenPoint(*middle));
    EXPECT_TRUE(Popped(middle));
    EXPECT_EQ(MovesLeft(), moves - 1);
}

TEST_F(TapTest, APointerThatSlidesOffTheBallExitsAndItsReleaseDoesNothing)
{
    const std::vector<Matchable*> row = PlaceRow({1, 1}, 0.0f, 0.0f);
    engine::InputServer& input = Runtime().GetServer<engine::InputServer>();
    auto& pointers = Runtime().GetServer<engine::WorldPointerInput>();
    input.QueuePointerDown(ScreenPoint(*row[0]));
    // A step after each queued event lets the press, the slide and the release be handled in
    // separate frames.
    Step();
    EXPECT_EQ(pointers.PressedObject(0), &row[0]->GetGameObject());
    // 200 pixels is far enough to leave the ball, so the release lands outside it.
    input.QueuePointerMove(ScreenPoint(*row[0]) + engine::Vector2(0.0f, 200.0f));
    Step();
    input.QueuePointerUp(ScreenPoint(*row[0]) + engine::Vector2(0.0f, 200.0f));
    Step();
    EXPECT_TRUE(row[0]->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(pointers.PressedObject(0), nullptr);
}

TEST_F(TapTest, AHeldTouchHighlightsTheGroupAfterHalfASecond)
{
    const std::vector<Matchable*> row = PlaceRow({2, 2, 2}, 0.0f, 0.0f);
    // The next place in the row, touching its last ball but of another colour. It must stay dark,
    // which shows that the highlight follows the group and not mere contact.
    PlaceBall(0, 3.0f * 2.0f * BoardContent::BALL_RADIUS, 0.0f);
    row[0]->OnTouchStarted();
    Runtime().RunFor(0.4f, FRAME);
    EXPECT_FALSE(row[2]->highlightRenderer->IsEnabled());
    // The hold is now 0.55 s, just past the half second that 0.4 s had not reached.
    Runtime().RunFor(0.15f, FRAME);
    for (const Matchable* ball : row)
    {
        EXPECT_TRUE(ball->highlightRenderer->IsEnabled());
    }
    // Index 3 is the ball placed after the three of the row.
    EXPECT_FALSE(Matches().GetAllMatchables()[3]->highlightRenderer->IsEnabled());
    row[0]->OnTouchEnded(false);
    Runtime().RunFor(1.5f, FRAME);
    for (const Matchable* ball : row)
    {
        EXPECT_FALSE(ball->highlightRenderer->IsEnabled()) << "the pulse ends by itself";
    }
}

TEST_F(TapTest, APlacedRecordWithoutTheChainedFieldMakesAChainedBall)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    VurOzaCore::Matchable::MatchableData fresh;
    // A default record is chained, so data that leaves the field out gives a chained ball.
    EXPECT_TRUE(fresh.isChained);
    ball.SetData(fresh);
    EXPECT_TRUE(ball.Chained());
    EXPECT_TRUE(ball.chain->IsEnabled());
}

TEST_F(TapTest, TwoCollisionSoundsCloserThanHalfASecondNeedTwiceTheLoudness)
{
    Matchable& ball = PlaceBall(0, 0.0f, 1.0f);
    auto sounds = [this] {
        // Counts over the whole log, so the expected numbers are running totals and a silent hit
        // leaves them unchanged.
        int count = 0;
        for (const std::string& name : Audio().PostedEventNames())
        {
            count += name == "gameplay/matchable_to_matchable" ? 1 : 0;
        }
        return count;
    };
    // The speed lasts for one step and is then taken away, and it is this sudden stop that the
    // ball treats as a collision.
    auto hit = [this, &ball](float speed) {
        ball.RigidBody2D()->SetVelocity({0.0f, speed});
        Step();
        ball.RigidBody2D()->SetVelocity({0.0f, 0.0f});
        Step();
    };
    hit(5.0f);
    EXPECT_EQ(sounds(), 1);
    // Within half a second of the hit at 5, a new one would have to pass 10. The same 6 plays
    // below once 0.6 s have gone by.
    hit(6.0f);
    EXPECT_EQ(sounds(), 1) << "within the cooldown and not twice as loud";
    Runtime().RunFor(0.6f, FRAME);
    hit(6.0f);
    EXPECT_EQ(sounds(), 2);
    hit(2.0f);
    EXPECT_EQ(sounds(), 2) << "too quiet to play";
}

/// Balls hit at once: each gets a speed for a frame and then stops, which is when it sounds.
class BallSoundTest : public TapTest
{
protected:
    static constexpr const char* SOUND = "gameplay/matchable_to_matchable";

    // Places a ball by its share of the screen, so the height a test asks for does not depend on
    // where the camera stands.
    Matchable& PlaceAtViewport(float x, float y)
    {
        const engine::Vector3 world = engine::Camera::GetMain(Runtime())->ViewportToWorldPoint({x, y, 0.0f});
        return PlaceBall(0, world.x, world.y);
    }
    // All speeds are set before the step and all are cleared before the next, so the balls sound
    // in the same frame.
    void Hit(const std::vector<std::pair<Matchable*, float>>& hits)
    {
        for (const auto& [ball, speed] : hits)
        {
            ball->RigidBody2D()->SetVelocity({0.0f, speed});
        }
        Step();
        for (const auto& [ball, speed] : hits)
        {
            ball->RigidBody2D()->SetVelocity({0.0f, 0.0f});
        }
        Step();
    }
    float ViewportHeight(const Matchable& ball)
    {
        return engine::Camera::GetMain(Runtime())->WorldToViewportPoint(ball.GetTransform().GetPosition()).y;
    }
    /// "kind detail value" of the ball's sound entries, in order.
    std::vector<std::string> SoundsAt(const Matchable& ball)
    {
        // Entries are matched by the ball's instance id as well as by event, so two balls sounding
        // together can be told apart.
        std::vector<std::string> out;
        for (const engine::AudioRecordEntry& entry : Audio().Record())
        {
            if (entry.eventName == SOUND && entry.objectId == ball.GetGameObject().GetInstanceID())
            {
                out.push_back(std::to_string(static_cast<int>(entry.kind)) + " " + entry.detail + " " +
                              std::to_string(entry.value));
            }
        }
        return out;
    }
    // Builds the expected text in the same format as SoundsAt, including the fixed number of
    // decimals, so the strings can be compared directly.
    static std::string Line(engine::AudioRecordEntry::Kind kind, const std::string& detail, float value)
    {
        return std::to_string(static_cast<int>(kind)) + " " + detail + " " + std::to_string(value);
    }
};

TEST_F(BallSoundTest, TwoBallsHitAtOnceEachPostTheirSoundHeightAndVolume)
{
    using Kind = engine::AudioRecordEntry::Kind;
    Matchable& high = PlaceAtViewport(0.3f, 0.8f);
    Matchable& low = PlaceAtViewport(0.7f, 0.2f);
    // The volume is a tenth of the speed: 4.5 gives 0.45 and 8 gives 0.8.
    Hit({{&high, 4.5f}, {&low, 8.0f}});
    EXPECT_EQ(SoundsAt(high), (std::vector<std::string>{Line(Kind::Post, "", 1.0f),
                                                        Line(Kind::Parameter, "collision_height", ViewportHeight(high)),
                                                        Line(Kind::Action, "SetVolume", 0.45f)}));
    EXPECT_EQ(SoundsAt(low), (std::vector<std::string>{Line(Kind::Post, "", 1.0f),
                                                       Line(Kind::Parameter, "collision_height", ViewportHeight(low)),
                                                       Line(Kind::Action, "SetVolume", 0.8f)}));
    // The two heights must lie well apart, or a height mixed up between the balls could go
    // unnoticed.
    EXPECT_GT(ViewportHeight(high), ViewportHeight(low) + 0.5f);
    // 12 is more than twice the earlier 4.5, so it breaks through the cooldown. A tenth of it
    // would be 1.2, which is cut to 1.
    Hit({{&high, 12.0f}});
    EXPECT_EQ(SoundsAt(high).back(), Line(Kind::Action, "SetVolume", 1.0f))
        << "within the cooldown but more than twice as loud; capped at 1";
}

TEST_F(BallSoundTest, ABallAboveTheTopOfTheScreenIsSilent)
{
    // The top of the screen is at 1.0. The speed of 9 is loud enough to sound on screen, so the
    // silence comes from the height.
    Matchable& ball = PlaceAtViewport(0.5f, 1.3f);
    Hit({{&ball, 9.0f}});
    EXPECT_TRUE(SoundsAt(ball).empty());
}

} // namespace
} // namespace VurOzaCore::test
