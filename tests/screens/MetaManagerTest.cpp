/*
 * Checks that the meta manager loads the map scene on each raise of its event channel and stops
 * after a reset. The fixture registers a scene that counts its loads and gives the manager a
 * container naming that scene, so a load shows up as a higher m_mapLoads.
 */
#include <string>
#include <typeindex>

#include "ScreensFixture.h"
#include "engine/core/SceneManager.h"
#include "framework/events/GameEvent.h"
#include "screens/main_road/MetaManager.h"

namespace test
{
namespace
{

class MetaManagerTest : public ScreensFixture
{
protected:
    MetaManagerTest()
    {
        // The name must equal metaSceneName below, or a raise would find no scene to load.
        Runtime().GetSceneManager().RegisterScene(2, "Map", [this](engine::Scene&) { ++m_mapLoads; });
        m_scenes = &Runtime().GetAssets().Create<VurOzaCore::SceneContainer>("SceneContainer");
        m_scenes->metaSceneName = "Map";
        m_channel = &Runtime().GetAssets().Create<Vantu::GameEvent>("LoadMetaLevel");
        m_manager = &Runtime().GetAssets().Create<MetaManager>("MetaManager");
        m_manager->sceneContainer = m_scenes;
    }

    VurOzaCore::SceneContainer* m_scenes = nullptr;
    Vantu::GameEvent* m_channel = nullptr;
    MetaManager* m_manager = nullptr;
    int m_mapLoads = 0;
};

TEST_F(MetaManagerTest, EveryLoadMapRaiseLoadsTheMapScene)
{
    m_manager->loadMetaLevelListener.SetListenEvent(m_channel);
    m_manager->loadMetaLevelListener.Response().Add(*m_manager, "LoadMetaLevel", &MetaManager::LoadMetaLevel);
    // No manager reports void as its type, so a callback that did not run would show.
    std::type_index done = typeid(void);
    m_manager->Init([&](std::type_index type) { done = type; });
    EXPECT_EQ(done, typeid(MetaManager));
    m_channel->Raise(nullptr);
    // Each load gets two frames to finish before the channel is raised again, so the two raises
    // count as two loads.
    Runtime().RunFrames(2);
    m_channel->Raise(nullptr);
    Runtime().RunFrames(2);
    EXPECT_EQ(m_mapLoads, 2);
    EXPECT_TRUE(Log().Contains("TamselMeta level loaded", engine::LogType::Log));

    // Reset ends the listening, so a third raise leaves the count at 2.
    m_manager->Reset();
    m_channel->Raise(nullptr);
    Runtime().RunFrames(2);
    EXPECT_EQ(m_mapLoads, 2);
}

TEST_F(MetaManagerTest, WithoutAListenerItStillInitialisesAndReportsDone)
{
    int done = 0;
    m_manager->Init([&](std::type_index) { ++done; });
    // A second Init on a manager that is already initialised does not report done again.
    m_manager->Init([&](std::type_index) { ++done; });
    EXPECT_TRUE(m_manager->IsInit());
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace test
