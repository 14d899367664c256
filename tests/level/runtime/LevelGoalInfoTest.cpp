/*
 * Checks the row of goal widgets: where they sit, what text and picture they show, and how the row
 * passes on pieces that fly in for a goal. Init builds one widget per goal and replaces those of
 * an earlier call. The piece tests differ in which part of the chain is missing: the widget, the
 * flyers or the flyer entry. The sprite lookup is also tested alone, without a runtime.
 */
#include "GoalsFixture.h"
#include "level/runtime/GoalSpriteMapping.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::GoalSpriteMapping;

// Tests compare the shared pointer itself, so keep the result and do not ask again for the same
// name.
std::shared_ptr<engine::Sprite> Picture(const std::string& name)
{
    return engine::Sprite::CreateShape(name, engine::SpriteShape::Circle, {10.0f, 10.0f});
}

TEST_F(GoalsFixture, WidgetsSitCentredAtTheSpacing)
{
    // For n widgets x is (i - (n - 1) / 2) * 150, so two sit at -75 and 75. One row takes the
    // cases in turn, so going from 3 to 1 also shows that old widgets go.
    const struct
    {
        int goals;
        std::vector<float> xs;
    } cases[] = {{3, {-150.0f, 0.0f, 150.0f}}, {1, {0.0f}}, {2, {-75.0f, 75.0f}}};
    for (const auto& c : cases)
    {
        row->Init(std::vector<Goal>(static_cast<std::size_t>(c.goals),
                                    MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 4)));
        ASSERT_EQ(row->Goals().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i)
        {
            // The anchored position belongs to RectTransform, so the plain transform is cast
            // first.
            auto* rect = dynamic_cast<engine::RectTransform*>(&row->Goals()[i]->GetTransform());
            ASSERT_NE(rect, nullptr);
            EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, c.xs[i]) << c.goals << " goals, widget " << i;
        }
    }
}

TEST_F(GoalsFixture, AReachedGoalShowsTheCheckMarkNeverZeroOrLess)
{
    row->Init({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 7),
               MakeGoal(GoalType::Collect, GoalTarget::Matchable, 1, 0),
               MakeGoal(GoalType::Collect, GoalTarget::Matchable, 2, -2)});
    EXPECT_EQ(WidgetText(0), "7");
    EXPECT_EQ(WidgetText(1), VurOzaCore::LevelGoalInfo::s_checkMark);
    EXPECT_EQ(WidgetText(2), VurOzaCore::LevelGoalInfo::s_checkMark);
    // A null widget is reported as an error and the call returns.
    row->UpdateGoalInfo(MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 1), nullptr);
    EXPECT_TRUE(m_log.Contains("goalObj is missing!", engine::LogType::Error));
}

TEST_F(GoalsFixture, APieceForAGoalWithoutAWidgetIsNeverCounted)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 3)}, 10);
    int landed = 0;
    row->UpdateGoalFromSource(
        MakeGoal(GoalType::Collect, GoalTarget::Matchable, 4, 3), 0, Runtime().CreateGameObject("Ball"),
        [&landed] { ++landed; }, false);
    // Longer than the 0.6 s flight, so a piece on its way would have landed.
    Seconds(1.0f);
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(m_log.Contains("No goalInfo object for goal type, source: Ball", engine::LogType::Warning));
}

TEST_F(GoalsFixture, ARowWithoutFlyersTakesNoPieces)
{
    // Cleared before Start, so the goals begin without flyers. The pieces are then lost and the
    // amount stays 3, whereas a missing flyer entry counts them at once.
    row->m_flyingObjectManagerVariable = nullptr;
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 3)}, 10);
    Match(0, 2);
    Seconds(1.0f);
    EXPECT_EQ(Live(0).Amount(), 3);
}

TEST_F(GoalsFixture, AGoalWithoutAFlyerEntryCountsAtOnce)
{
    // Start is not used, because it adds a flyer entry for each goal. No frame runs either, so 3 -
    // 2 = 1 must hold straight after the match.
    goals->Data().SetGoals({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 3)});
    flyers->GetGameObject().SetActive(true);
    goals->Init();
    Match(0, 2);
    EXPECT_EQ(Live(0).Amount(), 1);
}

TEST(GoalSpriteMappingTest, LooksUpByGuidThenColour)
{
    GoalSpriteMapping mapping;
    auto two = Picture("G2");
    auto three = Picture("G3");
    auto single = Picture("H2");
    // G has two entries and H one. A guid with a single entry takes any colour, so H with 5 finds
    // it; with two the colour must match, except that -1 takes the first.
    mapping.guidSpriteMapping = {{"G", 2, two}, {"G", 3, three}, {"H", 2, single}};
    const struct
    {
        std::string guid;
        int id;
        std::shared_ptr<engine::Sprite> expected;
    } cases[] = {{"H", 5, single}, {"G", 5, nullptr}, {"G", -1, two}, {"G", 3, three}, {"X", -1, nullptr}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(mapping.GetGoalSprite(c.guid, c.id), c.expected) << c.guid << " " << c.id;
    }
}

TEST_F(GoalsFixture, GoalPicturesComeFromTheBallIconsOrTheMapping)
{
    auto& mapping = Runtime().GetAssets().Create<GoalSpriteMapping>("Mapping");
    mapping.genericMatchableSprite = Picture("Any");
    auto rock = Picture("Rock");
    mapping.guidSpriteMapping = {{"Rock", -1, rock}};
    row->mapping = &mapping;
    row->matchableIcons = {Picture("Red"), Picture("Green")};

    EXPECT_EQ(row->GetGoalSprite(MakeGoal(GoalType::Collect, GoalTarget::Matchable, 1, 1)), row->matchableIcons[1]);
    // Colour -1 takes the general picture, while 9 is past the two icons and gives null with an
    // error.
    EXPECT_EQ(row->GetGoalSprite(MakeGoal(GoalType::Rescue, GoalTarget::Matchable, -1, 1)),
              mapping.genericMatchableSprite);
    EXPECT_EQ(row->GetGoalSprite(MakeGoal(GoalType::Collect, GoalTarget::LevelObject, -1, 1, "Rock")), rock);
    EXPECT_EQ(row->GetGoalSprite(MakeGoal(GoalType::Collect, GoalTarget::Matchable, 9, 1)), nullptr);
    EXPECT_TRUE(m_log.Contains("Goal colour 9 has no ball icon", engine::LogType::Error));

    row->Init({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 1)});
    EXPECT_EQ(row->Goals()[0]->GetComponentInChildren<engine::Image>()->GetSprite(), row->matchableIcons[0]);
}

} // namespace
} // namespace VurOzaCore::test
