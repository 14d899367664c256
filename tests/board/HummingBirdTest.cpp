/*
 * Follows hummingbirds from waking to leaving: which target they choose, how they wait for one
 * another, and how the game pauses and resumes around them. A blast wakes a bird, which raises the
 * active count and takes a turn in the queue; when the turn comes it charges, flies to its target
 * or explodes in place, and passes the turn on. The first fixture builds small scenes around the
 * camera centre, with no goals but those a test adds. The last two load whole levels and check
 * birds that were placed there, woken by a booster or a match.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/birds/DestroyableHummingbird.h"
#include "board/birds/HummingBird.h"
#include "board/birds/HummingBirdQueue.h"
#include "board/boosters/Booster.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Lock.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "level/runtime/GameSpeedManager.h"

namespace VurOzaCore::test
{
namespace
{

TEST(HummingBirdQueueTest, TurnsComeUpInOrderAndATurnPassedEarlyIsSkipped)
{
    HummingBirdQueue queue;
    const int first = queue.TakeTurn();
    const int second = queue.TakeTurn();
    const int third = queue.TakeTurn();
    EXPECT_TRUE(queue.IsTurn(first));
    queue.PassTurn(second); // removed while waiting
    EXPECT_TRUE(queue.IsTurn(first));
    // Turns are numbered from 0 in the order taken. Turn 1 was passed early, so passing 0 moves
    // straight on to 2; without that skip the queue would wait for a bird that is gone.
    queue.PassTurn(first);
    EXPECT_TRUE(queue.IsTurn(third));
    queue.PassTurn(first); // a stale pass changes nothing
    EXPECT_TRUE(queue.IsTurn(third));
    queue.Clear();
    // Clearing also restarts the numbering, so the next turn taken is 0 again.
    EXPECT_EQ(queue.TakeTurn(), 0);
}

class HummingBirdTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, since the camera and the goals read below come from it.
        LevelObjectFixture::SetUp();
        m_centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
        // The level's own goals would compete with those a test adds, so each test starts without
        // any.
        Goals().Progress()->Goals().clear();
    }

    // Places a bird at an offset from the camera centre and returns it after its first frame. The
    // bird destroys itself at the end of its flight, so a test that runs that far should hold it
    // in a Ref.
    HummingBird& PlaceBird(float dx, float dy)
    {
        engine::GameObject& object = PlaceBare(TemplateGuids::HUMMINGBIRD, m_centre.x + dx, m_centre.y + dy);
        // A bare bird: without its shell, which would be its own nearest destroyable target.
        Runtime().DestroyImmediate(object.GetComponent<DestroyableHummingbird>());
        // A kinematic body does not fall, so the bird stays at the offset the test chose.
        object.GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* bird = object.GetComponent<HummingBird>();
        Step(); // its first frame sets it up
        return *bird;
    }
    Destroyable& PlaceRock(float dx, float dy)
    {
        return *Place(TemplateGuids::ROCK, m_centre.x + dx, m_centre.y + dy, DestroyableData{})
                    .GetComponent<Destroyable>();
    }
    std::vector<Matchable*> Row(const std::vector<int>& colours, float dx, float dy)
    {
        return PlaceRow(colours, m_centre.x + dx, m_centre.y + dy);
    }
    // Adds a goal with its remaining and its original amount; the bird ranks goals by the share
    // still open, so 8 of 10 goes before 5 of 10. Balls are named by the id and level objects by
    // the guid.
    void AddGoal(LevelGoalsData::GoalTarget target, int id, std::string guid, int amount, int original)
    {
        LevelGoalsData::SingleGoal goal;
        goal.SetTarget(target);
        goal.SetTargetId(id);
        goal.SetTargetGuid(std::move(guid));
        goal.SetAmount(amount);
        goal.SetOriginalAmount(original);
        Goals().Progress()->Goals().push_back(goal);
    }
    // The asset is found by name and dereferenced at once, so it has to be registered before a
    // test asks for the speed.
    GameSpeedManager& Speed() { return *Runtime().GetAssets().Find<GameSpeedManager>("GameSpeedManager"); }
    int Active() const { return Level()->hummingBirdsActive->CurrentValue(); }
    static std::string Playing(const HummingBird& bird)
    {
        // Reads track 0, which may have no entry or no animation; both cases are caught, so a test
        // can poll this on any frame.
        const engine::TrackEntry* entry = bird.Spine()->GetAnimationState().GetCurrent(0);
        return entry && entry->animation ? entry->animation->name : "";
    }
    // Runs frames until the condition holds and returns false if the seconds run out first, so
    // callers assert on the result.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f)
    {
        return Runtime().RunUntil(done, seconds, FRAME);
    }

    // Camera position at set-up. It does not follow the camera later, so offsets from it hold as
    // long as the camera stays put.
    engine::Vector3 m_centre;
};

TEST_F(HummingBirdTest, WithNothingOnScreenABirdExplodesInPlaceAndTheGameSpeedReturns)
{
    const engine::Ref<HummingBird> bird(&PlaceBird(0.0f, 0.0f));
    Step();
    EXPECT_EQ(Playing(*bird), "Still");
    bird->OnBlast();
    // The bird counts as active from the moment it wakes, before its animation starts, and the
    // player cannot move while it does.
    EXPECT_EQ(Active(), 1);
    EXPECT_FALSE(Level()->CanMakeMove());
    ASSERT_TRUE(RunUntil([&] { return Playing(*bird) == "Activate"; }));
    EXPECT_EQ(Speed().State(), GameSpeedManager::SpeedState::Paused);
    EXPECT_EQ(PostCount("gameplay/hummingbird_charge"), 1);
    ASSERT_TRUE(RunUntil([&] { return !bird; }));
    // Without a target there is no flight and so no flying sound; the bird charges and explodes on
    // the spot.
    EXPECT_EQ(PostCount("gameplay/hummingbird_fly"), 0);
    EXPECT_EQ(PostCount("gameplay/hummingbird_explode"), 1);
    EXPECT_EQ(Active(), 0);
    // The speed need not be back in the frame in which the bird disappears, so its return gets a
    // wait of its own.
    ASSERT_TRUE(RunUntil([&] { return Speed().State() == GameSpeedManager::SpeedState::Running; }));
    EXPECT_FLOAT_EQ(Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Level()->CanMakeMove());
}

TEST_F(HummingBirdTest, TwoBirdsWokenByOneBlastActInThatOrder)
{
    const engine::Ref<HummingBird> first(&PlaceBird(-1.0f, 0.0f));
    const engine::Ref<HummingBird> second(&PlaceBird(1.0f, 0.0f));
    // The balls give the first bird something to fly to, so the second has a whole flight to wait
    // through.
    Row({0, 0, 0}, -1.0f, 2.0f);
    Step();
    first->OnBlast();
    second->OnBlast();
    first->OnBlast(); // awake already: ignored
    EXPECT_EQ(Active(), 2);
    // The position in the queue is given on waking, so the order of the two blasts settles who
    // acts first.
    EXPECT_LT(first->QueuePosition(), second->QueuePosition());
    ASSERT_TRUE(RunUntil([&] { return Playing(*first) == "Activate"; }));
    EXPECT_EQ(Playing(*second), "Still");
    // The first test for a destroyed bird guards the second, which would otherwise read through an
    // empty handle.
    ASSERT_TRUE(RunUntil([&] { return !first || !first->IsActivated(); }));
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(Playing(*second), "Still"); // waits until the first has finished its flight
    ASSERT_TRUE(RunUntil([&] { return Playing(*second) == "Activate"; }));
    ASSERT_TRUE(RunUntil([&] { return !first && !second; }));
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(PostCount("gameplay/hummingbird_charge"), 2);
}

TEST_F(HummingBirdTest, TheGoalWithTheLargestShareComesFirstThenTheNearestObjectOfItsKind)
{
    HummingBird& bird = PlaceBird(0.0f, -2.0f);
    const std::vector<Matchable*> reds = Row({0, 0, 0}, -1.5f, 1.0f);
    // A lone red at the same height as the group shows that the size of the group decides between
    // balls of the wanted colour. The four blues are the bigger group, but no goal asks for them.
    Matchable& loneRed = PlaceBall(0, m_centre.x + 1.5f, m_centre.y + 1.0f);
    Row({1, 1, 1, 1}, -1.5f, 2.5f);
    // This rock is about 1.8 units from the bird and the next one 0.5, so the nearer is placed
    // second and cannot win by order alone.
    PlaceRock(1.5f, -1.0f);
    Destroyable& nearRock = PlaceRock(0.5f, -2.0f);
    AddGoal(LevelGoalsData::GoalTarget::LevelObject, -1, std::string(TemplateGuids::ROCK), 5, 10); // 50 %
    AddGoal(LevelGoalsData::GoalTarget::Matchable, 0, "", 8, 10);                                  // 80 %
    ASSERT_TRUE(bird.FindLevelGoalTarget());
    EXPECT_EQ(bird.MatchableTarget(), reds.front()); // the biggest red group, not the blue one
    // Once no red ball is left, the goal with the larger share has nothing to aim at, and the
    // search must move on to the rocks.
    for (Matchable* red : reds)
    {
        Spawner().DestroySpawnable(*red);
    }
    Spawner().DestroySpawnable(loneRed);
    Step();
    ASSERT_TRUE(bird.FindLevelGoalTarget());
    EXPECT_EQ(bird.DestroyableTarget(), &nearRock);
}

TEST_F(HummingBirdTest, AGoalThatStartedAtZeroHasNoShareAndOthersGoFirst)
{
    HummingBird& bird = PlaceBird(0.0f, -2.0f);
    const std::vector<Matchable*> blues = Row({1, 1}, -1.0f, 1.0f);
    Row({0, 0, 0}, -1.0f, 2.5f);
    // Dividing 3 by an original amount of 0 would give an endless share, so such a goal counts as
    // having none. The other goal, with 1 of 10, goes first, although the red group is larger than
    // the blue.
    AddGoal(LevelGoalsData::GoalTarget::Matchable, 0, "", 3, 0);
    AddGoal(LevelGoalsData::GoalTarget::Matchable, 1, "", 1, 10);
    ASSERT_TRUE(bird.FindLevelGoalTarget());
    EXPECT_EQ(bird.MatchableTarget(), blues.front());
}

TEST_F(HummingBirdTest, TheLockThatNeedsTheMostBallsNamesTheColour)
{
    HummingBird& bird = PlaceBird(0.0f, -2.0f);
    Row({0, 0, 0}, -1.5f, 1.0f);
    const std::vector<Matchable*> greens = Row({2, 2}, -1.5f, 2.5f);
    // Colour and required amount of each lock. The third asks for the most, 20, but needs a key
    // and is left out, so the 12 of colour 2 beats the 5 of colour 0. The greens are the smaller
    // group, so the lock and not the group's size must have decided.
    const std::pair<int, int> locks[] = {{0, 5}, {2, 12}, {0, 20}};
    for (std::size_t i = 0; i < std::size(locks); ++i)
    {
        engine::GameObject& object = Runtime().CreateGameObject("Lock", Level()->PlayAreaRoot());
        object.GetTransform().SetPosition({m_centre.x + 1.5f, m_centre.y - static_cast<float>(i), 0.0f});
        auto& lock = object.AddComponent<Lock>();
        lock.SetMatchIndex(locks[i].first);
        lock.SetRequiredAmount(locks[i].second);
        lock.SetRequiresKey(i == 2); // a key lock is never the target
    }
    ASSERT_TRUE(bird.FindLockTarget());
    EXPECT_EQ(bird.MatchableTarget(), greens.front());
}

TEST_F(HummingBirdTest, AStrikeOnABallGroupPopsItAndTheBirdLeaves)
{
    const engine::Ref<HummingBird> bird(&PlaceBird(0.0f, -2.0f));
    const std::vector<Matchable*> row = Row({3, 3, 3}, -1.0f, 1.0f);
    // A handle is taken before the strike, because the ball may be gone when the test asks whether
    // it popped.
    const engine::Ref<Matchable> struck(row.front());
    Step();
    bird->OnBlast();
    ASSERT_TRUE(RunUntil([&] { return Playing(*bird) == "Fly"; }));
    EXPECT_EQ(PostCount("gameplay/hummingbird_fly"), 1);
    EXPECT_FALSE(Popped(struck)); // the game stands still; the bird flies in real time
    ASSERT_TRUE(RunUntil([&] { return !bird; }));
    EXPECT_TRUE(Popped(struck));
    EXPECT_EQ(Active(), 0);
}

TEST_F(HummingBirdTest, ABirdRemovedWhileAwakePassesItsTurnAndTheGameResumes)
{
    const engine::Ref<HummingBird> first(&PlaceBird(-1.0f, 0.0f));
    const engine::Ref<HummingBird> second(&PlaceBird(1.0f, 0.0f));
    Step();
    first->OnBlast();
    second->OnBlast();
    // The first bird is removed while awake, before its flight. The step after this carries the
    // removal out, and the active count must drop from 2 to 1 with it.
    Runtime().Destroy(&first->GetGameObject());
    Step();
    EXPECT_EQ(Active(), 1);
    // The second bird can act only if the first one's turn was passed on; otherwise it would wait
    // until the time runs out.
    ASSERT_TRUE(RunUntil([&] { return !second; }));
    EXPECT_EQ(Active(), 0);
    ASSERT_TRUE(RunUntil([&] { return Speed().State() == GameSpeedManager::SpeedState::Running; }));
}

/// The last built-in level: a placed circle booster above a placed hummingbird.
class BuiltInHummingBirdTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // The number must be set before the base set-up, which loads the level it names.
        m_levelNumber = 10;
        BoardFixture::SetUp();
    }
};

TEST_F(BuiltInHummingBirdTest, ThePlacedBoostersBlastWakesThePlacedBirdAndTheLevelPlaysOn)
{
    const std::vector<HummingBird*> birds = Runtime().FindObjectsOfType<HummingBird>();
    ASSERT_EQ(birds.size(), 1u);
    const engine::Ref<HummingBird> bird(birds.front());
    Booster* placed = nullptr;
    for (Booster* booster : Runtime().FindObjectsOfType<Booster>())
    {
        // Keeps the booster whose flags equal Circle exactly, and holds on to an earlier find when
        // a later booster is of another kind.
        placed = booster->BlastFlags() == Booster::Circle ? booster : placed;
    }
    ASSERT_NE(placed, nullptr);
    // The board has to come to rest first, so the touch falls in a moment when moves are allowed.
    ASSERT_TRUE(Runtime().RunUntil([this] { return Level()->CanMakeMove(); }, 10.0f, FRAME));
    placed->OnTouchStarted();
    placed->OnTouchEnded(true);
    // The bird may wake and be gone again, so a missing bird also counts as woken; testing it
    // first keeps the handle from being read when empty.
    ASSERT_TRUE(Runtime().RunUntil([&] { return !bird || bird->IsActivated(); }, 5.0f, FRAME));
    ASSERT_TRUE(Runtime().RunUntil([&] { return !bird; }, 15.0f, FRAME));
    EXPECT_EQ(Level()->hummingBirdsActive->CurrentValue(), 0);
    // The count at zero is not enough: the level must also accept moves again, or play would be
    // stuck after the bird.
    EXPECT_TRUE(Runtime().RunUntil([this] { return Level()->CanMakeMove(); }, 10.0f, FRAME));
}

/// A level with two placed hummingbirds above a deep well that the camera follows down.
class PlacedHummingBirdsTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // Selects the level before the base set-up loads it.
        m_levelNumber = 9;
        BoardFixture::SetUp();
    }
    /// Runs until the board has filled the well and the camera has followed it to the last depth.
    void Settle()
    {
        const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
        // The height before the descent is the reference; sinking more than 11.5 units below it
        // counts as having reached the last depth.
        const float top = camera.GetTransform().GetPosition().y;
        ASSERT_TRUE(
            Runtime().RunUntil([&] { return camera.GetTransform().GetPosition().y < top - 11.5f; }, 60.0f, FRAME))
            << "the camera goes down the well";
        // The board may still be moving when the camera arrives, so the second wait runs until
        // moves are allowed.
        ASSERT_TRUE(Runtime().RunUntil([this] { return Level()->CanMakeMove(); }, 20.0f, FRAME));
    }
    static bool InView(const engine::Camera& camera, const HummingBird& bird)
    {
        // Viewport coordinates run from 0 to 1 across the screen, so this tests the bird's centre;
        // a bird exactly on the border counts as out of view.
        const engine::Vector3 v = camera.WorldToViewportPoint(bird.GetTransform().GetPosition());
        return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
    }
};

TEST_F(PlacedHummingBirdsTest, TheBirdsFallWithTheBoardAndStayInViewAsTheCameraDescends)
{
    const std::vector<HummingBird*> birds = Runtime().FindObjectsOfType<HummingBird>();
    ASSERT_EQ(birds.size(), 2u);
    // The birds are looked up before the descent, so the check below is about the same two that
    // started at the top.
    Settle();
    const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
    for (const HummingBird* bird : birds)
    {
        EXPECT_TRUE(InView(camera, *bird)) << "bird at y " << bird->GetTransform().GetPosition().y << ", camera at y "
                                           << camera.GetTransform().GetPosition().y;
    }
}

TEST_F(PlacedHummingBirdsTest, AMatchBesideABirdWakesItAndItActsOnTheGoals)
{
    // The neighbours are chosen after the board has settled, as the balls around the bird change
    // while everything falls.
    Settle();
    const engine::Ref<HummingBird> bird(Runtime().FindObjectsOfType<HummingBird>().front());
    Matchable* nearest = nullptr;
    // Larger than any distance on the board, so the first ball that qualifies is taken.
    float best = 1e9f;
    for (const engine::Ref<Spawnable>& entry : Spawner().Spawnables())
    {
        // The live list also holds pieces that are not balls; the cast gives null for those, and
        // they are skipped along with chained balls.
        auto* ball = dynamic_cast<Matchable*>(entry.Get());
        if (ball == nullptr || ball->Chained())
        {
            continue;
        }
        const engine::Vector3 d = ball->GetTransform().GetPosition() - bird->GetTransform().GetPosition();
        // Distance in the plane, ignoring depth. The strict comparison keeps the first of two
        // equally near balls.
        if (const float distance = std::sqrt(d.x * d.x + d.y * d.y); distance < best)
        {
            best = distance;
            nearest = ball;
        }
    }
    ASSERT_NE(nearest, nullptr);
    // Four radii are two ball widths between centres, so a match at that ball is close enough to
    // count as beside the bird.
    ASSERT_LT(best, 4.0f * BoardContent::BALL_RADIUS) << "the bird rests among the balls";
    Matches().FindMatch(*nearest, 1);
    // The handle is tested first, so a bird already gone fails the check instead of being read
    // through an empty handle.
    EXPECT_TRUE(bird && bird->IsActivated());
    ASSERT_TRUE(Runtime().RunUntil([&] { return !bird; }, 15.0f, FRAME));
    EXPECT_EQ(Level()->hummingBirdsActive->CurrentValue(), 0);
}

} // namespace
} // namespace VurOzaCore::test
