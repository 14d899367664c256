/*
 * Follows magic balls from the match that pops them to the targets their flyers strike. A match
 * queues one attack for each magic ball, the queue is worked off over the next frames, and a
 * target is marked selected when a flyer is sent at it and popped when the flyer arrives. The
 * first fixture checks this timing, with stops and lost targets; the second sets level goals and
 * checks which target is preferred. Pieces are placed around the camera's centre, since targets
 * are sought on screen.
 */
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "LevelObjectFixture.h"
#include "board/objects/Destroyable.h"
#include "board/services/InGameFlyerManager.h"
#include "engine/render/Camera.h"

namespace VurOzaCore::test
{
namespace
{

class MagicAttackTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
        m_centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: with a FRAME
    // of 0.02, 0.1 s gives 5 frames even if the division yields 4.9999.
    void Run(float seconds) { Runtime().RunFrames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
    engine::Vector3 m_centre;
};

TEST_F(MagicAttackTest, ThreeMagicBallsSendThreeFlyersOneAfterAnotherAtThreeTargets)
{
    std::vector<Matchable*> group;
    for (int i = 0; i < 3; ++i)
    {
        // The magic balls are half a unit apart and share colour 0, so a match on the first takes
        // in the whole row. The targets have colours 1 to 3 and cannot join it.
        group.push_back(&PlaceBall(0, m_centre.x + 0.5f * static_cast<float>(i), m_centre.y, false, true));
    }
    std::vector<engine::Ref<Matchable>> targets;
    for (int i = 0; i < 3; ++i)
    {
        targets.emplace_back(&PlaceBall(1 + i, m_centre.x - 1.5f + 1.5f * static_cast<float>(i), m_centre.y + 1.5f));
    }
    ASSERT_TRUE(Matches().FindMatch(*group[0]));
    EXPECT_EQ(Matches().PendingMagicAttacks(), 3u);
    Step();
    EXPECT_EQ(Matches().PendingMagicAttacks(), 2u); // one a frame
    Run(0.1f);
    EXPECT_EQ(Matches().PendingMagicAttacks(), 0u);
    int selected = 0;
    for (const engine::Ref<Matchable>& target : targets)
    {
        selected += target->Selected() ? 1 : 0;
    }
    // There are three candidates for three flyers; had two flyers picked the same ball, the sum
    // would be 2.
    EXPECT_EQ(selected, 3); // three different targets
    Run(1.5f);
    for (const engine::Ref<Matchable>& target : targets)
    {
        EXPECT_TRUE(Popped(target));
    }
}

TEST_F(MagicAttackTest, ATargetPoppedOnTheWayIsLeftAlone)
{
    Matchable& magic = PlaceBall(0, m_centre.x, m_centre.y, false, true);
    PlaceBall(0, m_centre.x + 0.5f, m_centre.y);
    // With the pair popped this is the last ball on the board, so the flyer has nothing else to
    // choose.
    const engine::Ref<Matchable> target(&PlaceBall(2, m_centre.x, m_centre.y + 1.5f));
    ASSERT_TRUE(Matches().FindMatch(magic));
    Run(0.1f);
    ASSERT_TRUE(target->Selected());
    // Counted after the pair has gone, so the later drop of one is the target alone: the arriving
    // flyer must not pop it again or take another ball.
    const int live = LiveCount();
    Spawner().DestroySpawnable(*target); // popped by something else meanwhile
    Run(1.5f);
    EXPECT_EQ(LiveCount(), live - 1);
    EXPECT_FALSE(target->GetGameObject().ActiveInHierarchy());
}

TEST_F(MagicAttackTest, AttacksHeldByAStopFlyOnceBoughtMovesResumeTheLevel)
{
    Matchable& magic = PlaceBall(0, m_centre.x, m_centre.y, false, true);
    PlaceBall(0, m_centre.x + 0.5f, m_centre.y);
    const engine::Ref<Matchable> target(&PlaceBall(2, m_centre.x, m_centre.y + 1.5f));
    ASSERT_TRUE(Matches().FindMatch(magic));
    // No frame runs between the match and the stop, so the attack is still queued when the level
    // halts.
    Level()->OutOfMoves(false);
    Run(0.5f);
    EXPECT_EQ(Matches().PendingMagicAttacks(), 1u); // held while the level stands
    EXPECT_FALSE(target->Selected());
    GenericAmount moves{5};
    Level()->OnMovesAcquired(&moves);
    Run(0.1f);
    EXPECT_EQ(Matches().PendingMagicAttacks(), 0u);
    EXPECT_TRUE(target->Selected());
    // A second pair shows that the hold is really lifted and did not just let the one waiting
    // attack through.
    Matchable& second = PlaceBall(0, m_centre.x - 1.0f, m_centre.y - 1.0f, false, true);
    PlaceBall(0, m_centre.x - 0.5f, m_centre.y - 1.0f);
    ASSERT_TRUE(Matches().FindMatch(second));
    Run(0.1f);
    EXPECT_EQ(Matches().PendingMagicAttacks(), 0u); // later attacks are not blocked either
}

/// A magic ball in a pair, popped, against the given goals; answers what its flyer was sent at.
class MagicGoalTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        LevelObjectFixture::SetUp();
        m_centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
        // The level's own goals would steer the flyer too, so each test starts from an empty list.
        Goals().Progress()->Goals().clear();
    }
    // A goal on balls is matched by id and one on level objects by guid; callers pass -1 or an
    // empty guid for the part that does not apply.
    void AddGoal(LevelGoalsData::GoalTarget target, int id, std::string_view guid)
    {
        LevelGoalsData::SingleGoal goal;
        goal.SetTarget(target);
        goal.SetTargetId(id);
        goal.SetTargetGuid(std::string(guid));
        goal.SetAmount(5);
        goal.SetOriginalAmount(5);
        Goals().Progress()->Goals().push_back(goal);
    }
    // Three frames are enough for the flyer to choose and mark its target, which is all these
    // tests read. A failed ASSERT here leaves this helper only, and the calling test carries on.
    void PopMagicPair()
    {
        Matchable& magic = PlaceBall(0, m_centre.x, m_centre.y - 2.0f, false, true);
        PlaceBall(0, m_centre.x + 0.5f, m_centre.y - 2.0f);
        ASSERT_TRUE(Matches().FindMatch(magic));
        Runtime().RunFrames(3, FRAME);
    }
    engine::Vector3 m_centre;
};

TEST_F(MagicGoalTest, AGoalOnBallsDrawsOnlyFromThatColourEvenBeforeDestroyablesAndChainedBalls)
{
    AddGoal(LevelGoalsData::GoalTarget::Matchable, 2, "");
    Destroyable& rock =
        *Place(TemplateGuids::ROCK, m_centre.x - 1.0f, m_centre.y, DestroyableData{}).GetComponent<Destroyable>();
    // The rock and the chained ball are the rivals here: the goal's colour 2 has to win over both.
    Matchable& chained = PlaceBall(1, m_centre.x + 1.0f, m_centre.y, true);
    Matchable& goalBall = PlaceBall(2, m_centre.x, m_centre.y + 1.5f);
    PopMagicPair();
    EXPECT_TRUE(goalBall.Selected());
    EXPECT_FALSE(rock.Selected);
    EXPECT_FALSE(chained.Selected());
}

TEST_F(MagicGoalTest, AGoalOnLevelObjectsPicksThePlacedObjectOfItsGuid)
{
    AddGoal(LevelGoalsData::GoalTarget::LevelObject, -1, TemplateGuids::ROCK);
    Destroyable& rock =
        *Place(TemplateGuids::ROCK, m_centre.x - 1.0f, m_centre.y, DestroyableData{}).GetComponent<Destroyable>();
    Matchable& chained = PlaceBall(1, m_centre.x + 1.0f, m_centre.y, true);
    PlaceBall(3, m_centre.x, m_centre.y + 1.5f);
    PopMagicPair();
    EXPECT_TRUE(rock.Selected);
    EXPECT_FALSE(chained.Selected());
}

TEST_F(MagicGoalTest, WithoutAGoalTargetOnScreenThePlacedDestroyablesComeBeforePlainBalls)
{
    // No ball of colour 4 is placed, so the goal offers no target and the general order of
    // preference decides.
    AddGoal(LevelGoalsData::GoalTarget::Matchable, 4, "");
    Destroyable& rock =
        *Place(TemplateGuids::ROCK, m_centre.x - 1.0f, m_centre.y, DestroyableData{}).GetComponent<Destroyable>();
    Matchable& plain = PlaceBall(3, m_centre.x, m_centre.y + 1.5f);
    PopMagicPair();
    EXPECT_TRUE(rock.Selected);
    EXPECT_FALSE(plain.Selected());
}

} // namespace
} // namespace VurOzaCore::test
