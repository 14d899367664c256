/*
 * Exercises Lock in a bare runtime by calling its match, blast and power-up handlers directly,
 * with no board or match manager involved. MakeLock builds a lock around three doubles: flyers
 * that keep each landing callback, a camera with a settable waypoint, and a recorder on the
 * destroyed channel. A test calls a handler and counts the pieces sent; Land then runs the kept
 * callbacks, which is what lowers the counter and opens the lock. m_lock has to be set before
 * Land, because Land reads the counter through it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/IGoalFlyers.h"
#include "board/ILevelCamera.h"
#include "board/balls/Matchable.h"
#include "board/objects/Lock.h"
#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextRenderer.h"

namespace VurOzaCore::test
{
namespace
{

/// Goal flyers whose pieces land when the test says so.
class HeldFlyers : public engine::Component, public IGoalFlyers
{
public:
    void SetTarget(const LevelGoalsData::SingleGoal& /*goal*/, engine::GameObject& /*target*/) override {}
    // Counts flights that go to the HUD, so that a test can show the lock chose the overload with
    // an explicit target.
    bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& /*goal*/, const engine::GameObject& /*source*/,
                           std::function<void()> /*onDone*/, bool /*isFirstOrLastEgg*/) override
    {
        ++hudPieces;
        return false;
    }
    // Keeps the callback instead of running it, so the lock's counter stands still until Land.
    // Targets are kept as addresses because the test checks identity, not content.
    bool SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal, const engine::GameObject& /*source*/,
                           const engine::GameObject& target, std::function<void()> onDone) override
    {
        goals.push_back(goal);
        targets.push_back(&target);
        pieces.push_back(std::move(onDone));
        return true;
    }

    std::vector<LevelGoalsData::SingleGoal> goals;
    std::vector<const engine::GameObject*> targets;
    std::vector<std::function<void()>> pieces;
    int hudPieces = 0;
};

class FixedCamera : public engine::Component, public ILevelCamera
{
public:
    bool IsCameraMoving() const override { return false; }
    bool IsPreviewCompleted() const override { return true; }
    float GetCurrentWaypointLowestPos() const override { return lowest; }

    // A lock at y = -4 lies below this waypoint; lowering it to -6 brings the same lock into play.
    float lowest = -3.0f;
};

class Recorder : public engine::Component
{
public:
    // Copies the payload, so it can be examined after the raise has ended.
    void OnDestroyed(VurOzaCore::DestroyableDestroyed* data) { events.push_back(*data); }

    Vantu::GameEventListener listener;
    std::vector<VurOzaCore::DestroyableDestroyed> events;
};

class LockTest : public ::testing::Test
{
protected:
    // Builds a lock that has had its first frame. The recorder, flyers and camera members are
    // replaced on each call and so belong to the latest lock; the objects themselves live in
    // m_runtime. The m_locks suffix gives every lock its own channel and flyers variable, so
    // events of two locks would not mix.
    Lock& MakeLock(int colour, int required, bool key, float y = 0.0f)
    {
        auto& channel = m_runtime.GetAssets().Create<Vantu::GameEvent>("Destroyed" + std::to_string(m_locks));
        m_recorder = &m_runtime.CreateGameObject("Recorder").AddComponent<Recorder>();
        m_recorder->listener.SetListenEvent(&channel);
        m_recorder->listener.Response().Add(*m_recorder, "OnDestroyed", &Recorder::OnDestroyed);
        m_recorder->listener.StartListening(*m_recorder);

        auto& flyersVariable =
            m_runtime.GetAssets().Create<Vantu::GameObjectVariable>("Flyers" + std::to_string(m_locks));
        engine::GameObject& service = m_runtime.CreateGameObject("Flyers");
        m_flyers = &service.AddComponent<HeldFlyers>();
        flyersVariable.SetCurrentValue(&service);
        m_camera = &m_runtime.CreateGameObject("Camera").AddComponent<FixedCamera>();

        engine::GameObject& object = m_runtime.CreateGameObject("Lock");
        object.GetTransform().SetPosition({0.0f, y, 0.0f});
        auto& levelObject = object.AddComponent<LevelObject>();
        // This guid is the one the destroyed event has to carry as prefabGuid.
        levelObject.Init("lock-guid", 7);
        levelObject.SetLevelCamera(m_camera);
        auto& lock = object.AddComponent<Lock>();
        lock.text = &m_runtime.CreateGameObject("Counter", &object.GetTransform()).AddComponent<engine::TextRenderer>();
        lock.onDestroyedEvent = &channel;
        lock.m_flyingGoalObjectManagerVariable = &flyersVariable;
        LockData data;
        data.matchIndex = colour;
        data.requiredAmount = required;
        data.RequiresKey = key;
        // The record goes in before the first frame, and the visuals are refreshed after it, so
        // the counter's text can be checked as soon as this returns.
        lock.SetData(data);
        m_runtime.Step();
        lock.UpdateVisuals();
        ++m_locks;
        return lock;
    }

    GameObjectRefs Balls(int count)
    {
        GameObjectRefs balls;
        for (int i = 0; i < count; ++i)
        {
            balls.emplace_back(&m_runtime.CreateGameObject("Ball"));
        }
        return balls;
    }

    void Land()
    {
        // The callbacks are moved out before they run: a piece launched from inside one would land
        // in m_flyers->pieces and could not disturb this loop. The label is read after each
        // landing, which gives the countdown step by step.
        std::vector<std::function<void()>> pieces;
        pieces.swap(m_flyers->pieces);
        for (auto& piece : pieces)
        {
            piece();
            m_labels.push_back(m_lock->text->GetText());
        }
    }

    engine::Runtime m_runtime;
    HeldFlyers* m_flyers = nullptr;
    FixedCamera* m_camera = nullptr;
    Recorder* m_recorder = nullptr;
    Lock* m_lock = nullptr;
    std::vector<std::string> m_labels;
    int m_locks = 0;
};

TEST_F(LockTest, AMatchOfFiveFliesThreePiecesAndOpensOnTheThird)
{
    // Five balls against three required: min(5, 3) = 3 pieces fly, and each landing takes one off,
    // 03 to 00.
    m_lock = &MakeLock(2, 3, false);
    EXPECT_EQ(m_lock->text->GetText(), "03");
    auto matched = MatchablesMatched::Create(2, 5, {}, Balls(5));
    m_lock->MatchablesMatched(&matched);
    ASSERT_EQ(m_flyers->pieces.size(), 3u) << "capped at the required amount";
    EXPECT_EQ(m_flyers->goals[0].TargetId(), 2);
    EXPECT_EQ(m_flyers->goals[0].Target(), LevelGoalsData::GoalTarget::Matchable);
    EXPECT_EQ(m_flyers->targets[0], &m_lock->text->GetGameObject()) << "the pieces fly to the lock's counter";
    EXPECT_EQ(m_flyers->hudPieces, 0) << "not to the HUD";
    Land();
    EXPECT_EQ(m_labels, (std::vector<std::string>{"02", "01", "00"}));
    EXPECT_TRUE(m_lock->IsDestroyed());
    ASSERT_EQ(m_recorder->events.size(), 1u);
    EXPECT_EQ(m_recorder->events[0].prefabGuid, "lock-guid");
    EXPECT_TRUE(m_recorder->events[0].restartLevelFailCounter);
}

TEST_F(LockTest, OtherColoursAndLocksBelowTheWaypointCountNothing)
{
    m_lock = &MakeLock(2, 3, false, -4.0f);
    auto matched = MatchablesMatched::Create(2, 3, {}, Balls(3));
    m_lock->MatchablesMatched(&matched);
    EXPECT_TRUE(m_flyers->pieces.empty()) << "below the camera's waypoint";
    // The lock at -4 is now above the waypoint at -6, so the wrong colour is the one reason left
    // for the second match to count nothing.
    m_camera->lowest = -6.0f;
    auto other = MatchablesMatched::Create(1, 3, {}, Balls(3));
    m_lock->MatchablesMatched(&other);
    EXPECT_TRUE(m_flyers->pieces.empty()) << "another colour";
}

TEST_F(LockTest, ABlastCountsTheBallsOfItsColour)
{
    m_lock = &MakeLock(1, 5, false);
    // The position in the list is the colour: 3 balls of colour 0, 2 of colour 1, 1 of colour 2.
    // The lock wants colour 1 and needs 5, so both balls count and no cap applies.
    auto blasted = BlastedMatchables::Create({3, 2, 1}, {}, {Balls(3), Balls(2), Balls(1)});
    m_lock->MatchablesBlasted(&blasted);
    EXPECT_EQ(m_flyers->pieces.size(), 2u);
}

TEST_F(LockTest, BallsOfItsColourRemovedByAPowerUpCount)
{
    m_lock = &MakeLock(3, 5, false);
    std::vector<engine::Ref<Spawnable>> removed;
    for (const int colour : {3, 3, 1})
    {
        auto& ball = m_runtime.CreateGameObject("Ball").AddComponent<Matchable>();
        ball.SetIndex(colour);
        removed.emplace_back(&ball);
    }
    auto payload = MatchablesRemovedByPowerUp::Create(4, removed);
    m_lock->MatchablesRemoved(&payload);
    EXPECT_EQ(m_flyers->pieces.size(), 2u);
}

TEST_F(LockTest, AKeyLockIgnoresColoursAndOpensOnlyByItsKey)
{
    // Colour and amount are chosen so that the four balls below would open an ordinary lock; the
    // key flag alone makes them count for nothing.
    m_lock = &MakeLock(1, 3, true);
    EXPECT_EQ(m_lock->text->GetText(), "");
    auto matched = MatchablesMatched::Create(1, 4, {}, Balls(4));
    m_lock->MatchablesMatched(&matched);
    auto blasted = BlastedMatchables::Create({0, 4}, {}, {{}, Balls(4)});
    m_lock->MatchablesBlasted(&blasted);
    EXPECT_TRUE(m_flyers->pieces.empty());
    EXPECT_FALSE(m_lock->IsDestroyed());
}

TEST_F(LockTest, ChainsHearOfTheOpeningHalfASecondLater)
{
    m_lock = &MakeLock(0, 1, false);
    int told = 0;
    m_lock->onDestroyed.push_back([&told] { ++told; });
    // The destroyed event is raised during the first call, while the onDestroyed callbacks wait.
    // The second call must neither raise the event again nor queue another callback.
    m_lock->DestroySelf();
    m_lock->DestroySelf();
    EXPECT_EQ(m_recorder->events.size(), 1u) << "opens once";
    // The two runs straddle the delay: 0.45 s is short of half a second, 0.45 + 0.1 = 0.55 s is
    // past it.
    m_runtime.RunFor(0.45f, 0.05f);
    EXPECT_EQ(told, 0);
    m_runtime.RunFor(0.1f, 0.05f);
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace VurOzaCore::test
