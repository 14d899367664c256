/*
 * Runs three pieces of presentation over time: flyers that travel to a target, the slowing down
 * and speeding up of the game, and the moves counter. The tests advance frame by frame and check
 * the state at chosen moments. Flights report through start and end callbacks, which write to a
 * log so that their order can be compared. The counter tests collect each number as it is shown.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/services/InGameFlyerManager.h"
#include "level/hud/MovesInfo.h"
#include "level/runtime/GameSpeedManager.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::GameSpeedManager;
using VurOzaCore::InGameFlyerManager;

// Registers a bare flyer template and a target 4 to the right of the origin, so progress along the
// flight can be read from x.
class FlyerTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        m_flyer = &Runtime().GetTemplates().Register(
            {"Test/Flyer", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 return rt.CreateGameObject("Flyer", parent);
             }});
        m_target = &Runtime().CreateGameObject("Target");
        m_target->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    }

    InGameFlyerManager& Flyers() { return *Level()->ingameFlyerManager; }

    /// Starts a one-second flight from the origin and answers the flyer once it is out.
    engine::GameObject* Launch(std::vector<std::string>& log)
    {
        // Lives only during this call while the start callback writes to it, so that callback has
        // to come within the two steps below. The log must outlive the whole flight.
        engine::Ref<engine::GameObject> flyer;
        Flyers().SpawnFlyer(
            *m_flyer, m_target->GetTransform(), engine::Vector3::Zero(),
            engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), nullptr, 1.0f, 1.0f, false, false,
            [&log, &flyer](engine::GameObject* made, engine::GameObject*) {
                flyer = made;
                log.push_back("start");
            },
            [&log](engine::GameObject*, engine::GameObject* target) {
                // The target arrives as null when it was destroyed on the way.
                log.push_back(target ? "end" : "end without target");
            });
        Step();
        Step();
        // Null if the flight never started.
        return flyer.Get();
    }

    const engine::Template* m_flyer = nullptr;
    engine::GameObject* m_target = nullptr;
};

TEST_F(FlyerTest, AFlightBendsLeftOfItsHeadingAndSwellsHalfWay)
{
    std::vector<std::string> log;
    engine::GameObject* flyer = Launch(log);
    ASSERT_NE(flyer, nullptr);
    // Launch has already used two frames of the one-second flight, so they are taken off to stop
    // at its middle. There x is half of 4, and the scale is up to 1.25.
    Runtime().RunFor(0.5f - 2.0f * FRAME, FRAME);
    const engine::Vector3 half = flyer->GetTransform().GetPosition();
    EXPECT_NEAR(half.x, 2.0f, 0.15f);
    EXPECT_GT(half.y, 1.0f) << "the path bends towards the midpoint (2, 2)";
    EXPECT_NEAR(flyer->GetTransform().GetLocalScale().y, 1.25f, 0.01f);
    // Goes past the one-second mark, so the end callback has run.
    Runtime().RunFor(0.6f, FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_NEAR(flyer->GetTransform().GetPosition().x, 4.0f, 0.05f);
}

TEST_F(FlyerTest, ATargetDestroyedOnTheWayEndsTheFlightWithoutIt)
{
    std::vector<std::string> log;
    Launch(log);
    Runtime().RunFor(0.3f, FRAME);
    Runtime().Destroy(m_target);
    // Stops about half a second into a one-second flight, so the end seen here comes from the lost
    // target and not from arrival.
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end without target"}));
    EXPECT_EQ(Flyers().ActiveFlights(), 0);
}

TEST_F(FlyerTest, AFlightToAnInactiveTargetIsDroppedSilently)
{
    std::vector<std::string> log;
    m_target->SetActive(false);
    Launch(log);
    // Longer than a whole flight, so a late start or end would have reached the log.
    Runtime().RunFor(1.2f, FRAME);
    EXPECT_TRUE(log.empty());
}

class GameSpeedTest : public BoardFixture
{
protected:
    GameSpeedManager& Speed() { return *Runtime().GetAssets().Find<GameSpeedManager>("GameSpeedManager"); }
};

TEST_F(GameSpeedTest, PausingRunsDownToAStandstillAndResumingRestoresThePhysicsStep)
{
    engine::Time& time = Runtime().GetTime();
    // Kept for the exact comparison at the end: the physics step has to return unchanged, not just
    // close.
    const float normalStep = time.FixedDeltaTime();
    Speed().PauseGame();
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Pausing);
    // A second pause during the run-down must not hinder it; the game still has to stand still
    // after 0.6 s.
    Speed().PauseGame();
    Runtime().RunFor(0.6f, FRAME);
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Paused);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_NEAR(time.FixedDeltaTime(), GameSpeedManager::STANDSTILL_FIXED_DELTA_TIME, 0.001f);
    Speed().ResumeGame();
    Runtime().RunFor(0.6f, FRAME);
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Running);
    EXPECT_EQ(time.TimeScale(), 1.0f);
    EXPECT_EQ(time.FixedDeltaTime(), normalStep);
}

TEST_F(GameSpeedTest, AResumeWhileRunningDoesNothingAndOneWhilePausingWaitsForThePause)
{
    // Nothing is paused yet, so this must not leave a resume waiting that would undo the pause
    // below.
    Speed().ResumeGame();
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Running);
    Speed().PauseGame();
    // One frame puts the next call in the middle of the run-down.
    Step();
    Speed().ResumeGame();
    Runtime().RunFor(0.55f, FRAME);
    EXPECT_NE(Speed().State(), GameSpeedManager::SpeedState::Paused) << "the waiting resume starts once paused";
    Runtime().RunFor(0.6f, FRAME);
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Running);
}

class MovesCounterTest : public BoardFixture
{
protected:
    VurOzaCore::MovesInfo& Counter() { return *Runtime().FindObjectOfType<VurOzaCore::MovesInfo>(); }
    // Counts the posts since the last ClearRecord, so a test clears the record before the part it
    // measures.
    int AddSounds()
    {
        int count = 0;
        for (const std::string& name : Audio().PostedEventNames())
        {
            count += name == "ui/ui_moves_add" ? 1 : 0;
        }
        return count;
    }
    // Puts the counter at one amount, sends it to another and returns the numbers shown over 60
    // frames, with repeats dropped. The first number is the start value, so going from 20 to 23
    // gives four entries.
    std::vector<int> Steps(int from, int to)
    {
        VurOzaCore::GenericAmount start{from};
        Counter().UpdateMovesAmount(from);
        Counter().UpdateMovesInfo(&start);
        VurOzaCore::GenericAmount target{to};
        Counter().UpdateMovesInfo(&target);
        std::vector<int> shown;
        for (int frame = 0; frame < 60; ++frame)
        {
            Step();
            // The empty check comes first because back() on an empty vector is undefined.
            if (shown.empty() || shown.back() != Counter().ShownMovesAmount())
            {
                shown.push_back(Counter().ShownMovesAmount());
            }
        }
        return shown;
    }
};

TEST_F(MovesCounterTest, CountsUpWithASoundPerStepAndDownSilently)
{
    Audio().ClearRecord();
    EXPECT_EQ(Steps(20, 23), (std::vector<int>{20, 21, 22, 23}));
    // Three steps up from 20 make three sounds; showing 20 itself makes none.
    EXPECT_EQ(AddSounds(), 3);
    // Without this the three sounds from the way up would still be counted below.
    Audio().ClearRecord();
    EXPECT_EQ(Steps(3, 0), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(AddSounds(), 0);
}

TEST_F(MovesCounterTest, ShowsTheLevelsMovesAndNeverANegativeNumber)
{
    EXPECT_EQ(Counter().ShownMovesAmount(), MovesLeft());
    // A negative amount is shown as 0.
    Counter().UpdateMovesAmount(-4);
    EXPECT_EQ(Counter().ShownMovesAmount(), 0);
}

} // namespace
} // namespace VurOzaCore::test
