/*
 * Tests the level root: loading level texts, registering objects by instance id, fetching texts by
 * request, and arranging skies, sorting orders and the spawn position. Most tests register
 * templates with Named or AddTemplate, build a text from Placement records with Level, load it
 * with LoadLevelFromJson, and look the objects up by id. Templates have to be registered before
 * the load, since placements refer to them by guid. Faults in a text are checked through the
 * logged errors, and the exact lists also prove that nothing else was reported.
 */
#include "LevelRuntimeFixture.h"
#include "board/IData.h"
#include "board/balls/Matchable.h"
#include "board/objects/Lock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "level/data/BuiltInLevelStore.h"
#include "level/runtime/BackgroundSky.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Lock;

/// A board object that takes a lock record and counts its calls.
class LockHolder : public engine::Component, public VurOzaCore::IData<Lock::LockData>
{
public:
    Lock::LockData& Data() override { return data; }
    // Replaces the whole record, including the instance id.
    void SetData(const Lock::LockData& value) override { data = value; }
    void LevelDataLoaded(VurOzaCore::ILevelRoot&) override { ++loadedCalls; }

    Lock::LockData data;
    int loadedCalls = 0;
};

/// A playable level (moves and a goal) with the placements and extra members.
std::string Level(const std::vector<std::string>& placements, const std::string& extra = "")
{
    std::string list;
    for (const std::string& placement : placements)
    {
        // The comma goes in front of each record but the first, so an empty list gives valid JSON.
        list += (list.empty() ? "" : ",") + placement;
    }
    // The extra text is pasted in as raw members without a leading comma, for example
    // "lockDatas":[...], and must be valid JSON itself.
    return R"({"levelGoalData":{"movesAmount":20,"goals":[{"amount":5}]},"levelObjectDatas":[)" + list + "]" +
           (extra.empty() ? "" : "," + extra) + "}";
}

class VurOzaLevelTest : public LevelRootFixture
{
protected:
    // The object takes the given name when it is instantiated, so tests can recognise it and error
    // lines can quote it.
    const engine::Template& Named(const std::string& guid, const std::string& name)
    {
        return AddTemplate(guid, [name](engine::GameObject& object) { object.SetName(name); });
    }
};

TEST_F(VurOzaLevelTest, BuildsTheFiveLayerRootsInOrder)
{
    engine::Transform* levelObjects = root->LevelObjectsRoot();
    ASSERT_NE(levelObjects, nullptr);
    // The position in this list is the layer number used in placements, so layer 2 is the play
    // area.
    const char* names[] = {"_Background", "_BackgroundGeometry", "_PlayArea", "_ForegroundGeometry", "_Foreground"};
    ASSERT_EQ(levelObjects->ChildCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(levelObjects->GetChild(i).GetGameObject().GetName(), names[i]);
    }
    EXPECT_EQ(root->PlayAreaRoot(), &levelObjects->GetChild(2));
    EXPECT_NE(root->LevelParametersRoot(), nullptr);
}

// The first object keeps id 7. The second wants 7 too and gets 0, the smallest id not in use, and
// its own record is changed to match. The error line ends in an empty level name because the text
// was loaded directly.
TEST_F(VurOzaLevelTest, DuplicateInstanceIdTakesTheSmallestFreeIdAndIsReported)
{
    Named("first", "First");
    Named("second", "Second");
    ASSERT_TRUE(root->LoadLevelFromJson(Level({Placement("first", 7, 2), Placement("second", 7, 2)})));

    ASSERT_NE(Instance(7), nullptr);
    EXPECT_EQ(Instance(7)->GetName(), "First");
    ASSERT_NE(Instance(0), nullptr);
    EXPECT_EQ(Instance(0)->GetName(), "Second");
    EXPECT_EQ(Instance(0)->GetComponent<VurOzaCore::LevelObject>()->Data().InstanceId(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Found duplicate instance id 7, gameObject: Second, levelName: "});
}

// The five layers are 0 to 4, so 9 and -1 miss on either side. Both the parent and the stored
// layer become 2. Each round loads a new level, which is why id 1 can be used again.
TEST_F(VurOzaLevelTest, BadLayersLandInThePlayAreaWithAWarning)
{
    Named("rock", "Rock");
    for (int layer : {9, -1})
    {
        m_log.Clear();
        ASSERT_TRUE(root->LoadLevelFromJson(Level({Placement("rock", 1, layer)})));
        engine::GameObject* rock = Instance(1);
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->GetParent(), &Layer(2));
        EXPECT_EQ(rock->GetComponent<VurOzaCore::LevelObject>()->Data().Layer(), 2);
        EXPECT_TRUE(m_log.Contains("Layer was set to " + std::to_string(layer) +
                                       " for LevelObject Rock. Setting it to layer 2 instead.",
                                   engine::LogType::Warning));
    }
}

// Four outcomes in one load. The record for 4 reaches its LockHolder; the one for 5 addresses a
// wall without such a component and is reported; the one for 42 names no object and causes no
// error; and object 6 has no record at all. The records are listed in another order than the
// objects, so they must be matched by id.
TEST_F(VurOzaLevelTest, TypedRecordsReachTheirComponentsAndMisaddressedOnesAreReported)
{
    AddTemplate("lock", [](engine::GameObject& object) {
        object.SetName("LockObject");
        // A wrong id on purpose: the load has to replace 99 with the id of the placed object.
        object.AddComponent<LockHolder>().data.instanceId = 99;
    });
    Named("wall", "Wall");
    const std::string text = Level({Placement("lock", 4, 2), Placement("wall", 5, 2), Placement("lock", 6, 2)},
                                   R"("lockDatas":[{"instanceId":5,"matchIndex":1},{"instanceId":4,"matchIndex":3},)"
                                   R"({"instanceId":42,"matchIndex":2}])");
    ASSERT_TRUE(root->LoadLevelFromJson(text));

    auto* first = Instance(4)->GetComponent<LockHolder>();
    auto* second = Instance(6)->GetComponent<LockHolder>();
    EXPECT_EQ(first->data.matchIndex, 3);
    EXPECT_EQ(first->data.InstanceId(), 4);
    EXPECT_EQ(second->data.matchIndex, -1) << "a component without a record keeps its template's";
    EXPECT_EQ(second->data.InstanceId(), 6) << "the template's record is connected to the object";
    // The loaded call comes exactly once, with or without a record.
    EXPECT_EQ(first->loadedCalls, 1);
    EXPECT_EQ(second->loadedCalls, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Tried to LoadCustomData<LockData,Lock>\nWall with Id 5"});
}

// An empty text is turned down before anything is cleared, so the rock stays and no error is
// logged. The two bad texts, broken JSON and a dataVersion of 2, drop the current level and log
// one error each, hence the total of 2.
TEST_F(VurOzaLevelTest, UnreadableTextsFailAndAnEmptyOneClearsNothing)
{
    Named("rock", "Rock");
    ASSERT_TRUE(root->LoadLevelFromJson(Level({Placement("rock", 3, 2)})));

    EXPECT_FALSE(root->LoadLevelFromJson(""));
    EXPECT_NE(Instance(3), nullptr);
    EXPECT_NE(root->CurrentLevelData(), nullptr);

    for (const std::string bad : {"{not json", R"({"dataVersion":2})"})
    {
        EXPECT_FALSE(root->LoadLevelFromJson(bad)) << bad;
        EXPECT_FALSE(root->IsLoadingLevel()) << "a failed read ends the load; " << bad;
        EXPECT_EQ(root->CurrentLevelData(), nullptr);
        EXPECT_TRUE(root->LevelObjectInstances().empty());
    }
    EXPECT_EQ(Errors().size(), 2u);
}

// The callback is still called when the request names no level, and the text it receives must be
// one that LoadLevelFromJson refuses. A caller waiting for the answer is therefore not left
// hanging.
TEST_F(VurOzaLevelTest, ARequestNamingNoLevelEndsAsAFailedLoad)
{
    bool called = false;
    root->LoadLevelJson(VurOzaCore::LoadCoreLevel{}, [&](const std::string& text) {
        called = true;
        EXPECT_FALSE(root->LoadLevelFromJson(text));
    });
    EXPECT_TRUE(called);
    EXPECT_TRUE(m_log.Contains("names no level", engine::LogType::Error));
}

TEST_F(VurOzaLevelTest, RequestsByNumberAndNameComeFromTheRunsLevelStore)
{
    // Starts as "x" so that an empty answer can be told from a callback that was not called.
    std::string withoutStore = "x";
    root->LoadLevelJson(VurOzaCore::LoadCoreLevel::Create(1, "", VurOzaCore::LevelType::Saga),
                        [&](const std::string& text) { withoutStore = text; });
    EXPECT_EQ(withoutStore, "") << "the root never reads the packs itself";
    EXPECT_EQ(Errors().size(), 1u);

    // Called for its effect: from here on the run has a level store, and the same request
    // succeeds.
    VurOzaCore::BuiltInLevelStore::Of(Runtime());
    std::string byNumber;
    root->LoadLevelJson(VurOzaCore::LoadCoreLevel::Create(1, "", VurOzaCore::LevelType::Saga),
                        [&](const std::string& text) { byNumber = text; });
    ASSERT_FALSE(byNumber.empty());
    // The path remembered from the load by number serves as the name for the next request, which
    // must return the same text.
    const std::string path = root->LastLoadedLevelPath();
    EXPECT_FALSE(path.empty());

    std::string byName;
    root->LoadLevelJson(VurOzaCore::LoadCoreLevel::Create(path, "", VurOzaCore::LevelType::Saga),
                        [&](const std::string& text) { byName = text; });
    EXPECT_EQ(byName, byNumber);
    EXPECT_EQ(Errors().size(), 1u);

    std::string missing = "x";
    // No level has this number, so the answer is empty and the error count rises from 1 to 2.
    root->LoadLevelJson(VurOzaCore::LoadCoreLevel::Create(100000, "", VurOzaCore::LevelType::Saga),
                        [&](const std::string& text) { missing = text; });
    EXPECT_EQ(missing, "");
    EXPECT_EQ(Errors().size(), 2u);
}

// The waypoints are pasted into the camera data's array, and expectedSky is the name of the sky
// object that should appear.
struct SkyCase
{
    const char* name;
    std::string waypoints;
    std::string expectedSky;
};

class SkyChoice : public VurOzaLevelTest, public testing::WithParamInterface<SkyCase>
{};

// The skies start at 0, 20 and 40. Waypoints down to -30 reach past 20 but not 40, so Sky20 is
// taken; -10 stays with Sky0, and so does a level without waypoints.
TEST_P(SkyChoice, TakesTheLastSkyBelowTheLevelDepth)
{
    std::vector<VurOzaCore::BackgroundSkyDefault> skies;
    // The first entry is spelled out as a pair because it fixes the element type for the other
    // two.
    for (auto [height, name] : {std::pair{0.0f, "Sky0"}, {20.0f, "Sky20"}, {40.0f, "Sky40"}})
    {
        // The builder runs after this loop round has ended, so it captures its own copy of the
        // name.
        const std::string skyName = name;
        const engine::Template& sky = Runtime().GetTemplates().Register(
            {skyName, [skyName](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject(skyName, parent);
                 object.AddComponent<VurOzaCore::BackgroundSky>();
                 return object;
             }});
        skies.push_back({height, &sky});
    }
    root->m_defaultBackgrounds = skies;
    ASSERT_TRUE(
        root->LoadLevelFromJson(Level({}, R"("levelCameraData":{"waypoints":[)" + GetParam().waypoints + "]}")));

    engine::GameObject& background = Layer(0);
    ASSERT_GE(background.ChildCount(), 1u);
    EXPECT_EQ(background.GetChildAt(0).GetName(), GetParam().expectedSky);
    EXPECT_EQ(background.GetChildAt(0).GetTransform().GetPosition().z,
              background.GetTransform().GetPosition().z + 1.0f);

    // A second call must notice the sky already under the layer and add none.
    root->PrepareBackgroundSky();
    EXPECT_EQ(background.GetComponentsInChildren<VurOzaCore::BackgroundSky>().size(), 1u) << "no second sky";
}

INSTANTIATE_TEST_SUITE_P(Depths, SkyChoice,
                         testing::Values(SkyCase{"Deep", R"({"depth":-6},{"depth":-30})", "Sky20"},
                                         SkyCase{"Shallow", R"({"depth":-10})", "Sky0"},
                                         SkyCase{"NoWaypoints", "", "Sky0"}),
                         [](const testing::TestParamInfo<SkyCase>& param) { return std::string(param.param.name); });

// Layer 1 starts at 100, and each renderer gets that base plus its own order plus a running
// number. The rock's sprite gets 100 + 0 + 0, the inner one 100 + 10 + 1 = 111, the mesh 100 + 0 +
// 2 and the second object 100 + 0 + 3. The ball's sprite keeps 5 and uses up no number.
TEST_F(VurOzaLevelTest, SortingOrdersLiftEveryRendererButTheBalls)
{
    engine::Transform& layer = *root->Layers().at(1);
    engine::GameObject& ball = Runtime().CreateGameObject("Ball", &layer);
    ball.AddComponent<VurOzaCore::Matchable>();
    auto& ballSprite = ball.AddComponent<engine::SpriteRenderer>();
    ballSprite.SetSortingOrder(5);
    engine::GameObject& rock = Runtime().CreateGameObject("Rock", &layer);
    auto& rockSprite = rock.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& inner = Runtime().CreateGameObject("Inner", &rock.GetTransform());
    auto& innerSprite = inner.AddComponent<engine::SpriteRenderer>();
    innerSprite.SetSortingOrder(10);
    // Inactive objects are numbered as well, so they have the right order once they are switched
    // on.
    inner.SetActive(false);
    // Added to the rock itself, yet numbered after the sprite of its child: an object's sprites
    // come before its meshes.
    auto& rockMesh = rock.AddComponent<engine::MeshRenderer>();
    engine::GameObject& second = Runtime().CreateGameObject("Second", &layer);
    auto& secondSprite = second.AddComponent<engine::SpriteRenderer>();

    root->UpdateSortingOrderInLayers();

    EXPECT_EQ(ballSprite.GetSortingOrder(), 5);
    EXPECT_EQ(rockSprite.GetSortingOrder(), 100);
    EXPECT_EQ(innerSprite.GetSortingOrder(), 111);
    EXPECT_EQ(rockMesh.GetSortingOrder(), 102);
    EXPECT_EQ(secondSprite.GetSortingOrder(), 103);
    // Layers are set 0.1 apart in z around the play area: layer 1 lies at 0.1 and layer 4 at -0.2.
    EXPECT_FLOAT_EQ(layer.GetLocalPosition().z, 0.1f);
    EXPECT_FLOAT_EQ(root->Layers().at(4)->GetLocalPosition().z, -0.2f);
}

TEST_F(VurOzaLevelTest, SpawnPositionWalksTheCurveFromItsLastNode)
{
    // Without a loaded curve the spawn position falls back to (0, 3, 0) and the direction to zero.
    EXPECT_EQ(root->SpawnPosition(), engine::Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(root->SpawnDirection(), engine::Vector3::Zero());

    // The x of tangent0 differs from node to node, so the direction shows which node was chosen.
    auto node = [](float y, float tangentX) {
        return R"({"position":{"x":0,"y":)" + std::to_string(y) + R"(,"z":0},"tangent0":{"x":)" +
               std::to_string(tangentX) + R"(,"y":0,"z":0},"tangent1":{"x":0,"y":0,"z":0}})";
    };
    ASSERT_TRUE(root->LoadLevelFromJson(Level({}, R"("spawnDefinition":{"spawnPositionBezier":{"nodes":[)" +
                                                      node(10, 1) + "," + node(2, 2) + "," + node(8, 3) + "]}}")));
    // The last node, at 8, is chosen with the camera at 0 or -1.5, although nodes before it also
    // lie above the camera. With the camera at 6 it is only 2 units higher and is passed over, as
    // is the node at 2, which leaves the first one at 10.
    const struct
    {
        float cameraY;
        float spawnY;
        float directionX;
    } cases[] = {{0.0f, 8.0f, 3.0f}, {6.0f, 10.0f, 1.0f}, {-1.5f, 8.0f, 3.0f}};
    for (const auto& c : cases)
    {
        camera->GetTransform().SetPosition({0.0f, c.cameraY, -10.0f});
        EXPECT_FLOAT_EQ(root->SpawnPosition().y, c.spawnY) << c.cameraY;
        EXPECT_FLOAT_EQ(root->SpawnDirection().x, c.directionX) << c.cameraY;
    }
}

TEST_F(VurOzaLevelTest, InstanceIdsPreferTheWantedOneThenTheSmallestFree)
{
    const engine::Template& plain = AddTemplate("plain");
    // The return type is written out because a deduced one would copy the component instead of
    // referring to it.
    auto make = [&]() -> VurOzaCore::LevelObject& {
        return *Runtime().Instantiate(plain).GetComponent<VurOzaCore::LevelObject>();
    };
    VurOzaCore::LevelObject& a = make();
    VurOzaCore::LevelObject& b = make();
    VurOzaCore::LevelObject& c = make();
    EXPECT_EQ(root->AddLevelObjectInstance(a, 1), 1);
    EXPECT_EQ(root->AddLevelObjectInstance(b, 1), 0);
    // The id is set on the object itself here, so the next call can recognise it as already
    // registered under 1.
    a.SetInstanceId(1);
    EXPECT_EQ(root->AddLevelObjectInstance(a), 1) << "a registered object keeps its id";
    // Ids 0 and 1 are taken by now, so 2 is the smallest one free.
    EXPECT_EQ(root->AddLevelObjectInstance(c), 2);
}

// The placed rock holds id 0, so the new object gets 1. Only the template is passed in, so the
// guid must be found from its entry in the prefab list. A null template gives null back.
TEST_F(VurOzaLevelTest, ObjectsMadeDuringPlayAreRegisteredWithTheirGuid)
{
    const engine::Template& rock = Named("rock", "Rock");
    ASSERT_TRUE(root->LoadLevelFromJson(Level({Placement("rock", 0, 2)})));
    m_log.Clear();
    engine::GameObject* made = root->InstantiatePrefabToLevel(&rock, engine::Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Instance(1), made);
    EXPECT_EQ(made->GetComponent<VurOzaCore::LevelObject>()->Data().PrefabGuid(), "rock");
    EXPECT_FLOAT_EQ(made->GetTransform().GetPosition().y, 2.0f);
    EXPECT_EQ(root->InstantiatePrefabToLevel(nullptr, engine::Vector3::Zero()), nullptr);
}

} // namespace
} // namespace VurOzaCore::test
