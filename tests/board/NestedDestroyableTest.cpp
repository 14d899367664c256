#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/NestedDestroyable.h"

namespace VurOzaCore::test
{
namespace
{

class NestedTest : public LevelObjectFixture
{
protected:
    NestedDestroyable& Root()
    {
        DestroyableData data;
        data.destroyedByMatch = true;
        return *Place(TemplateGuids::NESTED_BLOCK, 0.0f, 1.5f, data).GetComponent<NestedDestroyable>();
    }

    std::vector<NestedDestroyable*> Pieces()
    {
        std::vector<NestedDestroyable*> pieces;
        for (const engine::Ref<Spawnable>& entry : Spawner().Spawnables())
        {
            if (auto* piece = entry ? entry->GetComponent<NestedDestroyable>() : nullptr)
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
    NestedDestroyable& root = Root();
    root.OnBlast();
    const std::vector<NestedDestroyable*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(LiveCount(), 2 + 3) << "three balls became pieces";
    for (NestedDestroyable* piece : pieces)
    {
        EXPECT_EQ(piece->CollectionGuid(), TemplateGuids::NESTED_BLOCK);
        piece->OnBlast();
    }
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
    root.OnBlast();
    EXPECT_EQ(Pieces().size(), 3u);
    EXPECT_EQ(DestroyedEvents().size(), 1u);
}

TEST_F(NestedTest, APlainNextFormReportsItsOwnGuid)
{
    PlaceRow({0, 1}, -1.0f, 0.0f);
    NestedDestroyable& root = Root();
    root.nextObjectPrefab =
        Level()->PrefabManagerRef()->GetSpawnablePrefabGameObjectByGuid(TemplateGuids::ROCK_SPAWNABLE);
    root.nextObjectCount = 1;
    root.OnBlast();
    Destroyable* rock = nullptr;
    for (const engine::Ref<Spawnable>& entry : Spawner().Spawnables())
    {
        rock = entry && !rock ? entry->GetComponent<Destroyable>() : rock;
    }
    ASSERT_NE(rock, nullptr);
    rock->OnBlast();
    ASSERT_EQ(DestroyedEvents().size(), 2u);
    EXPECT_EQ(DestroyedEvents()[1].prefabGuid, TemplateGuids::ROCK_SPAWNABLE);
}

TEST_F(NestedTest, CountsThreeAndTwoGiveTheEditorCountTen)
{
    NestedDestroyable& root = Root();
    const engine::Template& leaf = Runtime().GetTemplates().Register(
        {"Test/NestedLeaf", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             engine::GameObject& object = rt.CreateGameObject("Leaf", parent);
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
    EXPECT_EQ(root.GetRecursiveTargetAmount(), 10);
    EXPECT_EQ(root.GetPrewarmedObjects().size(), 3u + 6u);
}

} // namespace
} // namespace VurOzaCore::test
