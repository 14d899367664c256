/*
 * Loads the built-in levels into a real runtime and checks that each one builds its scene, plays
 * for a while and logs no error. The level count is read from the data directory and sets the
 * range of the parameterised cases, so a new level is covered without an edit here. The tests
 * register the level content, load by number, run frames, then find the level root and compare it
 * with the level data. Numbers outside the list must fail with one logged error and no level root.
 */
#include <fmt/format.h>

#include "LevelRuntimeFixture.h"
#include "content/level/LevelContent.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "level/data/LevelPackStore.h"

namespace VurOzaCore::test
{
namespace
{

// The store is read afresh on each call. A failed read gives 0, which makes the at-least-ten test
// fail and leaves the level range empty.
int BuiltInLevelCount()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    return store.TryProcessLevelAssets() ? store.TotalLevelCount() : 0;
}

class BuiltInLevel : public RuntimeFixture, public testing::WithParamInterface<int>
{};

TEST(BuiltInLevels, ThereAreAtLeastTen)
{
    EXPECT_GE(BuiltInLevelCount(), 10);
}

TEST_P(BuiltInLevel, LoadsIntoTheCoreSceneAndRunsWithoutAnError)
{
    RegisterLevelContent(Runtime());
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(Runtime(), GetParam()));
    Frames(2);
    auto* root = Runtime().FindObjectOfType<VurOzaCore::VurOzaLevel>();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->CurrentLevelData(), nullptr);
    EXPECT_FALSE(root->LevelObjectInstances().empty());
    // An entry that built nothing would leave fewer instances than data entries.
    EXPECT_EQ(root->LevelObjectInstances().size(), root->CurrentLevelData()->levelObjectDatas.size());
    ASSERT_NE(root->GetLevelGoals(), nullptr);

    Frames(400); // the preview scroll and a few seconds of play
    EXPECT_TRUE(root->IsLevelRunning());
    EXPECT_TRUE(root->GetLevelCamera()->PrelevelScrollComplete());
    ASSERT_NE(root->GetLevelGoals()->Progress(), nullptr);
    // Running alone costs no move, so after the scroll the counter still holds the full amount
    // from the data.
    EXPECT_EQ(root->GetLevelGoals()->Progress()->MovesLeft(), root->CurrentLevelData()->levelGoalData.MovesAmount());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Range leaves out its end, hence the + 1: ten levels give 1 to 10.
INSTANTIATE_TEST_SUITE_P(AllLevels, BuiltInLevel, testing::Range(1, BuiltInLevelCount() + 1));

class MissingBuiltInLevel : public RuntimeFixture, public testing::WithParamInterface<int>
{};

// A loop over the levels ends at the first failed load: numbers outside the list must fail.
TEST_P(MissingBuiltInLevel, FailsToLoadAndBuildsNoScene)
{
    RegisterLevelContent(Runtime());
    // With ten levels the parameters 1, 5, 0 and -1 become 11, 15, 0 and -1.
    const int number = GetParam() > 0 ? BuiltInLevelCount() + GetParam() : GetParam();
    EXPECT_FALSE(LevelContent::LoadBuiltInLevel(Runtime(), number));
    Frames(2);
    EXPECT_EQ(Runtime().FindObjectOfType<VurOzaCore::VurOzaLevel>(), nullptr);
    // The whole list is compared, so a second error, or none, fails too.
    EXPECT_EQ(Errors(), std::vector<std::string>{fmt::format("[LevelContent] There is no built-in level {}", number)});
}

// Offsets past the last level (positive) and plain numbers below the first (zero and negative).
INSTANTIATE_TEST_SUITE_P(OutsideTheList, MissingBuiltInLevel, testing::Values(1, 5, 0, -1));

TEST_F(RuntimeFixture, ThePlacedBallsOfLevelThreeTakeTheirRecords)
{
    RegisterLevelContent(Runtime());
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(Runtime(), 3));
    Frames(1);
    auto* root = Runtime().FindObjectOfType<VurOzaCore::VurOzaLevel>();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->CurrentLevelData(), nullptr);
    const auto& records = root->CurrentLevelData()->matchableDatas;
    ASSERT_FALSE(records.empty());
    for (const auto& record : records)
    {
        // at() throws when a record has no instance, so a missing ball fails here.
        const auto& instance = root->LevelObjectInstances().at(record.InstanceId());
        ASSERT_TRUE(instance);
        auto* ball = instance->GetComponent<VurOzaCore::Spawnable>();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->Index(), record.matchableId);
        EXPECT_EQ(instance->GetTransform().GetParent(), root->PlayAreaRoot());
    }
}

TEST_F(RuntimeFixture, TheLevelContentNamesThePhysicsLayersAndPutsTheGroundOnItsLayer)
{
    RegisterLevelContent(Runtime());
    engine::Physics2D& physics = Runtime().GetServer<engine::Physics2D>();
    EXPECT_EQ(physics.NameToLayer("Ground"), LevelContent::GROUND_LAYER);
    EXPECT_EQ(physics.NameToLayer("Chain"), LevelContent::CHAIN_LAYER);
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(Runtime(), 1));
    Frames(2);
    const std::vector<engine::PolygonCollider2D*> grounds = Runtime().FindObjectsOfType<engine::PolygonCollider2D>();
    // An empty list would let the loop below pass without a single check.
    ASSERT_FALSE(grounds.empty());
    for (const engine::PolygonCollider2D* ground : grounds)
    {
        EXPECT_EQ(ground->GetGameObject().GetLayer(), LevelContent::GROUND_LAYER);
    }
    EXPECT_FALSE(m_log.Contains("Unknown collider layer", engine::LogType::Warning));
}

} // namespace
} // namespace VurOzaCore::test
