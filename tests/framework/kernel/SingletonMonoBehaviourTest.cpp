/*
 * Checks how SingletonMonoBehaviour finds, creates and retires its one instance under game scope
 * and scene scope. Instance uses a component already present in the scenes, otherwise copies a
 * template registered under the type's name, otherwise builds a bare object. Destroying a
 * game-scope instance from outside closes the type for the rest of the run, while DestroySingleton
 * leaves it open. A new runtime starts with the type open again.
 */
#include <stdexcept>

#include "KernelFixture.h"
#include "framework/kernel/SingletonMonoBehaviour.h"

using Vantu::SingletonMonoBehaviour;
using Vantu::SingletonScopeGame;
using Vantu::SingletonScopeScene;

namespace
{

// Kept outside the instances because it is read after they are destroyed. Ending a run also counts
// as a shutdown, so the fixture's constructor resets it for the next test.
int s_shutdowns = 0;

class GameService final : public SingletonMonoBehaviour<GameService, SingletonScopeGame>
{
protected:
    void OnShutdown() override { ++s_shutdowns; }
};

class SceneService final : public SingletonMonoBehaviour<SceneService, SingletonScopeScene>
{};

class SingletonTest : public Vantu::test::KernelFixture
{
protected:
    SingletonTest() { s_shutdowns = 0; }
    bool InPersistentScene(const engine::GameObject& object)
    {
        // Compares addresses, so it asks for the very same scene object.
        return &object.GetScene() == &Runtime().GetSceneManager().GetPersistentScene();
    }
};

} // namespace

TEST_F(SingletonTest, InstanceIsCreatedOnceAsANamedContainerSurvivingLoads)
{
    GameService* first = GameService::Instance();
    GameService* second = GameService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetGameObject().GetName(), "GameService");
    EXPECT_TRUE(InPersistentScene(first->GetGameObject()));
    // One message for two calls: the second returned the existing instance without creating
    // anything.
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Game scope singleton: GameService"});
    EXPECT_TRUE(GameService::HasInstance());
}

TEST_F(SingletonTest, SceneScopeLeavesTheInstanceInItsScene)
{
    SceneService* service = SceneService::Instance();
    EXPECT_FALSE(InPersistentScene(service->GetGameObject()));
    // Creating a scene-scope instance writes no log line, unlike game scope.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(SingletonTest, TemplateNamedAfterTheTypeIsCopied)
{
    Runtime().GetTemplates().Register(
        {"GameService", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
             // The name "Built" is replaced by the type's name. The child exists to prove that the
             // template was used, since a bare container would have none.
             engine::GameObject& root = runtime.CreateGameObject("Built", parent);
             root.AddComponent<GameService>();
             runtime.CreateGameObject("Child", &root.GetTransform());
             return root;
         }});
    GameService* service = GameService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject().GetName(), "GameService");
    EXPECT_EQ(service->GetGameObject().ChildCount(), 1u);
}

TEST_F(SingletonTest, TemplateWithoutTheComponentThrows)
{
    Runtime().GetTemplates().Register(
        {"GameService", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
             return runtime.CreateGameObject("Empty", parent);
         }});
    // A matching template that lacks the component is an error; there is no fallback to a bare
    // object.
    EXPECT_THROW(GameService::Instance(), std::logic_error);
}

TEST_F(SingletonTest, InstancePlacedInTheSceneIsUsedAsItIs)
{
    GameService& placed = Object("Placed").AddComponent<GameService>();
    EXPECT_EQ(GameService::Instance(), &placed);
    // An instance that was placed by hand is neither moved to the persistent scene nor renamed.
    EXPECT_FALSE(InPersistentScene(placed.GetGameObject()));
    EXPECT_EQ(placed.GetGameObject().GetName(), "Placed");
}

TEST_F(SingletonTest, SeveralInstancesInTheScenesThrow)
{
    Object("A").AddComponent<GameService>();
    Object("B").AddComponent<GameService>();
    // With two candidates there is no rule for choosing one, so the call throws.
    EXPECT_THROW(GameService::Instance(), std::logic_error);
}

TEST_F(SingletonTest, DestructionAtApplicationEndClosesTheGameScopeType)
{
    GameService* service = GameService::Instance();
    // Destroying the object directly is taken as the end of the application: OnShutdown runs and
    // later Instance calls return null instead of creating a replacement.
    Runtime().DestroyImmediate(&service->GetGameObject());
    EXPECT_EQ(s_shutdowns, 1);
    EXPECT_TRUE(m_log.Contains("Singleton destroyed: GameService", engine::LogType::Log));
    EXPECT_EQ(GameService::Instance(), nullptr);
    EXPECT_FALSE(GameService::HasInstance());
}

TEST_F(SingletonTest, SceneScopeDestructionKeepsTheTypeOpen)
{
    // Scene scope expects its instance to go with the scene, so the next call creates another.
    Runtime().DestroyImmediate(&SceneService::Instance()->GetGameObject());
    EXPECT_NE(SceneService::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroySingletonLeavesTheTypeOpen)
{
    GameService* first = GameService::Instance();
    GameService::DestroySingleton();
    EXPECT_FALSE(GameService::HasInstance());
    GameService* second = GameService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Lets a destruction still pending for the first instance finish. It must neither count as a
    // shutdown nor clear the second instance, which is by now the current one.
    Frames(1);
    EXPECT_EQ(s_shutdowns, 0);
    EXPECT_EQ(GameService::Instance(), second);
    EXPECT_EQ(Runtime().FindObjectsOfType<GameService>().size(), 1u);
}

TEST_F(SingletonTest, AFreshRunStartsWithTheTypeOpen)
{
    GameService::Instance();
    EndRun();
    EXPECT_EQ(s_shutdowns, 1);
    // Having no run is different from a closed type: this throws, whereas a closed type returns
    // null.
    EXPECT_THROW(GameService::Instance(), std::logic_error);
    m_runtime = std::make_unique<engine::Runtime>();
    EXPECT_NE(GameService::Instance(), nullptr);
}

TEST_F(SingletonTest, PreWarmCreatesOrReportsFailure)
{
    GameService::PreWarm();
    EXPECT_TRUE(GameService::HasInstance());
    // Closes the type, so the PreWarm below has nothing it can create and reports an error in the
    // log.
    Runtime().DestroyImmediate(&GameService::Instance()->GetGameObject());
    Vantu::Debug::SetEnableLogging(true);
    GameService::PreWarm();
    EXPECT_TRUE(m_log.Contains("PreWarm failed: ", engine::LogType::Error));
}
