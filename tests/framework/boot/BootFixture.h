#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/boot/LoadScene.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/IInitializable.h"
#include "framework/kernel/SingletonRegistry.h"
#include "screens/errors/ErrorHandler.h"
#include "support/GameLogCapture.h"

namespace Vantu::test
{

/// A manager that writes "<Name>.<call>" into a shared trace and completes as told.
class FakeManager : public engine::Asset, public Vantu::IInitializable
{
public:
    enum class Completion
    {
        Inside, // calls back inside Init
        Later,  // calls back when Complete() is called
        Twice,  // calls back twice inside Init
    };

    std::vector<std::string>* trace = nullptr;
    Completion completion = Completion::Inside;
    bool initSucceeds = true;
    std::function<void()> duringInit;
    std::vector<double> initTimes;

    bool IsInit() const override { return m_init; }
    void Init(const InitDone& onInitDone) override
    {
        Record("Init");
        initTimes.push_back(engine::Runtime::Current()->GetTime().RealtimeSinceStartupAsDouble());
        m_init = initSucceeds;
        m_pending = onInitDone;
        if (duringInit)
        {
            duringInit();
        }
        if (completion != Completion::Later)
        {
            Complete();
        }
        if (completion == Completion::Twice)
        {
            onInitDone(typeid(*this));
        }
    }
    void BeforeReset() override { Record("BeforeReset"); }
    void Reset() override
    {
        Record("Reset");
        m_init = false;
    }
    /// Sends the completion Init is holding back.
    void Complete()
    {
        if (auto pending = std::exchange(m_pending, {}))
        {
            pending(typeid(*this));
        }
    }

private:
    void Record(const std::string& call)
    {
        if (trace != nullptr)
        {
            trace->push_back(GetName() + "." + call);
        }
    }

    bool m_init = false;
    InitDone m_pending;
};

// Distinct run-time types: the loader keys its bookkeeping by type.
class ManagerA final : public FakeManager
{};
class ManagerB final : public FakeManager
{};
class ManagerC final : public FakeManager
{};

/// Services whose app-configuration status the test chooses.
class TestServices final : public VosselServices
{
public:
    const AppConfigStatus* status = nullptr;
    AppConfigStatus CurrentAppConfigStatus() const override { return *status; }
};

/// A fresh runtime with scene 0 (LoadScene) and scene 1 (a GameLoader over three fake managers),
/// logging on through the build configuration, stepped in frames of 0.25 s of manual clock.
class BootFixture : public ::testing::Test
{
protected:
    static constexpr float DT = 0.25f;

    BootFixture()
    {
        Vantu::BuildConfig::GameConfig config;
        config.enableLogger = true;
        Vantu::BuildConfig::Load(config);
        Build();
    }
    // The run ends first: its quit resets the managers, which write into the trace.
    ~BootFixture() override { m_runtime.reset(); }

    engine::Runtime& Runtime() { return *m_runtime; }
    Vantu::GameLoader* Loader() { return Vantu::GameLoader::LoaderInstance(); }
    /// Loads the boot scene and runs until the loader has woken (its first pass starts then).
    void Boot()
    {
        Runtime().GetSceneManager().LoadScene(0);
        ASSERT_TRUE(Runtime().RunUntil([this] { return Loader() != nullptr; }, 5.0f, DT));
    }
    void RunFor(float seconds) { Runtime().RunFor(seconds, DT); }
    /// Whether a log line contains the text.
    bool Logged(std::string_view text) const
    {
        return m_log.Contains(text, engine::LogType::Log) || m_log.Contains(text, engine::LogType::Error);
    }
    /// Index of the first log line containing the text, or -1.
    int LineOf(std::string_view text) const
    {
        const auto messages = m_log.Messages();
        for (std::size_t i = 0; i < messages.size(); ++i)
        {
            if (messages[i].find(text) != std::string::npos)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int CountLines(std::string_view text) const
    {
        int count = 0;
        for (const auto& message : m_log.Messages())
        {
            count += message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<engine::Runtime> m_runtime = std::make_unique<engine::Runtime>();
    support::GameLogCapture m_log;
    /// What the backend's services answer for the app configuration.
    VosselServices::AppConfigStatus appConfigStatus = VosselServices::AppConfigStatus::None;
    std::vector<std::string> m_trace;
    ManagerA* a = nullptr;
    ManagerB* b = nullptr;
    ManagerC* c = nullptr;
    ErrorHandler* errorHandler = nullptr;
    Vantu::GameEvent* networkError = nullptr;
    int networkErrorRaises = 0;
    const engine::Template* extraObject = nullptr;
    /// The loader's manager list; the scene builder reads it.
    std::vector<engine::Ref<engine::Asset>> initializeList;

private:
    template <class T>
    T& Manager(const std::string& name)
    {
        T& manager = Runtime().GetAssets().Create<T>(name);
        manager.trace = &m_trace;
        return manager;
    }

    void Build()
    {
        engine::Runtime& runtime = Runtime();
        a = &Manager<ManagerA>("A");
        b = &Manager<ManagerB>("B");
        c = &Manager<ManagerC>("C");
        initializeList = {a, b, c};
        networkError = &runtime.GetAssets().Create<Vantu::GameEvent>("NetworkErrorEvent");
        networkError->OnEvent = [this] { ++networkErrorRaises; };
        errorHandler = &runtime.GetAssets().Create<ErrorHandler>("ErrorHandler");
        auto listener = std::make_unique<Vantu::GameEventListener>();
        listener->SetListenEvent(networkError);
        listener->Response().Add(*errorHandler, "OnNetworkError", &ErrorHandler::OnNetworkError);
        errorHandler->ErrorListeners.push_back(std::move(listener));

        runtime.GetTemplates().Register(
            {"Vossel", [this](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& root = rt.CreateGameObject("Vossel", parent);
                 root.AddComponent<Vossel>();
                 rt.CreateGameObject("VosselServices", &root.GetTransform()).AddComponent<TestServices>().status =
                     &appConfigStatus;
                 return root;
             }});
        Vantu::SingletonRegistry::Of(runtime).SetProvider<Vantu::ILoginService>([] { return Vossel::Services(); });
        runtime.GetTemplates().Register(
            {"UICamera", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 return rt.CreateGameObject("UICamera", parent);
             }});
        extraObject = &runtime.GetTemplates().Register(
            {"Extra", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
                 return rt.CreateGameObject("Extra", parent);
             }});

        runtime.GetSceneManager().RegisterScene(0, "Boot", [&runtime](engine::Scene&) {
            runtime.CreateGameObject("LoadScene").AddComponent<Vantu::LoadScene>();
        });
        runtime.GetSceneManager().RegisterScene(1, "Loader", [this, &runtime](engine::Scene&) {
            auto& loader = runtime.CreateGameObject("GameLoader").AddComponent<Vantu::GameLoader>();
            loader.uiCamera = runtime.GetTemplates().Find("UICamera");
            loader.initializeList = initializeList;
            loader.spawnPrefabs = {extraObject, nullptr};
            loader.m_errorHandler = errorHandler;
            loader.NetworkErrorGameEvent = networkError;
        });
    }
};

} // namespace Vantu::test
