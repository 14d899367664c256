// The board on a level root of its own making: only what ILevelRoot offers, no level runtime.
#include <memory>

#include <gtest/gtest.h>

#include "board/ILevelReferencer.h"
#include "board/ILevelRoot.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/PrefabManager.h"
#include "content/board/BoardContent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore::test
{
namespace
{
using namespace VurOzaCore;

// Fixed step of a sixtieth of a second, so runs do not depend on the machine's speed.
constexpr float FRAME = 1.0f / 60.0f;

/// Answers the board's questions from plain fields and counts the speed caps it hands out.
class FakeLevelRoot : public Vantu::MonoBehaviour, public ILevelRoot
{
public:
    // Moves are refused until a test allows them, which lets one test check both answers.
    bool canMakeMove = false;
    engine::Vector3 spawnPosition{0.5f, 2.0f, 0.0f};
    engine::Ref<engine::Transform> playArea;
    engine::Ref<SpawnableSpawner> spawner;
    engine::Ref<SpawnDefinitions> rules;
    engine::Ref<PrefabManager> prefabs;
    int speedCaps = 0;

    bool CanMakeMove() override { return canMakeMove; }
    // Nothing ever counts as out of bounds, so the default bounds returned below need no
    // meaningful size.
    bool IsGameObjectOutOfBounds(const engine::GameObject&, bool) override { return false; }
    PlayAreaBounds GetBounds() override { return {}; }
    engine::Vector3 GetSpawnPosition() override { return spawnPosition; }
    engine::Vector3 GetSpawnDirection() override { return engine::Vector3::Down(); }
    // Adds no limiter; the count alone shows how often the board asked for one.
    void AddVelocityLimiter(engine::GameObject&) override { ++speedCaps; }
    engine::Transform* GetPlayAreaRoot() const override { return playArea.Get(); }
    SpawnableSpawner* GetSpawner() const override { return spawner.Get(); }
    SpawnDefinitions* GetSpawnDefinitions() override { return rules.Get(); }
    // This root has no camera, so the board code exercised here has to work without one.
    ILevelCamera* GetLevelCamera() override { return nullptr; }
    PrefabManager* GetPrefabManager() const override { return prefabs.Get(); }
};

/// Remembers the level root it was handed.
class RootHolder : public engine::Component, public ILevelReferencer
{
public:
    ILevelRoot* Level() const override { return m_level; }
    void SetLevel(ILevelRoot* level) override { m_level = level; }

private:
    ILevelRoot* m_level = nullptr;
};

// Builds the smallest scene the board needs: a root object with the fake root, rules, spawner and
// match manager, and a play area beneath it. The runtime owns these objects, so the raw pointers
// below are valid only while the fixture lives.
class LevelRootInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RuntimeOptions options;
        // A fixed seed makes random choices repeat from run to run.
        options.seed = 5;
        m_runtime = std::make_unique<engine::Runtime>(options);
        RegisterBoardContent(*m_runtime);
        // Without gravity, balls stay where a test puts them and neighbours remain in touch.
        m_runtime->GetServer<engine::Physics2D>().SetGravity({0.0f, 0.0f});
        // Registered before the prefab list is filled, because that list looks this template up by
        // name.
        m_runtime->GetTemplates().Register(
            {"Test/Referencer", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = rt.CreateGameObject("Referencer", parent);
                 object.AddComponent<Spawnable>().SetType(Spawnable::SpawnableType::Blastable);
                 object.AddComponent<RootHolder>();
                 return object;
             }});
        auto& prefabs = m_runtime->GetAssets().Create<PrefabManager>("PrefabManager");
        prefabs.baseMatchable = m_runtime->GetTemplates().Find(BoardContent::BALL_TEMPLATE);
        // The id "referencer" is the key by which the spawn rules in the batch test ask for this
        // template.
        prefabs.spawnables = {{"referencer", "Test", m_runtime->GetTemplates().Find("Test/Referencer")}};

        engine::GameObject& rootObject = m_runtime->CreateGameObject("Root");
        root = &rootObject.AddComponent<FakeLevelRoot>();
        root->playArea = &m_runtime->CreateGameObject("PlayArea", &rootObject.GetTransform()).GetTransform();
        root->prefabs = &prefabs;
        root->rules = &rootObject.AddComponent<SpawnDefinitions>();
        root->rules->prefabManager = &prefabs;
        // The spawner and match manager share the root's object and are not told about the root
        // here; the tests assert that both report it as their level.
        root->spawner = &rootObject.AddComponent<SpawnableSpawner>();
        matches = &rootObject.AddComponent<MatchManager>();
    }

    engine::Runtime& Runtime() { return *m_runtime; }

    // Places one ball at height zero and returns it ready for matching: taken from the pool,
    // parented to the play area, given its colour and listed with the spawner.
    Matchable& PlaceBall(int colour, float x)
    {
        engine::GameObject* object =
            Vantu::GameObjectPool::New(*Runtime().GetTemplates().Find(BoardContent::BALL_TEMPLATE));
        object->GetTransform().SetParent(root->GetPlayAreaRoot(), false);
        object->GetTransform().SetPosition({x, 0.0f, 0.0f});
        auto* ball = object->GetComponent<Matchable>();
        ball->Init(colour, engine::Color::White(), false, false, false);
        // Listing the ball makes it part of Spawnables, which the tap test uses to see whether a
        // match removed it.
        root->spawner->AddLevelObjectSpawnable(*ball);
        // Passes the new position to physics at once, so contact queries made before the next
        // physics step find the ball where it was placed.
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
        return *ball;
    }

    FakeLevelRoot* root = nullptr;
    MatchManager* matches = nullptr;

private:
    std::unique_ptr<engine::Runtime> m_runtime;
};

TEST_F(LevelRootInterfaceTest, TheSpawnerPlacesItsBatchThroughTheLevelRoot)
{
    SpawnDefinitions::SpawnDefinitionData& data = root->rules->Data();
    // Three in total: two balls of index 2 and one referencer, the mix checked at the end.
    data.totalAmount = 3;
    data.matchables = {{2, 2, 0, 0, 1, false, false}};
    data.spawnables = {{0, "referencer", 1, 0, 0, 0, -1}};
    ASSERT_EQ(root->spawner->GetVurOzaLevel(), root);
    EXPECT_EQ(root->spawner->GetSpawnPosition(), root->spawnPosition);

    root->spawner->SpawnNewBatch();
    // Spawning runs over several frames. The result of the wait is not checked here; a batch cut
    // short by the two-second limit shows up in the count that follows.
    Runtime().RunUntil([this] { return !root->spawner->IsSpawning(); }, 2.0f, FRAME);

    ASSERT_EQ(root->spawner->Spawnables().size(), 3u);
    // One speed cap per spawned object, whether ball or referencer.
    EXPECT_EQ(root->speedCaps, 3);
    int balls = 0;
    for (const engine::Ref<Spawnable>& spawnable : root->spawner->Spawnables())
    {
        ASSERT_TRUE(spawnable);
        EXPECT_EQ(spawnable->GetTransform().GetParent(), root->GetPlayAreaRoot());
        // The batch mixes types, so the cast picks out the balls and the remaining object is
        // checked for the root it was handed.
        if (auto* ball = dynamic_cast<Matchable*>(spawnable.Get()))
        {
            EXPECT_EQ(ball->Index(), 2);
            ++balls;
        }
        else if (auto* holder = spawnable->GetComponent<RootHolder>())
        {
            EXPECT_EQ(holder->Level(), root) << "a level referencer gets the root";
        }
    }
    EXPECT_EQ(balls, 2);
}

TEST_F(LevelRootInterfaceTest, ATapMatchesOnlyWhenTheLevelRootAllowsAMove)
{
    // Held through references that turn empty on destruction, because a successful match may
    // remove the balls. One diameter apart, the two just touch and form a group of colour 1.
    const engine::Ref<Matchable> left(&PlaceBall(1, 0.0f));
    const engine::Ref<Matchable> right(&PlaceBall(1, 2.0f * BoardContent::BALL_RADIUS));
    // Calls the touch handlers directly, so the outcome depends on the board and the level root,
    // not on screen input.
    auto tap = [&left] {
        left->OnTouchStarted();
        left->OnTouchEnded(true);
    };
    ASSERT_EQ(matches->GetVurOzaLevel(), root);

    tap();
    EXPECT_TRUE(left->GetGameObject().ActiveInHierarchy()) << "no move allowed, no match";
    EXPECT_EQ(root->spawner->Spawnables().size(), 2u);

    root->canMakeMove = true;
    tap();
    // A matched ball may be destroyed or merely deactivated, as pooled objects are; either counts
    // as gone.
    EXPECT_TRUE(!left || !left->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(!right || !right->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(root->spawner->Spawnables().empty());
}

} // namespace
} // namespace VurOzaCore::test
