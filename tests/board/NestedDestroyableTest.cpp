/*
 * Breaks a nested block and checks what takes its place: a blast on the placed root turns balls on
 * the board into pieces, which are registered level objects and can be blasted in turn. The tests
 * that blast put their balls down first, because the pieces replace balls already standing there.
 * Results are read from the pieces still active, the recorded destroyed events, the level goal and
 * the number of live balls. The last test blasts nothing and checks the counts worked out over a
 * chain of templates.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/NestedDestroyable.h"
#include "board/services/LevelObject.h"
#include "engine/render/SpriteRenderer.h"

namespace VurOzaCore::test
{
namespace
{

class NestedTest : public LevelObjectFixture
{
protected:
    NestedDestroyable& Root()
    {
        // The root stands at (0, 1.5), above the rows the tests lay at y 0 or lower, so a piece's
        // height tells whether it came from a row.
        DestroyableData data;
        data.destroyedByMatch = true;
        return *Place(TemplateGuids::NESTED_BLOCK, 0.0f, 1.5f, data).GetComponent<NestedDestroyable>();
    }

    /// The pieces made during play: registered level objects, the placed root left out.
    template <class Kind = NestedDestroyable>
    std::vector<Kind*> Pieces(const NestedDestroyable* root = nullptr)
    {
        std::vector<Kind*> pieces;
        for (LevelObject* levelObject : Level()->GetLevelObjects())
        {
            auto* piece = levelObject->GetComponent<Kind>();
            // Without a root to leave out, the comparison lets every found piece through, since
            // null pieces are already rejected. Inactive objects are skipped, so broken pieces
            // drop out of later calls.
            if (piece != nullptr && piece != root && piece->GetGameObject().ActiveInHierarchy())
            {
                pieces.push_back(piece);
            }
        }
        return pieces;
    }
};

TEST_F(NestedTest, ACountOfThreeMakesThreePiecesReportingTheRootGuid)
{
    PlaceRow({0, 1, 2, 3, 4}, -1.0f, 0.0f);
    PlaceRow({0, 1, 2, 3, 4}, -1.0f, -0.5f);
    NestedDestroyable& root = Root();
    root.OnBlast();
    // The list is taken once, before the loop below blasts the pieces, so breaking them cannot
    // change what is being walked.
    const std::vector<NestedDestroyable*> pieces = Pieces(&root);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(LiveCount(), 10 - 3) << "three balls became pieces";
    for (NestedDestroyable* piece : pieces)
    {
        EXPECT_EQ(piece->CollectionGuid(), TemplateGuids::NESTED_BLOCK);
        piece->OnBlast();
    }
    // One event comes from the root and one from each of the three pieces, all under the guid of
    // the placed block.
    ASSERT_EQ(DestroyedEvents().size(), 4u);
    for (const auto& event : DestroyedEvents())
    {
        EXPECT_EQ(event.prefabGuid, TemplateGuids::NESTED_BLOCK);
    }
}

TEST_F(NestedTest, ASecondBreakDoesNothing)
{
    PlaceRow({0, 1, 2}, -1.0f, 0.0f);
    NestedDestroyable& root = Root();
    root.OnBlast();
    // The second blast comes in the same frame, with no step between. It may add neither pieces
    // nor an event, so the totals stay at three and one.
    root.OnBlast();
    EXPECT_EQ(Pieces(&root).size(), 3u);
    EXPECT_EQ(DestroyedEvents().size(), 1u);
}

TEST_F(NestedTest, APlainNextFormReportsItsOwnGuid)
{
    PlaceRow({0, 1}, -1.0f, 0.0f);
    NestedDestroyable& root = Root();
    root.nextObjectPrefab = Level()->PrefabManagerRef()->GetPrefabGameObjectByGuid(TemplateGuids::ROCK);
    root.nextObjectCount = 1;
    root.OnBlast();
    Destroyable* rock = nullptr;
    // No root is passed here, so it may be in the list, and the loop body has to pass over it
    // itself.
    for (Destroyable* piece : Pieces<Destroyable>())
    {
        rock = piece != &root ? piece : rock;
    }
    ASSERT_NE(rock, nullptr);
    rock->OnBlast();
    ASSERT_EQ(DestroyedEvents().size(), 2u);
    // Events are kept in the order of breaking: entry 0 is the root's, entry 1 the rock's.
    EXPECT_EQ(DestroyedEvents()[1].prefabGuid, TemplateGuids::ROCK);
}

TEST_F(NestedTest, EachReplacedBallCountsForItsGoalAndThePiecesTakeTheBestSurroundedBalls)
{
    // The level's goal: red balls.
    const LevelGoalsData::SingleGoal& reds = Goals().Progress()->Goals().front();
    // The balls below use index 0, so the goal arithmetic only holds if the first goal counts that
    // index.
    ASSERT_EQ(reds.TargetId(), 0);
    const int before = reds.Amount();
    PlaceRow({0, 0, 0, 0, 0, 0}, -1.0f, 0.0f);
    // This ball has the goal's colour too, so the goal alone could not tell whether it was taken.
    // Its own active state is checked for that.
    Matchable& lone = PlaceBall(0, -2.0f, 3.0f);
    NestedDestroyable& root = Root();
    root.OnBlast();
    // The goal is reached through a reference and drops with a delay, so its amount is read afresh
    // on each frame for up to three seconds.
    EXPECT_TRUE(Runtime().RunUntil([&] { return reds.Amount() == before - 3; }, 3.0f, FRAME)) << reds.Amount();
    EXPECT_TRUE(lone.GetGameObject().ActiveInHierarchy()) << "a lone ball is never taken";
    for (NestedDestroyable* piece : Pieces(&root))
    {
        EXPECT_FLOAT_EQ(piece->GetTransform().GetPosition().y, 0.0f) << "in the row";
    }
}

TEST_F(NestedTest, ANewPieceFliesInFromTheBrokenOneWithItsPictureHiddenOnTheWay)
{
    PlaceRow({0, 1, 2, 3}, -1.0f, -1.0f);
    NestedDestroyable& root = Root();
    root.OnBlast();
    const std::vector<NestedDestroyable*> pieces = Pieces(&root);
    ASSERT_FALSE(pieces.empty());
    engine::SpriteRenderer* picture = pieces.front()->m_renderer.Get();
    ASSERT_NE(picture, nullptr);
    // One frame has to pass before the picture is hidden.
    Step();
    EXPECT_FALSE(picture->GetGameObject().ActiveInHierarchy()) << "a flyer carries the picture";
    Runtime().RunUntil([&] { return picture->GetGameObject().ActiveInHierarchy(); }, 3.0f, FRAME);
    EXPECT_TRUE(picture->GetGameObject().ActiveInHierarchy()) << "shown again on arrival";
}

TEST_F(NestedTest, CountsThreeAndTwoGiveTheEditorCountTen)
{
    NestedDestroyable& root = Root();
    const engine::Template& leaf = Runtime().GetTemplates().Register(
        {"Test/NestedLeaf", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             engine::GameObject& object = rt.CreateGameObject("Leaf", parent);
             // A count of zero ends the chain, so a leaf adds only itself to the totals.
             object.AddComponent<NestedDestroyable>().nextObjectCount = 0;
             return object;
         }});
    const engine::Template* leafTemplate = &leaf;
    const engine::Template& middle = Runtime().GetTemplates().Register(
        {"Test/NestedMiddle", [leafTemplate](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             engine::GameObject& object = rt.CreateGameObject("Middle", parent);
             auto& nested = object.AddComponent<NestedDestroyable>();
             nested.nextObjectPrefab = leafTemplate;
             nested.nextObjectCount = 2;
             return object;
         }});
    root.nextObjectPrefab = &middle;
    root.nextObjectCount = 3;
    // The root counts itself and three middles, each with two leaves: 1 + 3 + 3 * 2 = 10. The
    // prewarmed list leaves the root out, which gives 3 + 6 = 9.
    EXPECT_EQ(root.GetRecursiveTargetAmount(), 10);
    EXPECT_EQ(root.GetPrewarmedObjects().size(), 3u + 6u);
}

} // namespace
} // namespace VurOzaCore::test
