/*
 * Checks how boosters earned by a win streak are placed on the board at the start of a level.
 * Tests lay out balls at known points around the camera and then either run CreateBoosters against
 * the clock or call the two position searches directly. Automatic spawning is off, so no other
 * ball disturbs a layout. A last test covers a booster built from a level template, which the
 * booster list does not count.
 */
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/LevelObjectBooster.h"
#include "board/boosters/PreLevelBoosters.h"
#include "engine/render/Camera.h"
#include "level/data/TemplateGuids.h"

namespace VurOzaCore::test
{
namespace
{

class PreLevelBoostersTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
        Spawner().SetAutoSpawning(false);
    }
    PreLevelBoosters& Placer() const { return *Level()->preLevelBoosters; }
    int Boosters() const { return Level()->Boosters()->BoosterCount(); }
    // Adding 0.5 rounds to the nearest frame. Plain truncation could lose a frame when the
    // division lands just below a whole number.
    void Run(float seconds) { Runtime().RunFrames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
    /// A pile of touching balls in the middle of the view.
    void PlacePile()
    {
        // Rows lie at -0.5, 0 and +0.5 from the camera's height, and start 0.5 left of its centre.
        const engine::Vector3 centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
        for (int row = 0; row < 3; ++row)
        {
            PlaceRow({0, 1, 2, 3, 4}, centre.x - 0.5f, centre.y - 0.5f + 0.5f * static_cast<float>(row));
        }
    }
};

TEST_F(PreLevelBoostersTest, TheStreakPlacesItsBoostersOnTime)
{
    struct Case
    {
        int streak;
        bool skipped;
    };
    for (const Case c : {Case{0, false}, Case{3, false}, Case{3, true}})
    {
        ClearBoard();
        // Boosters from the previous case would spoil the count. Clearing the list resets it to 0,
        // and the step lets the destroyed objects go before a new pile is laid.
        for (const engine::Ref<engine::GameObject>& booster : Level()->Boosters()->boosters)
        {
            Runtime().Destroy(booster.Get());
        }
        Level()->Boosters()->boosters.clear();
        Step();
        PlacePile();
        BoardContent::SetWinStreak(Runtime(), c.streak);
        Placer().CreateBoosters(c.skipped);
        // A skipped intro has the first booster one second later, at 3 s instead of 2 s.
        const float first = c.skipped ? 3.0f : 2.0f;
        Run(first - 0.1f);
        EXPECT_EQ(Boosters(), 0);
        for (int placed = 1; placed <= c.streak; ++placed)
        {
            // The clock stands 0.1 s before the first booster, so 0.2 s goes just past it. For
            // streak 3 the checks fall at 2.1, 2.6 and 3.1 s; for streak 0 the loop does not run.
            Run(placed == 1 ? 0.2f : 0.5f);
            EXPECT_EQ(Boosters(), placed) << c.streak << (c.skipped ? " skipped" : "");
        }
        // Shows that no booster beyond the streak follows.
        Run(2.0f);
        EXPECT_EQ(Boosters(), c.streak);
    }
}

TEST_F(PreLevelBoostersTest, TheSearchLeavesTheRandomStateAsItWas)
{
    PlacePile();
    // A copy by value. Both copies draw one number afterwards, and the numbers agree if the search
    // put the generator back.
    const engine::Random before = Runtime().GetRandom();
    std::vector<engine::Vector3> points;
    ASSERT_TRUE(Placer().FindSpawnPositions(1, points));
    engine::Random after = Runtime().GetRandom();
    engine::Random copy = before;
    EXPECT_EQ(after.Range(0, 1000000), copy.Range(0, 1000000));
}

TEST_F(PreLevelBoostersTest, BallsAtTheEdgeOfTheViewAreNeverChosen)
{
    const engine::Camera* camera = engine::Camera::GetMain(Runtime());
    // Five percent in from the left edge, at half height. The pair touches, so its place is what
    // rules it out.
    const engine::Vector3 corner = camera->ViewportToWorldPoint({0.05f, 0.5f, 0.0f});
    PlaceRow({1, 2}, corner.x, corner.y);
    std::vector<engine::Vector3> points;
    EXPECT_FALSE(Placer().FindSpawnPositions(1, points));
}

TEST_F(PreLevelBoostersTest, TheGapLiesRightOfAVerticalPairAndAboveAnyOther)
{
    const engine::Vector3 centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
    // Centres two radii apart make two balls touch.
    const float r = BoardContent::BALL_RADIUS;
    Matchable& lower = PlaceBall(0, centre.x, centre.y);
    PlaceBall(1, centre.x, centre.y + 2.0f * r);
    engine::Vector3 point;
    ASSERT_TRUE(Placer().FindEmptyPointNear(lower, point));
    EXPECT_GT(point.x, centre.x + 0.5f * r);
    ClearBoard();
    Matchable& left = PlaceBall(0, centre.x, centre.y);
    // Slightly lower than the first ball, so the pair is neither vertical nor level: the centres
    // are about 2.02 radii apart.
    PlaceBall(1, centre.x + 2.0f * r, centre.y - 0.3f * r);
    ASSERT_TRUE(Placer().FindEmptyPointNear(left, point));
    EXPECT_GT(point.y, centre.y);
}

TEST_F(PreLevelBoostersTest, APlacedBoosterKeepsItsTemplateStaysOffTheListAndGoesOffWhenTapped)
{
    const engine::Template* placed = Runtime().GetTemplates().Find(TemplateGuids::PLACED_CROSS_BOOSTER);
    ASSERT_NE(placed, nullptr);
    engine::GameObject& object = Runtime().Instantiate(*placed, Level()->PlayAreaRoot());
    Step();
    auto* booster = object.GetComponent<LevelObjectBooster>();
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->BlastFlags(), Booster::FourWay);
    EXPECT_EQ(booster->BoosterLevel(), 1);
    // The booster is a level object of its own and is not entered in the manager's list.
    EXPECT_EQ(Boosters(), 0);
    // A tap is this pair of calls in this order.
    booster->OnTouchStarted();
    booster->OnTouchEnded(true);
    EXPECT_TRUE(booster->Activated);
}

} // namespace
} // namespace VurOzaCore::test
