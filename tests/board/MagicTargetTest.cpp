/*
 * Checks that magic flyers choose level objects over plain balls, and that with goals put first
 * they choose the object a goal names by guid. Each test places obstacles around the camera's
 * centre, pops a magic pair and reads which obstacle was marked Selected. Goals and the prioritise
 * flag must be set before the pair is matched, as the flyer picks its target within the few frames
 * that follow.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/MatchManager.h"
#include "board/objects/NestedDestroyable.h"
#include "board/services/LevelObject.h"
#include "engine/render/Camera.h"

namespace VurOzaCore::test
{
namespace
{

/// Magic flyers aimed at level objects: placed destroyables, and with goals first, the objects a goal
/// counts by guid.
class MagicTargetTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        LevelObjectFixture::SetUp();
        m_centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
        Goals().Progress()->Goals().clear();
    }
    // Offsets are from the camera's centre, so small values keep the obstacle on screen.
    Destroyable& PlaceObstacle(std::string_view guid, float dx, float dy)
    {
        DestroyableData data;
        data.destroyedByMatch = true;
        return *Place(guid, m_centre.x + dx, m_centre.y + dy, data).GetComponent<Destroyable>();
    }
    void AddGoal(LevelGoalsData::GoalTarget target, std::string guid)
    {
        LevelGoalsData::SingleGoal goal;
        goal.SetTarget(target);
        goal.SetTargetId(-1);
        goal.SetTargetGuid(std::move(guid));
        goal.SetAmount(3);
        Goals().Progress()->Goals().push_back(goal);
    }
    /// Pops a magic pair far from the obstacles and lets its flyer take off.
    void MatchMagicPair()
    {
        Matchable& magic = PlaceBall(0, m_centre.x - 1.0f, m_centre.y + 2.0f, false, true);
        PlaceBall(0, m_centre.x - 0.5f, m_centre.y + 2.0f);
        ASSERT_TRUE(Matches().FindMatch(magic));
        // Six frames let the flyer mark its target; the tests still read the target's Selected
        // flag after this.
        Runtime().RunFrames(6, FRAME);
    }
    engine::Vector3 m_centre;
};

TEST_F(MagicTargetTest, APlacedDestroyableIsAPrimaryTargetBeforePlainBalls)
{
    Destroyable& rock = PlaceObstacle(TemplateGuids::ROCK, 1.0f, -1.0f);
    PlaceRow({2, 3, 4}, -1.0f, 0.0f);
    // The rock may be gone once the flyer has struck, so it is followed through a Ref that can be
    // tested, not through the plain reference. Either outcome, object gone or marked destroyed,
    // passes below.
    const engine::Ref<Destroyable> target(&rock);
    MatchMagicPair();
    ASSERT_TRUE(target && target->Selected);
    Runtime().RunFrames(90, FRAME);
    EXPECT_TRUE(!target || target->IsDestroyed());
}

TEST_F(MagicTargetTest, WithGoalsFirstTheFlyerTakesWhatAGoalCountsByGuid)
{
    Matches().m_magicMatchablePrioritiseLevelGoals = true;
    struct Case
    {
        std::string_view goalGuid;
        std::size_t expected; // index into the obstacles below
    };
    // Both obstacles stand in both rounds at the same places, so the goal's guid is the one thing
    // that can move the choice: JELLY gives index 1, ROCK index 0.
    const Case cases[] = {{TemplateGuids::JELLY, 1}, {TemplateGuids::ROCK, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.goalGuid));
        Goals().Progress()->Goals().clear();
        const std::vector<engine::Ref<Destroyable>> obstacles{&PlaceObstacle(TemplateGuids::ROCK, 1.0f, -1.0f),
                                                              &PlaceObstacle(TemplateGuids::JELLY, -1.0f, -1.0f)};
        AddGoal(LevelGoalsData::GoalTarget::LevelObject, std::string(c.goalGuid));
        MatchMagicPair();
        for (std::size_t i = 0; i < obstacles.size(); ++i)
        {
            EXPECT_EQ(obstacles[i]->Selected, i == c.expected) << i;
        }
        for (const engine::Ref<Destroyable>& obstacle : obstacles)
        {
            // Removed at once, so that the next round finds just its own pair of obstacles and not
            // an old one with the same guid.
            Runtime().DestroyImmediate(&obstacle->GetGameObject());
        }
    }
}

TEST_F(MagicTargetTest, ANestedPieceCountsForItsBlocksGoal)
{
    Matches().m_magicMatchablePrioritiseLevelGoals = true;
    PlaceRow({1, 2, 3, 4}, 0.0f, 0.5f);
    DestroyableData data;
    data.destroyedByMatch = true;
    // The blast brings out the block's nested pieces before the match. The goal names the block's
    // guid, so a piece can be chosen only if it is counted under its block.
    Place(TemplateGuids::NESTED_BLOCK, m_centre.x, m_centre.y - 1.5f, data).GetComponent<Destroyable>()->OnBlast();
    const engine::Ref<Destroyable> rock(&PlaceObstacle(TemplateGuids::ROCK, 1.2f, -1.5f));
    AddGoal(LevelGoalsData::GoalTarget::LevelObject, std::string(TemplateGuids::NESTED_BLOCK));
    MatchMagicPair();
    EXPECT_FALSE(rock->Selected);
    int selectedPieces = 0;
    for (const LevelObject* levelObject : Level()->GetLevelObjects())
    {
        const auto* piece = levelObject->GetComponent<NestedDestroyable>();
        // Level objects that are not nested pieces give a null component and add 0. The sum must
        // be 1, because one magic ball sends one flyer.
        selectedPieces += piece && piece->Selected ? 1 : 0;
    }
    EXPECT_EQ(selectedPieces, 1);
}

} // namespace
} // namespace VurOzaCore::test
