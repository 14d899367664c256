/*
 * Gives each economy test its own runtime on a temporary folder, with fakes for configuration,
 * clock and server. The constructor builds it but leaves the managers uninitialised until the test
 * calls InitAll. Restart tears the runtime down and builds another over the same folders, so what
 * was saved is read back while nowMillis keeps its value. InitAll and ResetAll walk the list that
 * Managers returns, in its order.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/AnalyticsManager.h"
#include "backend/ClientOperationManager.h"
#include "content/meta/MetaContent.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/save/UserPrefs.h"
#include "meta/AppConfigData.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "meta/RewardConfig.h"
#include "meta/RewardManager.h"
#include "meta/UserData.h"
#include "support/GameLogCapture.h"
#include "support/TempFolder.h"

namespace TamselMeta::test
{

/// A configuration source the test fills and delivers.
class FakeConfigSource final : public engine::Component, public TamselMeta::IAppConfigSource
{
public:
    std::optional<TamselMeta::AppConfigData> data;
    bool fetched = false;

    const TamselMeta::AppConfigData* GetAppConfigData() const override { return data ? &*data : nullptr; }
    bool IsAppConfigFetched() const override { return fetched; }
    // data is set before the event is raised, so a listener that asks for the configuration gets
    // the new one. fetched stays as it was; a test sets it on its own.
    void Deliver(TamselMeta::AppConfigData config)
    {
        data = std::move(config);
        onAppConfigFetched.Invoke();
    }
};

/// Save data that counts the writes of each key.
class CountingPrefs final : public Vantu::IO::UserPrefs
{
public:
    std::map<std::string, int, std::less<>> writes;
    void SetString(std::string_view key, std::string_view value) override
    {
        ++writes[std::string(key)];
        UserPrefs::SetString(key, value);
    }
};

/// A fresh runtime with encrypted save data in a temp folder, the economy content, a fake
/// configuration source and a manual UTC clock (nowMillis).
class EconomyFixture : public ::testing::Test
{
protected:
    static constexpr std::int64_t START_MILLIS = 1'700'000'000'000;

    // Building here and not in SetUp lets a derived fixture use the runtime in its own
    // constructor, as EventManagerTest does.
    EconomyFixture() { Build(); }
    ~EconomyFixture() override { Teardown(); }

    /// The runtime on the same folders again: a second start of the game.
    void Restart()
    {
        Teardown();
        Build();
    }

    /// Starts every manager in the loader's order; answers whether all are initialised.
    bool InitAll()
    {
        for (Vantu::IInitializable* manager : Managers())
        {
            manager->Init([](std::type_index) {});
        }
        const auto managers = Managers();
        return std::all_of(managers.begin(), managers.end(), [](auto* manager) { return manager->IsInit(); });
    }
    /// Every BeforeReset, then every Reset, as the loader does at a relogin.
    void ResetAll()
    {
        // Two loops, so no manager is reset while another still has its BeforeReset to run.
        for (Vantu::IInitializable* manager : Managers())
        {
            manager->BeforeReset();
        }
        for (Vantu::IInitializable* manager : Managers())
        {
            manager->Reset();
        }
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            runtime->Step(1.0f / 60.0f);
        }
    }
    /// The events the analytics kept, of that name.
    std::vector<std::map<std::string, std::string>> Events(std::string_view name) const
    {
        std::vector<std::map<std::string, std::string>> found;
        for (const auto& event : AnalyticsManager::Instance()->SentEvents())
        {
            if (event.name == name)
            {
                found.push_back(event.parameters);
            }
        }
        return found;
    }
    // Moves the clock only; no frame runs. AdvanceSeconds(90) adds 90'000 to nowMillis, and the
    // managers see it at their next reading.
    void AdvanceSeconds(std::int64_t seconds) { nowMillis += seconds * 1000; }

    support::TempFolder temp;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<support::GameLogCapture> log;
    std::int64_t nowMillis = START_MILLIS;
    // The runtime owns what these point to. Build sets them again, so a copy taken before Restart
    // dangles after it.
    CountingPrefs* prefs = nullptr;
    FakeConfigSource* configSource = nullptr;
    TamselMeta::GameParameters* parameters = nullptr;
    ClientOperationManager* operations = nullptr;
    TamselMeta::UserData* userData = nullptr;
    TamselMeta::Inventory* inventory = nullptr;
    TamselMeta::RewardConfig* rewardConfig = nullptr;
    TamselMeta::RewardManager* rewards = nullptr;
    TamselMeta::LifeManager* lives = nullptr;
    TamselMeta::PlayerStatistics* statistics = nullptr;

private:
    std::vector<Vantu::IInitializable*> Managers() const
    {
        // prefs comes first, so the save data is ready before the others start. rewardConfig and
        // configSource are not in the list, so InitAll and ResetAll pass them by.
        return {prefs, parameters, operations, userData, inventory, rewards, lives, statistics};
    }

    void Build()
    {
        const std::filesystem::path app = temp.Path() / "app";
        // The values are the same on each build, since data saved before a Restart has to be
        // decrypted after it. The file is on disk before the runtime that gets this folder is
        // created.
        const nlohmann::json secrets = {{"salt", "Gl1mmerSalt!"}, {"passPhraseSuffix", "AbVkVyAfFq5976527310"}};
        engine::Directory::Create(app / "secrets");
        engine::File::WriteAllText(app / "secrets" / "save.json", secrets.dump());
        engine::RuntimeOptions options;
        options.dataPath = app.string();
        options.persistentDataPath = (temp.Path() / "user").string();
        runtime = std::make_unique<engine::Runtime>(options);
        log = std::make_unique<support::GameLogCapture>();
        engine::AssetRegistry& assets = runtime->GetAssets();
        // Created ahead of RegisterMetaContent, so the counting version already holds the name
        // UserPrefs when the content is registered.
        prefs = &assets.Create<CountingPrefs>("UserPrefs");
        RegisterMetaContent(*runtime);
        configSource = &runtime->CreateGameObject("ConfigSource").AddComponent<FakeConfigSource>();
        Vantu::SingletonRegistry::Of(*runtime).Register<TamselMeta::IAppConfigSource>(configSource);
        parameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
        operations = assets.Find<ClientOperationManager>("ClientOperationManager");
        // No game server here: a send fails in the next frame. Sync tests wire their own.
        operations->ServerRequestHandler = nullptr;
        userData = assets.Find<TamselMeta::UserData>("UserData");
        inventory = assets.Find<TamselMeta::Inventory>("Inventory");
        rewardConfig = assets.Find<TamselMeta::RewardConfig>("RewardConfig");
        rewards = assets.Find<TamselMeta::RewardManager>("RewardManager");
        lives = assets.Find<TamselMeta::LifeManager>("LifeManager");
        statistics = assets.Find<TamselMeta::PlayerStatistics>("PlayerStatistics");
        // The lambdas read nowMillis at each call, so a changed clock needs no new wiring.
        lives->SetUtcClock([this] { return nowMillis; });
        operations->SetUtcClock([this] { return nowMillis; });
    }

    void Teardown()
    {
        if (runtime)
        {
            // The managers are reset while the runtime that owns them still exists. This happens
            // even when a test never called InitAll, so BeforeReset and Reset have to cope with an
            // unstarted manager. The log capture then goes before the runtime, the reverse of the
            // order in Build.
            ResetAll();
            log.reset();
            runtime.reset();
        }
    }
};

} // namespace TamselMeta::test
