/*
 * Tests scene registration and loading. The fixture registers two scenes whose callbacks create
 * their objects; a test asks for one by index or name and steps the runtime, because a load takes
 * effect at the end of a frame. The checks then cover which objects survive, which requests are
 * refused and when an awaiting routine resumes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneManager& scenes = runtime.GetSceneManager();
        // The callback runs when the scene loads, not at registration, and refers to the fixture's
        // runtime and journal.
        ASSERT_TRUE(scenes.RegisterScene(0, "Boot", [this](Scene&) {
            runtime.CreateGameObject("boot object").AddComponent<Recorder>(journal, "boot");
        }));
        ASSERT_TRUE(scenes.RegisterScene(1, "Map", [this](Scene&) { runtime.CreateGameObject("map object"); }));
    }

    std::vector<std::string> journal;
    Runtime runtime{TestOptions()};
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrame)
{
    SceneManager& scenes = runtime.GetSceneManager();
    EXPECT_TRUE(scenes.LoadScene("Boot"));
    EXPECT_TRUE(scenes.IsLoadPending());
    // The active scene is still the one from before the request, with no objects in it.
    EXPECT_EQ(scenes.GetActiveScene().RootCount(), 0u);
    runtime.Step();
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "Boot");
    EXPECT_EQ(scenes.GetActiveScene().GetBuildIndex(), 0);
    ASSERT_EQ(scenes.GetActiveScene().RootCount(), 1u);
    // No Start entry yet: the object came into being at the end of the frame.
    EXPECT_THAT(journal, ::testing::ElementsAre("boot.Awake", "boot.OnEnable"));
}

TEST_F(SceneTest, LoadKeepsPersistentObjectsAndDestroysTheRest)
{
    SceneManager& scenes = runtime.GetSceneManager();
    scenes.LoadScene(0);
    runtime.Step();
    GameObject& keeper = runtime.CreateGameObject("keeper");
    keeper.AddComponent<Recorder>(journal, "keep");
    GameObject& child = runtime.CreateGameObject("child", &keeper.GetTransform());
    scenes.DontDestroyOnLoad(keeper);
    scenes.DontDestroyOnLoad(child);
    // A Ref tests false once its object is destroyed, so the test can ask about objects that may
    // be gone.
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> bootRef(&scenes.GetActiveScene().GetRootAt(0));
    int loaded = 0;
    scenes.AddSceneLoadedListener([&loaded](Scene& scene) { loaded += scene.GetBuildIndex() == 1; });

    scenes.LoadScene(1);
    runtime.Step();
    EXPECT_FALSE(bootRef);
    ASSERT_TRUE(keeperRef);
    EXPECT_EQ(&keeperRef->GetScene(), &scenes.GetPersistentScene());
    EXPECT_EQ(&child.GetScene(), &scenes.GetPersistentScene());
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "Map");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Count(journal, "boot.OnDestroy"), 1);
    EXPECT_EQ(Count(journal, "keep.OnDestroy"), 0);
}

TEST_F(SceneTest, RefusesUnknownAndDuplicateScenes)
{
    Log::SetStandardErrorEnabled(false);
    SceneManager& scenes = runtime.GetSceneManager();
    EXPECT_FALSE(scenes.LoadScene(7));
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    EXPECT_EQ(scenes.LoadSceneAsync(7), nullptr);
    EXPECT_FALSE(scenes.RegisterScene(0, "Other", {}));
    // Index 5 is free but the name Map is taken; either clash is enough for a refusal, and the
    // count stays at 2.
    EXPECT_FALSE(scenes.RegisterScene(5, "Map", {}));
    Log::SetStandardErrorEnabled(true);
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 2);
    EXPECT_EQ(scenes.GetSceneNameByBuildIndex(1), "Map");
    EXPECT_EQ(scenes.GetSceneNameByBuildIndex(7), "");
}

Routine LoadMap(SceneManager& scenes, std::string& seen)
{
    co_await scenes.LoadSceneAsync("Map");
    // Reached only after the load is complete, so the active scene is already Map.
    seen = scenes.GetActiveScene().GetName();
}

TEST_F(SceneTest, AsyncLoadIsAwaitable)
{
    std::string seen;
    runtime.StartCoroutine(LoadMap(runtime.GetSceneManager(), seen));
    runtime.Step();
    EXPECT_EQ(seen, "") << "the load completes at the end of the frame, the routine resumes the next";
    runtime.Step();
    EXPECT_EQ(seen, "Map");
}

} // namespace
} // namespace engine::test
