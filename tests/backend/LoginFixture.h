#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/FBNetwork.h"
#include "backend/Vossel.h"
#include "backend/VosselPayments.h"
#include "backend/VosselServices.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/TestControl.h"
#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/save/UserPrefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Networking::test
{

namespace fs = std::filesystem;
namespace TestNative = Zelk::TestNative;

/// The backend client on a fresh stand-in: an app folder with the build's secrets and a served
/// configuration, its own user folder, the stand-in's clock manual, and a runtime whose "Vossel"
/// template carries the payments and the login. Frames are 0.1 s of manual clock.
class LoginFixture : public ::testing::Test
{
protected:
    static constexpr float DT = 0.1f;
    static constexpr std::int64_t START_MILLIS = 1'767'225'600'000;
    static constexpr const char* SERVED_CONFIG =
        R"({"GameConfigs":{"RewardConfigData":null,"ShopOrderConfigData":null,"ShopConfigData":null,)"
        R"("GameParameterData":{"serverUrl":"http://127.0.0.1:1"},"OfferConfigData":null},"sovraPeakGroup":"g1"})";

    explicit LoginFixture(std::string environment = "local") : m_environment(std::move(environment))
    {
        Zelk::RAVOVID::SetUp();
        TestNative::ravovid_test_Reset();
        const fs::path app = AppFolder();
        engine::Directory::Create(app / "secrets");
        for (const char* name : {"save.json", "vossel.json"})
        {
            fs::copy_file(fs::path(GLIMMER_DATA_DIR) / "secrets" / name, app / "secrets" / name);
        }
        engine::File::WriteAllText(app / "appConfig.json", SERVED_CONFIG);
        TestNative::ravovid_test_SetFolders(app.c_str(), StateFolder().c_str());
        TestNative::ravovid_test_SetClock(START_MILLIS);
        StartRuntime();
    }
    ~LoginFixture() override
    {
        m_runtime.reset();
        TestNative::ravovid_test_SetFolders("", "");
        TestNative::ravovid_test_Reset();
    }

    /// A new run on the same folders, as at a restart of the game.
    void StartRuntime()
    {
        m_runtime.reset();
        engine::RuntimeOptions options;
        options.dataPath = AppFolder().string();
        options.persistentDataPath = (m_root.Path() / "user").string();
        m_runtime = std::make_unique<engine::Runtime>(options);
        // The build configuration and the logging switch belong to the run.
        Vantu::BuildConfig::GameConfig config;
        config.enableLogger = true;
        config.environment = m_environment;
        Vantu::BuildConfig::Load(config);
        Vantu::Debug::SetEnableLogging(true);
        prefs = &m_runtime->GetAssets().Create<Vantu::IO::UserPrefs>("UserPrefs");
        m_runtime->GetTemplates().Register(
            {"Vossel", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& root = runtime.CreateGameObject("Vossel", parent);
                 root.AddComponent<Vossel>().networkProvider = Zelk::NetworkProvider::ProviderFacebook;
                 root.AddComponent<FBNetwork>();
                 engine::GameObject& child = runtime.CreateGameObject("VosselServices", &root.GetTransform());
                 child.AddComponent<VosselPayments>();
                 child.AddComponent<VosselServices>();
                 return root;
             }});
        Vantu::SingletonRegistry::Of(*m_runtime).SetProvider<Vantu::ILoginService>([] { return Vossel::Services(); });
        services = Vossel::Services();
        logins = 0;
        services->onLogin.AddListener([this] { ++logins; });
    }

    fs::path AppFolder() const { return m_root.Path() / "app"; }
    fs::path StateFolder() const { return m_root.Path() / "user" / "ravovid"; }
    fs::path UserFolder() const { return prefs->UserDataPath(); }

    void InitPrefs()
    {
        prefs->Init([](std::type_index) {});
    }
    static void SetBehaviour(const char* key, const std::string& json)
    {
        TestNative::ravovid_test_SetBehaviour(key, json.c_str());
    }
    /// Makes the stand-in read its state files again, as at a start of the game.
    void RestartStandIn() { TestNative::ravovid_test_SetFolders(AppFolder().c_str(), StateFolder().c_str()); }
    /// Runs frames until the running login has ended; false when it did not within the bound.
    bool FinishLogin(float seconds = 30.0f)
    {
        return m_runtime->RunUntil([this] { return !services->IsLoginInProgress(); }, seconds, DT);
    }
    /// Starts the client with the save data ready and runs its first login to the end.
    void FirstLogin()
    {
        InitPrefs();
        Vossel::Instance()->StartVossel();
        ASSERT_TRUE(FinishLogin());
    }
    bool Logged(std::string_view text) const { return m_log.ContainsAnywhere(text); }
    std::string Read(const fs::path& path) const { return engine::File::ReadAllText(path).value_or(""); }

    std::string m_environment;
    support::TempFolder m_root;
    support::LogCapture m_log;
    std::unique_ptr<engine::Runtime> m_runtime;
    Vantu::IO::UserPrefs* prefs = nullptr;
    VosselServices* services = nullptr;
    int logins = 0;
};

} // namespace Networking::test
