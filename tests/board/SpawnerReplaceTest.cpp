/*
 * Tests how the spawner swaps a ball for another piece. It picks a well surrounded free ball,
 * collects it for its goal and puts an instance of the template in its place, or at the spawn
 * point when no ball qualifies. The new piece is tracked as a level object and not as a live
 * spawnable, so the helpers look it up in both lists. A template that cannot become a level object
 * must leave the level's list as it was.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/NestedDestroyable.h"
#include "board/services/LevelObject.h"

namespace VurOzaCore::test
{
namespace
{

/// The spawner's helpers for the magic attack and the nested blocks, on a cleared board with gravity off.
class SpawnerReplaceTest : public LevelObjectFixture
{
protected:
    const engine::Template& Rock() const
    {
        return *Level()->PrefabManagerRef()->GetPrefabGameObjectByGuid(TemplateGuids::ROCK);
    }
    // The amount still to collect for a colour, or -1 when the level has no such goal.
    int GoalAmount(int colour) const
    {
        for (const LevelGoalsData::SingleGoal& goal : Goals().Progress()->Goals())
        {
            if (goal.Target() == LevelGoalsData::GoalTarget::Matchable && goal.TargetId() == colour)
            {
                return goal.Amount();
            }
        }
        return -1;
    }
    // Being in the level's list is not enough: the object must also have been given an instance
    // id, which is 0 or more.
    bool Registered(const engine::GameObject& object) const
    {
        for (LevelObject* levelObject : Level()->GetLevelObjects())
        {
            if (&levelObject->GetGameObject() == &object)
            {
                return levelObject->Data().InstanceId() >= 0;
            }
        }
        return false;
    }
    bool OnLiveList(const engine::GameObject& object) const
    {
        for (const engine::Ref<Spawnable>& entry : Spawner().Spawnables())
        {
            // Entries are weak enough to be empty, so each is tested before its object is
            // compared. The comparison is by address.
            if (entry && &entry->GetGameObject() == &object)
            {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SpawnerReplaceTest, NeighboursAreTheFreeBallsCloserThanThreeQuartersOfAUnit)
{
    struct Case
    {
        const char* what;
        float dx;
        float dy;
        bool chained;
        int expected;
    };
    // The limit is a straight distance of 0.75. The diagonal offset of 0.5 and 0.5 is about 0.707
    // away and counts, while 0.76 along one axis does not. The chained ball is as near as the
    // touching one, so only its chain rules it out.
    const Case cases[] = {
        {"touching", 0.5f, 0.0f, false, 1},      {"diagonal inside", 0.5f, 0.5f, false, 1},
        {"just outside", 0.76f, 0.0f, false, 0}, {"chained", 0.5f, 0.0f, true, 0},
        {"far", 2.0f, 0.0f, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matchable& centre = PlaceBall(0, 0.0f, 0.0f);
        Matchable& other = PlaceBall(1, c.dx, c.dy, c.chained);
        EXPECT_EQ(SpawnableSpawner::GetNeighbourMatchableCount(centre, {&centre, &other}), c.expected);
        EXPECT_EQ(SpawnableSpawner::GetNeighbourMatchableCount(centre, {&centre}), 0) << "a ball is not its own";
        // Both balls are removed so that the next case can place its own at the same spot.
        Spawner().DestroySpawnable(centre);
        Spawner().DestroySpawnable(other);
    }
}

TEST_F(SpawnerReplaceTest, ARandomBallIsTheBestSurroundedAndNeverALoneOne)
{
    EXPECT_EQ(Spawner().GetRandomMatchable(), nullptr) << "no balls";
    Matchable& lone = PlaceBall(0, -2.0f, 2.0f);
    EXPECT_EQ(Spawner().GetRandomMatchable(), nullptr) << "a single ball";
    // The two balls are 4 units apart, far beyond the neighbour distance, so each is still alone.
    PlaceBall(1, 2.0f, 2.0f);
    EXPECT_EQ(Spawner().GetRandomMatchable(), nullptr) << "two balls apart";
    // A ball with five neighbours among balls with at most three: only it passes the bar of four.
    Matchable& hub = PlaceBall(2, 0.0f, 0.0f);
    for (const auto& [dx, dy] : {std::pair{0.5f, 0.0f}, {-0.5f, 0.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}, {0.35f, 0.35f}})
    {
        PlaceBall(3, dx, dy);
    }
    // The pick is random, so it is repeated. A set holding just the hub shows that none of the
    // twelve draws chose another ball or returned null.
    std::set<const Matchable*> chosen;
    for (int draw = 0; draw < 12; ++draw)
    {
        chosen.insert(Spawner().GetRandomMatchable());
    }
    EXPECT_EQ(chosen, std::set<const Matchable*>{&hub});
    EXPECT_EQ(chosen.count(&lone), 0u);
}

TEST_F(SpawnerReplaceTest, AReplacedBallCountsForItsGoalAndThePieceTakesItsPlaceAsALevelObject)
{
    // The level's goal: red balls.
    const int before = GoalAmount(0);
    // Guards the wait below: without a goal the amount is -1, and with 1 left the collection could
    // complete it.
    ASSERT_GT(before, 1);
    // Two touching balls, so each has a neighbour and either may be picked. That is why the piece
    // may stand at x 1.0 or 1.5.
    PlaceRow({0, 0}, 1.0f, -1.0f);
    const int live = LiveCount();
    engine::GameObject* piece = Spawner().ReplaceRandomMatchableWithPrefab(Rock());
    ASSERT_NE(piece, nullptr);
    // The goal does not have to change within the call, so frames are run until it drops, for at
    // most 3 seconds.
    EXPECT_TRUE(Runtime().RunUntil([&] { return GoalAmount(0) == before - 1; }, 3.0f, FRAME))
        << "the replaced ball was collected: " << GoalAmount(0);
    // The ball left the live list and the piece did not join it, so the count falls by one and is
    // not made up.
    EXPECT_EQ(LiveCount(), live - 1);
    EXPECT_TRUE(Registered(*piece));
    EXPECT_FALSE(OnLiveList(*piece));
    EXPECT_EQ(&piece->GetTransform().GetParent()->GetGameObject(), &Level()->PlayAreaRoot()->GetGameObject());
    const float x = piece->GetTransform().GetPosition().x;
    EXPECT_TRUE(std::abs(x - 1.0f) < 1e-4f || std::abs(x - 1.5f) < 1e-4f) << x;
    EXPECT_FLOAT_EQ(piece->GetTransform().GetPosition().y, -1.0f);
}

TEST_F(SpawnerReplaceTest, WithoutABallToReplaceThePieceComesAtTheSpawnPoint)
{
    PlaceBall(0, 0.0f, 0.0f); // alone: never replaced
    // Both pieces are created, in this order, before the loop body first runs, so each check sees
    // the level with the two of them in it.
    for (engine::GameObject* piece :
         {Spawner().ReplaceRandomMatchableWithPrefab(Rock()), Spawner().InstantiatePrefabAtSpawnPosition(Rock())})
    {
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(Registered(*piece));
        EXPECT_FALSE(OnLiveList(*piece));
        const engine::Vector3 at = piece->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(at.x, Spawner().GetSpawnPosition().x);
        EXPECT_FLOAT_EQ(at.y, Spawner().GetSpawnPosition().y);
    }
    // The lone ball is still there, and neither piece counts as a live ball.
    EXPECT_EQ(LiveCount(), 1);
}

TEST_F(SpawnerReplaceTest, ATemplateThatCannotBeALevelObjectLeavesNothingBehind)
{
    // The factory makes an object without components, so there is nothing on it that could be
    // registered as a level object.
    const engine::Template& bare = Runtime().GetTemplates().Register(
        {"Test/Bare", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             return rt.CreateGameObject("Bare", parent);
         }});
    // The pair gives the replacing call a ball it could pick, so its null result comes from the
    // template and not from a lack of balls.
    PlaceRow({1, 1}, 0.0f, 0.0f);
    const std::size_t objects = Level()->GetLevelObjects().size();
    EXPECT_EQ(Spawner().InstantiatePrefabAtSpawnPosition(bare), nullptr);
    EXPECT_EQ(Spawner().ReplaceRandomMatchableWithPrefab(bare), nullptr);
    EXPECT_EQ(Level()->GetLevelObjects().size(), objects);
}

} // namespace
} // namespace VurOzaCore::test
