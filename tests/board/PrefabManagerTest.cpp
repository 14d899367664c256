/*
 * Exercises the prefab lists: lookup by guid, by index and by template, validation, and the
 * grouping by tag for the level editor. Each test fills the public lists of a fresh PrefabManager
 * with templates registered by Make and compares the returned template pointers. Guid lookups fill
 * a cache as they go, so the order of the calls within a test matters.
 */
#include "level/runtime/LevelRuntimeFixture.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::PrefabManager;

class PrefabManagerTest : public RuntimeFixture
{
protected:
    PrefabManagerTest() : prefabs(Runtime().GetAssets().Create<PrefabManager>("Prefabs")) {}

    // Registers a template without building anything; the builder runs when the template is
    // instantiated. It captures nested by value because Make has returned by then. With nested
    // set, the built object gets a child that is a LevelObject too, which Validate reports.
    const engine::Template& Make(const std::string& name, bool nested = false)
    {
        return Runtime().GetTemplates().Register(
            {name, [nested](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject("Built", parent);
                 object.AddComponent<VurOzaCore::LevelObject>();
                 if (nested)
                 {
                     runtime.CreateGameObject("Inner", &object.GetTransform()).AddComponent<VurOzaCore::LevelObject>();
                 }
                 return object;
             }});
    }

    PrefabManager& prefabs;
};

TEST_F(PrefabManagerTest, GuidLookupsShareOneCacheAndTakeTheFirstMatch)
{
    const engine::Template& rock = Make("Rock");
    const engine::Template& other = Make("Other");
    prefabs.prefabs = {{"G", "t", &rock}, {"G", "t", &other}};

    // Has to come before the next line. The spawnables list is empty, so this finds nothing until
    // the other lookup has put "G" into the cache.
    EXPECT_EQ(prefabs.GetSpawnablePrefabGameObjectByGuid("G"), nullptr);
    EXPECT_EQ(prefabs.GetPrefabGameObjectByGuid("G"), &rock);
    EXPECT_EQ(prefabs.GetSpawnablePrefabGameObjectByGuid("G"), &rock) << "the cache is shared";
    EXPECT_EQ(prefabs.GetPrefabGameObjectByGuid("g"), nullptr) << "guids are case-sensitive";
    EXPECT_EQ(prefabs.GetPrefabGameObjectByGuid(""), nullptr);
    // The reverse lookup compares templates, so the second entry is found although its guid is
    // shared.
    EXPECT_EQ(prefabs.GetPrefabGuid(&other), "G");
    EXPECT_EQ(prefabs.GetSpawnablePrefabGuid(nullptr), "");
}

TEST_F(PrefabManagerTest, AnEntryWithoutTemplateIsNotCached)
{
    // Had the failed lookup been cached, the entry with a template set below would stay hidden.
    prefabs.prefabs = {{"G", "t"}};
    EXPECT_EQ(prefabs.GetPrefabGameObjectByGuid("G"), nullptr);
    const engine::Template& late = Make("Late");
    prefabs.prefabs = {{"G", "t", &late}};
    EXPECT_EQ(prefabs.GetPrefabGameObjectByGuid("G"), &late);
}

TEST_F(PrefabManagerTest, IndexLookupsRefuseOutOfRange)
{
    const engine::Template& booster = Make("Booster");
    // Index 1 is in range but has no template, and index 2 is past the end; both give null.
    prefabs.boosters = {{"B", "t", &booster}, {"C", "t"}};
    const struct
    {
        int index;
        const engine::Template* expected;
    } cases[] = {{-1, nullptr}, {0, &booster}, {1, nullptr}, {2, nullptr}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(prefabs.GetBoosterByIndex(c.index), c.expected) << c.index;
    }
    EXPECT_EQ(prefabs.GetPrefabByIndex(0), nullptr);
}

TEST_F(PrefabManagerTest, ValidationNamesMissingAndNestedTemplates)
{
    const engine::Template& fine = Make("Fine");
    const engine::Template& nested = Make("Nested", true);
    prefabs.prefabs = {{"A", "t", &fine}, {"B", "t", &nested}};
    // The entry without a template is the fourth, and the message counts from 0, so it says
    // position 3.
    prefabs.spawnables = {{"S0", "t", &fine}, {"S1", "t", &fine}, {"S2", "t", &fine}, {"S3", "t"}};

    EXPECT_FALSE(prefabs.Validate());
    // Problems in prefabs are listed ahead of those in spawnables. The first line gives the
    // template's name and then the inner object's name.
    EXPECT_EQ(prefabs.validateMessage, "Nested has nested Inner LevelObject\n"
                                       "There is missing prefab references in Spawnables position 3\n");

    // The faulty entry is the last one in both lists. The second Validate must also empty the
    // message left by the first.
    prefabs.spawnables.pop_back();
    prefabs.prefabs.pop_back();
    EXPECT_TRUE(prefabs.Validate());
    EXPECT_EQ(prefabs.validateMessage, "");
}

TEST_F(PrefabManagerTest, EditorPaletteGroupsByTagInListOrder)
{
    const engine::Template& a = Make("A");
    const engine::Template& b = Make("B");
    prefabs.prefabs = {{"1", "Rocks", &a}, {"2", "Balls", &b}, {"3", "Rocks", &b}};
    // Builds the groups from the list, so it runs after the list is filled. "Rocks" keeps a before
    // b although a "Balls" entry stands between them, and b appears under both tags.
    prefabs.SyncLevelEditorPrefabs();
    EXPECT_EQ(prefabs.LevelEditorPrefabs().at("Rocks"), (std::vector<const engine::Template*>{&a, &b}));
    EXPECT_EQ(prefabs.LevelEditorPrefabs().at("Balls").size(), 1u);
}

} // namespace
} // namespace VurOzaCore::test
