#include "GameHarness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/save/DiskFaults.h"

namespace glimmer
{
namespace
{
/// Runs the finishers when the application quits: the quit resets every manager, and what the
/// finishers report is the run's state before that. Made before anything else is kept for the
/// run, so the quit reaches it before the managers' loader.
class QuitFinisher : public engine::Component
{
public:
    std::function<void()> onQuit;

    void OnApplicationQuit() override
    {
        if (auto run = std::exchange(onQuit, nullptr))
        {
            run();
        }
    }
};

constexpr int BOOT_SCENE = 0;
constexpr int FALLBACK_FRAME_RATE = 60;
} // namespace

GameHarness::GameHarness(GameOptions options) : m_options(std::move(options)) {}

GameHarness::~GameHarness() = default;

void GameHarness::AddInstaller(Installer installer)
{
    m_installers.push_back(std::move(installer));
}

void GameHarness::AddFinisher(Installer finisher)
{
    m_finishers.push_back(std::move(finisher));
}

void GameHarness::RunFinishers()
{
    if (m_finished)
    {
        return;
    }
    m_finished = true;
    for (const Installer& finisher : m_finishers)
    {
        finisher(*m_runtime, m_options);
    }
}

bool GameHarness::LimitReached() const
{
    if (m_options.frames && m_framesRun >= *m_options.frames)
    {
        return true;
    }
    return m_options.seconds && m_runtime->GetTime().UnscaledTimeAsDouble() >= *m_options.seconds - 1e-9;
}

int GameHarness::Run()
{
    std::error_code error;
    std::filesystem::create_directories(m_options.userDataDir, error);
    if (error)
    {
        engine::Log::Error(
            fmt::format("Cannot create the user data folder '{}': {}", m_options.userDataDir, error.message()));
    }
    // The cloud library takes its app and state folders from the environment when the SDK starts.
    ::setenv("RAVOVID_APP_FOLDER", m_options.dataDir.c_str(), 1);
    ::setenv("RAVOVID_STATE_FOLDER", (std::filesystem::path(m_options.userDataDir) / "ravovid").c_str(), 1);
    engine::Log::Info(fmt::format("glimmerpop: {}, data '{}', user data '{}', seed {}",
                                  m_options.headless ? "headless" : "window", m_options.dataDir, m_options.userDataDir,
                                  m_options.seed));

    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataPath = m_options.dataDir;
    runtimeOptions.persistentDataPath = m_options.userDataDir;
    runtimeOptions.realClock = !m_options.headless;
    runtimeOptions.headless = m_options.headless;
    runtimeOptions.seed = m_options.seed;
    m_runtime = std::make_unique<engine::Runtime>(runtimeOptions);
    engine::Runtime& runtime = *m_runtime;
    // Hidden fault switch of the end-to-end tests: a user data folder that cannot be written.
    if (const char* fault = std::getenv("GLIMMERPOP_FAULT_USER_DATA_READ_ONLY"); fault != nullptr && *fault == '1')
    {
        engine::Log::Warning("glimmerpop: the user data folder is made read-only (injected fault)");
        Vantu::IO::DiskFaults::Of(runtime).userDataReadOnly = true;
    }

    engine::GameObject& finisher = runtime.CreateGameObject("QuitFinisher");
    runtime.GetSceneManager().DontDestroyOnLoad(finisher);
    finisher.AddComponent<QuitFinisher>().onQuit = [this] { RunFinishers(); };
    for (const Installer& installer : m_installers)
    {
        installer(runtime, m_options);
    }
    if (!m_options.scene.empty())
    {
        if (!runtime.GetSceneManager().LoadScene(m_options.scene))
        {
            engine::Log::Error("No scene named '" + m_options.scene + "'");
            return 1;
        }
    }
    else if (runtime.GetSceneManager().HasScene(BOOT_SCENE))
    {
        runtime.GetSceneManager().LoadScene(BOOT_SCENE);
    }
    else
    {
        engine::Log::Info("No boot scene registered; running an empty scene");
    }

    m_framesRun = 0;
    auto nextFrame = std::chrono::steady_clock::now();
    while (!runtime.GetApplication().IsQuitRequested() && !LimitReached())
    {
        int fps = runtime.GetApplication().TargetFrameRate();
        fps = fps > 0 ? fps : FALLBACK_FRAME_RATE;
        runtime.Step(1.0f / static_cast<float>(fps));
        ++m_framesRun;
        if (!m_options.headless)
        {
            // The window paces itself to the target frame rate; headless runs go flat out.
            nextFrame += std::chrono::nanoseconds(1'000'000'000LL / fps);
            std::this_thread::sleep_until(nextFrame);
            nextFrame = std::max(nextFrame, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
        }
    }
    engine::Log::Info(fmt::format("glimmerpop: stopped after {} frames", m_framesRun));
    RunFinishers();
    m_runtime.reset();
    return 0;
}

} // namespace glimmer
