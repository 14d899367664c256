#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/AnalyticsManager.h"
#include "backend/ClientOperationManager.h"
#include "content/Content.h"
#include "content/flow/FlowExits.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "flow/CoreManager.h"
#include "framework/boot/GameLoader.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "support/GameLogCapture.h"
#include "support/StandInFolders.h"
#include "support/TempFolder.h"

namespace VurOzaCore::test
{

/// The game booted headless on a fresh user folder (offline: the built-in packs are copied), with
/// the level manager and the economy it leads.
class FlowFixture : public testing::Test
{
protected:
    /// `beforeBoot` wires the runtime after the content registered; `eachFrame` runs before every frame.
    explicit FlowFixture(std::function<void(engine::Runtime&)> beforeBoot = {}, std::function<void()> eachFrame = {})
        : m_eachFrame(std::move(eachFrame))
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = m_user.Path().string();
        options.headless = true;
        m_runtime = std::make_unique<engine::Runtime>(options);
        m_runtime->GetServer<engine::AudioMiddleware>().KeepRecord();
        RegisterGameContent(*m_runtime);
        // The tests start their own levels: the splash hands over to nothing.
        if (auto* exits = m_runtime->GetAssets().Find<FlowExits>("FlowExits"))
        {
            exits->quitAfterLevel = true;
        }
        if (beforeBoot)
        {
            beforeBoot(*m_runtime);
        }
        m_runtime->GetSceneManager().LoadScene(0);
        for (int frame = 0; frame < 600 && !Booted(); ++frame)
        {
            Frames(1);
        }
        EXPECT_TRUE(Booted());
        manager = m_runtime->GetAssets().Find<CoreManager>("CoreManager");
        lives = m_runtime->GetAssets().Find<TamselMeta::LifeManager>("LifeManager");
        inventory = m_runtime->GetAssets().Find<TamselMeta::Inventory>("Inventory");
        operations = m_runtime->GetAssets().Find<ClientOperationManager>("ClientOperationManager");
    }

    bool Booted() const
    {
        const Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance();
        return loader != nullptr && loader->IsInitialized();
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            if (m_eachFrame)
            {
                m_eachFrame();
            }
            m_runtime->Step();
        }
    }

    /// Frames enough for the clouds to cover the screen or uncover it.
    static constexpr int CLOUD_FRAMES = 40;

    /// Loads a level through the flow and waits until it is in the core scene (the clouds cover the
    /// screen first).
    VurOzaLevel* Load(const LoadCoreLevel& request)
    {
        manager->LoadCoreLevel(request);
        Frames(CLOUD_FRAMES);
        return manager->VurOzaLevelInstance();
    }

    template <typename T>
    T* Open()
    {
        return Vantu::UI::PopupHost::GetOpenedPopup<T>(false);
    }

    /// Lets the popup appear, presses it through `press` and lets it close (behind the clouds).
    template <typename T, typename Press>
    void PressOn(Press press)
    {
        Frames(30);
        T* popup = Open<T>();
        ASSERT_NE(popup, nullptr);
        press(*popup);
        Frames(30 + CLOUD_FRAMES);
    }

    void SetLives(int count)
    {
        while (lives->GetLives(false) > count)
        {
            lives->ConsumeLife();
        }
    }

    int SummariesSent() const
    {
        int count = 0;
        for (const AnalyticsManager::SentEvent& event : AnalyticsManager::Instance()->SentEvents())
        {
            count += event.name == "level_summary" ? 1 : 0;
        }
        return count;
    }

    bool QuitRequested() const { return m_runtime->GetApplication().IsQuitRequested(); }

    std::function<void()> m_eachFrame;
    support::TempFolder m_user;
    support::StandInFolders m_standIn{GLIMMER_DATA_DIR, m_user.Path()};
    support::GameLogCapture m_log;
    std::unique_ptr<engine::Runtime> m_runtime;
    CoreManager* manager = nullptr;
    TamselMeta::LifeManager* lives = nullptr;
    TamselMeta::Inventory* inventory = nullptr;
    ClientOperationManager* operations = nullptr;
};

} // namespace VurOzaCore::test
