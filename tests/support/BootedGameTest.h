/*
 * Boots the game's content without a display and stops once the loader reports that it is
 * initialized. Tests derived from it start with the managers loaded and reach rewards and
 * inventory through the fixture.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "support/GameLogCapture.h"
#include "support/HeadlessGameRuntime.h"
#include "support/TempFolder.h"

namespace support
{

/// The game's content booted headless up to its managers, for the map's steps to run over.
class BootedGameTest : public ::testing::Test
{
protected:
    // Done here rather than in a constructor because the ASSERT below has to be able to return.
    void SetUp() override
    {
        m_runtime = support::HeadlessGameRuntime(m_temp.Path());
        m_log = std::make_unique<support::GameLogCapture>();
        RegisterGameContent(*m_runtime);
        m_runtime->GetSceneManager().LoadScene(0);
        ASSERT_TRUE(m_runtime->RunUntil(
            [] {
                // No loader may exist during the first frames, so null is tested before it is
                // asked.
                return Vantu::GameLoader::LoaderInstance() != nullptr &&
                       Vantu::GameLoader::LoaderInstance()->IsInitialized();
            },
            10.0f));
        // Looked up after the boot has finished; the fixture does not own them.
        m_rewards = m_runtime->GetAssets().Find<TamselMeta::RewardManager>("RewardManager");
        m_inventory = m_runtime->GetAssets().Find<TamselMeta::Inventory>("Inventory");
    }

    /// A new object that stays over scene loads.
    engine::GameObject& PersistentObject(const char* name)
    {
        engine::GameObject& object = m_runtime->CreateGameObject(name);
        m_runtime->GetSceneManager().DontDestroyOnLoad(object);
        return object;
    }

    // Members are destroyed in reverse order: the log capture goes first, then the runtime, and
    // the folder it was given last.
    support::TempFolder m_temp;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<support::GameLogCapture> m_log;
    TamselMeta::RewardManager* m_rewards = nullptr;
    TamselMeta::Inventory* m_inventory = nullptr;
};

} // namespace support
